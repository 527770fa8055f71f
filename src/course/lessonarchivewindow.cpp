/*
 * A lesson-picture popup with an archive bar under the picture: a title label as cell 0 and Zellen
 * numbered cells. Opening from the course shows one lesson, makes every cell up to it clickable
 * and marks it. Clicking a clickable cell moves the mark, blanks the picture and starts a
 * single-shot timer that then shows that lesson. Whether a cell is clickable or marked is held
 * only in its palette, which zelleKlickbar and zelleMarkiert read back. ausstehend_ holds the
 * lesson waiting for the timer, 0 for none.
 */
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
#include <functional>

namespace tpx {
namespace {

const QString &knopf = sounds::Knopf;
// The background of unmarked cells, and of the marked one.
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
        // A click needs the press and the release to be of the left button, with the release
        // inside the label, so dragging off the label cancels it.
        unten_ = event->button() == Qt::LeftButton;
        event->accept();
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        const bool klick = unten_ && event->button() == Qt::LeftButton &&
                           rect().contains(event->position().toPoint());
        unten_ = false;
        event->accept();
        // The callback runs only after the press state is cleared and the event is accepted.
        if (klick)
            klick_();
    }

  private:
    std::function<void()> klick_;
    bool unten_ = false;
};

// The background colour shows only on labels with automatic background filling, as the cells have.
void faerben(QLabel &zelle, const QColor &text, const QColor &grund)
{
    QPalette palette = zelle.palette();
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Window, grund);
    zelle.setPalette(palette);
}

} // namespace

LessonArchiveWindow::LessonArchiveWindow() : LessonPicturePopup(Name) {}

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

    bild_ = new LessonPictureWidget(form);
    bild_->setObjectName(QStringLiteral("imgAbbildung"));
    bild_->setStretched(false);
    bild_->move(0, 0);

    // The bar lies above the picture's lower edge, as it always has.
    archiv_ = new QWidget(form);
    archiv_->setObjectName(QStringLiteral("frmArchiv"));
    archiv_->setGeometry(7, 350, 707, 58);
    archiv_->setPalette(palette);
    archiv_->setAutoFillBackground(true);

    auto *titel = new KlickLabel(QStringLiteral("Lektionsbilder-Archiv"), archiv_,
                                 [this] { zelleGeklickt(0); });
    titel->setObjectName(QStringLiteral("lblArchiv0"));
    titel->setGeometry(42, 7, 624, 22);
    titel->setFont(courierNew(14.25, true));
    titel->setAlignment(Qt::AlignCenter);
    zellen_[0] = titel;

    for (int i = 1; i <= Zellen; ++i) {
        auto *zelle = new KlickLabel(QString::number(i), archiv_, [this, i] { zelleGeklickt(i); });
        zelle->setObjectName(QStringLiteral("lblArchiv%1").arg(i));
        // Cells are 17 pixels wide and stand 21 pixels apart from x 42, so cell 3 starts at 84.
        zelle->setGeometry(42 + 21 * (i - 1), 35, 17, 16);
        zelle->setFont(courierNew(9.75));
        zelle->setAlignment(Qt::AlignCenter);
        zelle->setAutoFillBackground(true);
        zellen_[std::size_t(i)] = zelle;
    }
    // At first no cell is clickable and none is marked: white text on the plain background.
    setzeZellen(0, 0);

    blank_ = new QTimer(form);
    blank_->setSingleShot(true);
    blank_->setInterval(BlankMs);
    connect(blank_, &QTimer::timeout, this, &LessonArchiveWindow::blankBeenden);
    return form;
}

void LessonArchiveWindow::formUnload()
{
    archiv_ = nullptr;
    bild_ = nullptr;
    zellen_.fill(nullptr);
    blank_ = nullptr;
    ausstehend_ = 0;
    LessonPicturePopup::formUnload();
}

void LessonArchiveWindow::showForm(QWidget &form)
{
    // Only a hidden window is centred; one already showing keeps its place.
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
    // Out-of-range lessons are bounded, so a lesson below 1 shows lesson 1.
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
    // load makes sure the controls exist; a blank still waiting is cancelled so that its timer
    // cannot later replace this picture.
    load();
    ausstehend_ = 0;
    blank_->stop();
    bild_->zeigeLektion(lauf().Datenablage, lektion);
}

void LessonArchiveWindow::setzeTitel(const QString &titel)
{
    load();
    form()->setWindowTitle(titel);
}

void LessonArchiveWindow::setArchivSichtbar(bool sichtbar)
{
    load();
    archiv_->setVisible(sichtbar);
}

void LessonArchiveWindow::setzeZellen(int erreicht, int markiert)
{
    for (int i = 1; i <= Zellen; ++i) {
        QLabel &zelle = *zellen_[std::size_t(i)];
        // Cells up to erreicht get black bold text and a pointing hand; the rest get white text
        // and the arrow.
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
    if (i < 0 || i > Zellen)
        return nullptr;
    return zellen_[std::size_t(i)];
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
        QLabel &z = *zellen_[std::size_t(n)];
        // Each cell keeps its text colour, so clickability is unchanged and only the mark moves.
        faerben(z, z.palette().color(QPalette::WindowText), n == i ? zelleGezeigt : zellenGrund);
    }
    bild_->leeren();
    // repaint draws the empty picture at once rather than at the next update.
    bild_->repaint();
    // The blank runs on a timer, so input goes on meanwhile; a further click
    // starts it again and its lesson is the one that shows.
    ausstehend_ = i;
    blank_->start();
}

void LessonArchiveWindow::blankBeenden()
{
    // ausstehend_ is 0 once setzeBild or formUnload has cancelled the blank.
    if (!isLoaded() || ausstehend_ == 0)
        return;
    const int lektion = ausstehend_;
    blank_->stop();
    // setzeBild resets ausstehend_ to 0, so the lesson is copied out first.
    setzeTitel(QStringLiteral("Lektion %1").arg(lektion));
    setzeBild(lektion);
}

} // namespace tpx
