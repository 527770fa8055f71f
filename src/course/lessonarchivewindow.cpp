#include "course/lessonarchivewindow.h"

#include "course/lessonpicturewidget.h"
#include "forms/centring.h"
#include "forms/fonts.h"
#include "forms/sounds.h"
#include "platform/klangspielen.h"
#include "records/lektionsplan.h"
#include "records/sharedstate.h"

#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <array>
#include <functional>

namespace tpx {
namespace {

const QString &knopf = sounds::Knopf;
const QColor zellenGrund(236, 207, 200);
const QColor zelleGezeigt(204, 102, 102);

// A label that reports a click of the left button (press and release on it).
class KlickLabel final : public QLabel {
  public:
    KlickLabel(const QString &text, QWidget *parent, std::function<void()> klick)
        : QLabel(text, parent), klick_(std::move(klick))
    {
    }

  protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        unten_ = event->button() == Qt::LeftButton;
        event->accept();
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        const bool klick = unten_ && event->button() == Qt::LeftButton &&
                           rect().contains(event->position().toPoint());
        unten_ = false;
        event->accept();
        if (klick)
            klick_();
    }

  private:
    std::function<void()> klick_;
    bool unten_ = false;
};

void faerben(QLabel &zelle, const QColor &text, const QColor &grund)
{
    QPalette palette = zelle.palette();
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Window, grund);
    zelle.setPalette(palette);
}

} // namespace

struct LessonArchiveWindow::Controls {
    Controls(QWidget &form, LessonArchiveWindow &window);

    LessonPictureWidget *bild = nullptr;
    QWidget *archiv = nullptr;
    // The bar's title (0) and the lesson cells 1 to 30.
    std::array<QLabel *, Zellen + 1> zellen{};
    QTimer *blank = nullptr;
};

LessonArchiveWindow::Controls::Controls(QWidget &form, LessonArchiveWindow &window)
{
    bild = new LessonPictureWidget(&form);
    bild->setObjectName(QStringLiteral("imgAbbildung"));
    bild->setStretched(false);
    bild->move(0, 0);

    // The bar lies above the picture's lower edge, as it always has.
    archiv = new QWidget(&form);
    archiv->setObjectName(QStringLiteral("frmArchiv"));
    archiv->setGeometry(7, 350, 707, 58);
    archiv->setPalette(form.palette());
    archiv->setAutoFillBackground(true);

    auto *titel = new KlickLabel(QStringLiteral("Lektionsbilder-Archiv"), archiv,
                                 [&window] { window.zelleGeklickt(0); });
    titel->setObjectName(QStringLiteral("lblArchiv0"));
    titel->setGeometry(42, 7, 624, 22);
    titel->setFont(courierNew(14.25, true));
    titel->setAlignment(Qt::AlignCenter);
    zellen[0] = titel;

    for (int i = 1; i <= Zellen; ++i) {
        auto *zelle =
            new KlickLabel(QString::number(i), archiv, [&window, i] { window.zelleGeklickt(i); });
        zelle->setObjectName(QStringLiteral("lblArchiv%1").arg(i));
        zelle->setGeometry(42 + 21 * (i - 1), 35, 17, 16);
        zelle->setFont(courierNew(9.75));
        zelle->setAlignment(Qt::AlignCenter);
        zelle->setAutoFillBackground(true);
        zellen[std::size_t(i)] = zelle;
    }

    blank = formTimer(form, BlankMs, &window, &LessonArchiveWindow::blankBeenden, Qt::CoarseTimer,
                      true);
}

LessonArchiveWindow::LessonArchiveWindow() : LessonPicturePopup(Name) {}

LessonArchiveWindow::~LessonArchiveWindow() = default;

QWidget *LessonArchiveWindow::createForm()
{
    auto *form = new QWidget(nullptr, Qt::Window);
    form->setObjectName(Name);
    form->setWindowTitle(QStringLiteral("Tastatur"));
    form->resize(718, 412);
    QPalette palette = form->palette();
    palette.setColor(QPalette::Window, Qt::white);
    form->setPalette(palette);
    form->setAutoFillBackground(true);

    ui_.build(*form, *this);
    setzeZellen(0, 0);
    return form;
}

void LessonArchiveWindow::formUnload()
{
    ui_.drop();
    ausstehend_ = 0;
    LessonPicturePopup::formUnload();
}

LessonPictureWidget *LessonArchiveWindow::imgAbbildung() const
{
    return ui_ ? ui_->bild : nullptr;
}

QWidget *LessonArchiveWindow::frmArchiv() const
{
    return ui_ ? ui_->archiv : nullptr;
}

void LessonArchiveWindow::showForm(QWidget &form)
{
    if (!form.isVisible())
        zentrieren(form);
    form.show();
}

void LessonArchiveWindow::oeffnenAusKurs(int lektion)
{
    KlangSpielen(knopf);
    // After the last lesson there is no cell to mark: every lesson is open,
    // and the last one's picture stands for the finished course.
    const int gezeigt = qBound(1, lektion, KursLektionen);
    setzeBild(gezeigt);
    setzeTitel(QStringLiteral("Lektion %1").arg(gezeigt));
    setzeZellen(gezeigt, lektion <= KursLektionen ? gezeigt : 0);
    setArchivSichtbar(true);
    show();
}

void LessonArchiveWindow::oeffnenOhneArchiv(int lektion)
{
    KlangSpielen(knopf);
    setzeBild(lektion);
    setzeTitel(QStringLiteral("Lektion %1").arg(lektion));
    setArchivSichtbar(false);
    show();
}

void LessonArchiveWindow::setzeBild(int lektion)
{
    load();
    ausstehend_ = 0;
    ui_->blank->stop();
    ui_->bild->zeigeLektion(lauf().Datenablage, lektion);
}

void LessonArchiveWindow::setzeTitel(const QString &titel)
{
    load();
    form()->setWindowTitle(titel);
}

void LessonArchiveWindow::setArchivSichtbar(bool sichtbar)
{
    load();
    ui_->archiv->setVisible(sichtbar);
}

void LessonArchiveWindow::setzeZellen(int erreicht, int markiert)
{
    for (int i = 1; i <= Zellen; ++i) {
        QLabel &zelle = *ui_->zellen[std::size_t(i)];
        const bool klickbar = i <= erreicht;
        faerben(zelle, klickbar ? Qt::black : Qt::white,
                i == markiert ? zelleGezeigt : zellenGrund);
        QFont font = zelle.font();
        font.setBold(klickbar);
        zelle.setFont(font);
        zelle.setCursor(klickbar ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }
}

QLabel *LessonArchiveWindow::zelle(int i) const
{
    if (!ui_ || i < 0 || i > Zellen)
        return nullptr;
    return ui_->zellen[std::size_t(i)];
}

bool LessonArchiveWindow::zelleKlickbar(int i) const
{
    // A cell is clickable exactly when its text is not white.
    const QLabel *z = i >= 1 ? zelle(i) : nullptr;
    return z && z->palette().color(QPalette::WindowText) != QColor(Qt::white);
}

bool LessonArchiveWindow::zelleMarkiert(int i) const
{
    const QLabel *z = i >= 1 ? zelle(i) : nullptr;
    return z && z->palette().color(QPalette::Window) == zelleGezeigt;
}

void LessonArchiveWindow::zelleGeklickt(int i)
{
    if (!isLoaded() || !zelleKlickbar(i))
        return;
    KlangSpielen(knopf);
    for (int n = 1; n <= Zellen; ++n) {
        QLabel &z = *ui_->zellen[std::size_t(n)];
        faerben(z, z.palette().color(QPalette::WindowText), n == i ? zelleGezeigt : zellenGrund);
    }
    ui_->bild->leeren();
    ui_->bild->repaint();
    // The blank runs on a timer, so input goes on meanwhile; a further click
    // starts it again and its lesson is the one that shows.
    ausstehend_ = i;
    ui_->blank->start();
}

void LessonArchiveWindow::blankBeenden()
{
    if (!isLoaded() || ausstehend_ == 0)
        return;
    const int lektion = ausstehend_;
    ui_->blank->stop();
    setzeTitel(QStringLiteral("Lektion %1").arg(lektion));
    setzeBild(lektion);
}

} // namespace tpx
