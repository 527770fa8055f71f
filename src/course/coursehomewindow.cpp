#include "course/coursehomewindow.h"

#include "course/lessonarchivewindow.h"
#include "course/lessonpicturewidget.h"
#include "course/levelrecords.h"
#include "forms/exercises.h"
#include "forms/fonts.h"
#include "forms/loadedparts.h"
#include "forms/messagedialog.h"
#include "forms/readtick.h"
#include "forms/programtitle.h"
#include "forms/sounds.h"
#include "forms/windowregistry.h"
#include "forms/windowswitch.h"
#include "platform/klangspielen.h"
#include "records/kinderkonto.h"
#include "records/lektionsplan.h"
#include "records/sharedstate.h"

#include <QFontMetrics>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace tpx {
namespace {

const QString &knopf = sounds::Knopf;

QLabel *wertLabel(QWidget &form, const char *name, const QRect &geometry, const QFont &font,
                  const QString &text = {})
{
    auto *label = new QLabel(text, &form);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(geometry);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setAttribute(Qt::WA_TranslucentBackground);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
    return label;
}

QFont unterstrichen(double points)
{
    QFont font = courierNew(points, true);
    font.setUnderline(true);
    return font;
}

// A message in place of a level's hint (a lesson file that can't be read,
// with its path) may be longer than its box holds: it gets a smaller font
// rather than losing its end. A level's own hint keeps the box's font.
void hinweisSetzen(QLabel &label, const QString &text)
{
    constexpr int kKleinsteSchrift = 9;
    QFont font = courierNew(12);
    const QRect platz = label.contentsRect();
    const auto passt = [&] {
        return QFontMetrics(font)
                   .boundingRect(platz, label.alignment().toInt() | Qt::TextWordWrap, text)
                   .height() <= platz.height();
    };
    while (!passt() && font.pixelSize() > kKleinsteSchrift)
        font.setPixelSize(font.pixelSize() - 1);
    label.setFont(font);
    label.setText(text);
}

QFrame *kasten(QWidget &form, const QRect &geometry)
{
    auto *frame = new QFrame(&form);
    frame->setGeometry(geometry);
    frame->setStyleSheet(
        QStringLiteral("QFrame { background: white; border: 2px solid rgb(192, 192, 192); }"));
    return frame;
}

// What stands in the hint box when the level's data are missing: why.
QString hinweisStatt(const Kursstand &stand)
{
    return stand.ausfall() ? CourseHomeWindow::Ausfallhinweis : stand.lektionsdaten.message();
}

// The level box and the hint box as the design has them, and the two as one
// box for a message that takes the place of both (an account that can't be
// used names its file and asks the child to tell the teacher).
constexpr QRect kStufenKasten(126, 259, 540, 57);
constexpr QRect kHinweisKasten(126, 329, 540, 57);
constexpr QRect kHinweisName(140, 350, 512, 36);
constexpr QRect kGrosserKasten(126, 259, 540, 127);
constexpr QRect kGrosserHinweis(140, 266, 512, 113);

// Whose course the home shows: the data folder, the group and the account.
QString kontoImLauf()
{
    const SharedState &state = lauf();
    return state.Datenablage + QLatin1Char('\n') + state.AktuelleGruppe + QLatin1Char('\n') +
           state.AktuellesKonto;
}

} // namespace

CourseHomeWindow::CourseHomeWindow() : Uebungsrahmen(Name, kurs().titel, DritterKnopf::Keiner) {}

QString CourseHomeWindow::stufenfensterFuer(const QString &lektionArt)
{
    return lektionArt == QStringView(LektionArtEinzeiler) ? Einzeilerfenster : Fliesstextfenster;
}

struct CourseHomeWindow::Controls {
    Controls(QWidget &form, CourseHomeWindow &window);

    QLabel *lblLektion = nullptr;
    QLabel *lblNameLektion = nullptr;
    LessonPictureWidget *imgAbbildung = nullptr;
    QLabel *lblEnlarge = nullptr;
    QLabel *lblStufe = nullptr;
    QLabel *lblNameStufe = nullptr;
    QLabel *lblHinweis = nullptr;
    QLabel *lblHinweisName = nullptr;
    QPushButton *cmdNeuesSpiel = nullptr;
    QFrame *stufenKasten = nullptr;
    QFrame *hinweisKasten = nullptr;
    QTimer *ausfallTimer = nullptr;
    QTimer *leseTimer = nullptr;
};

CourseHomeWindow::Controls::Controls(QWidget &form, CourseHomeWindow &window)
{
    ausfallTimer = formTimer(form, kAusfallTaktMs, &window, &CourseHomeWindow::ausfallTakt);
    leseTimer = formTimer(form, kLesenAbholenMs, &window, &CourseHomeWindow::leseTakt);
    // The boxes first: they lie behind the lines they frame.
    kasten(form, QRect(126, 63, 540, 183));
    stufenKasten = kasten(form, kStufenKasten);
    hinweisKasten = kasten(form, kHinweisKasten);

    wertLabel(form, "Label1", QRect(7, 14, 785, 36), courierNew(21.75, true),
              QStringLiteral("Dein Lernstand im Tippomatix-Kurs"));
    lblLektion = wertLabel(form, "LblLektion", QRect(140, 63, 512, 22), unterstrichen(12));
    lblNameLektion = wertLabel(form, "lblNameLektion", QRect(140, 84, 512, 36), courierNew(12));

    imgAbbildung = new LessonPictureWidget(&form);
    imgAbbildung->setObjectName(QStringLiteral("imgAbbildung"));
    imgAbbildung->setGeometry(308, 126, 186, 95);
    imgAbbildung->setCursor(Qt::PointingHandCursor);
    QObject::connect(imgAbbildung, &LessonPictureWidget::clicked, &window,
                     &CourseHomeWindow::abbildungGeklickt);

    lblEnlarge = wertLabel(form, "lblEnlarge", QRect(147, 224, 512, 22), courierNew(8.25),
                           QStringLiteral("Zum Vergrößern klicken!"));
    QPalette grau = lblEnlarge->palette();
    grau.setColor(QPalette::WindowText, QColor(192, 192, 192));
    lblEnlarge->setPalette(grau);

    lblStufe = wertLabel(form, "lblStufe", QRect(140, 259, 512, 22), unterstrichen(12));
    lblNameStufe = wertLabel(form, "lblNameStufe", QRect(140, 280, 512, 36), courierNew(12));
    lblHinweis = wertLabel(form, "lblHinweis", QRect(140, 329, 512, 22), unterstrichen(12),
                           QStringLiteral("Aktueller Lern-Hinweis:"));
    lblHinweisName = wertLabel(form, "lblHinweisName", kHinweisName, courierNew(12));

    cmdNeuesSpiel = new QPushButton(QStringLiteral("START"), &form);
    cmdNeuesSpiel->setObjectName(QStringLiteral("cmdNeuesSpiel"));
    cmdNeuesSpiel->setGeometry(126, 420, 540, 85);
    cmdNeuesSpiel->setFont(courierNew(36, true));
    cmdNeuesSpiel->setCursor(Qt::PointingHandCursor);
    // The window takes Space itself; the button must not take it as well.
    cmdNeuesSpiel->setFocusPolicy(Qt::NoFocus);
    cmdNeuesSpiel->setStyleSheet(
        QStringLiteral("QPushButton { background: rgb(236, 207, 200); color: black;"
                       " border: 2px outset rgb(236, 207, 200); }"
                       "QPushButton:pressed { border-style: inset; }"
                       "QPushButton:disabled { color: rgb(160, 150, 148); }"));
    QObject::connect(cmdNeuesSpiel, &QPushButton::clicked, &window, &CourseHomeWindow::neuesSpiel);
}

CourseHomeWindow::~CourseHomeWindow() = default;

QLabel *CourseHomeWindow::lblLektion() const
{
    return ui_ ? ui_->lblLektion : nullptr;
}
QLabel *CourseHomeWindow::lblNameLektion() const
{
    return ui_ ? ui_->lblNameLektion : nullptr;
}
LessonPictureWidget *CourseHomeWindow::imgAbbildung() const
{
    return ui_ ? ui_->imgAbbildung : nullptr;
}
QLabel *CourseHomeWindow::lblEnlarge() const
{
    return ui_ ? ui_->lblEnlarge : nullptr;
}
QLabel *CourseHomeWindow::lblStufe() const
{
    return ui_ ? ui_->lblStufe : nullptr;
}
QLabel *CourseHomeWindow::lblNameStufe() const
{
    return ui_ ? ui_->lblNameStufe : nullptr;
}
QLabel *CourseHomeWindow::lblHinweisName() const
{
    return ui_ ? ui_->lblHinweisName : nullptr;
}
QPushButton *CourseHomeWindow::cmdNeuesSpiel() const
{
    return ui_ ? ui_->cmdNeuesSpiel : nullptr;
}

void CourseHomeWindow::buildControls(QWidget &form)
{
    form.setWindowTitle(kProgramTitle);
    ui_.build(form, *this);
}

void CourseHomeWindow::eigeneEinrichtung()
{
    unbenutzbarGesagt_ = false;
    gezeigt_ = false;
    startaufstellung();
}

void CourseHomeWindow::startaufstellung()
{
    // One read at a time: a share that does not answer holds it, and the
    // tries meanwhile would only queue up behind it.
    if (!lesung_.running()) {
        const SharedState &state = lauf();
        lesung_.start([root = state.Datenablage, gruppe = state.AktuelleGruppe,
                       konto = state.AktuellesKonto, schluessel = kontoImLauf()] {
            Gelesen gelesen;
            gelesen.konto = schluessel;
            gelesen.stand = kursstandLesen(Kinderkonto(DataFolder(root), gruppe, konto), root,
                                           NachKursende::NichtsSpielen, nullptr, nullptr,
                                           Kontopruefung::BeimOeffnen);
            const Kursstand &stand = gelesen.stand;
            // The finished course shows the keyboard of the last lesson.
            if (!stand.ausfall() && !stand.kontoUnbenutzbar())
                gelesen.bild =
                    lektionsbildLesen(root, stand.kursBeendet() ? KursLektionen : stand.lektion())
                        .bytes;
            return gelesen;
        });
    }
    leseTakt();
}

void CourseHomeWindow::leseTakt()
{
    if (!ui_)
        return;
    if (std::optional<Gelesen> gelesen = leseErgebnis(lesung_, *ui_->leseTimer)) {
        zeigeGelesen(std::move(*gelesen));
        return;
    }
    if (!lesung_.running())
        return;
    if (lesung_.overdue())
        zeigeWartenAufAblage();
    else if (!gezeigt_)
        zeigeNichts(QString());
}

void CourseHomeWindow::zeigeWartenAufAblage()
{
    // As if the reads had met the outage: the place read last for this
    // account, or nothing.
    Kursstand ausfall;
    ausfall.lektionsdaten =
        LektionsplanErgebnis::failure(ablageNichtErreichbarLesenText(), WriteError::Unreachable);
    zeigeGelesen(Gelesen{std::move(ausfall), QByteArray(), kontoImLauf()});
}

void CourseHomeWindow::zeigeGelesen(Gelesen gelesen)
{
    gezeigt_ = true;
    Kursstand stand = std::move(gelesen.stand);
    QByteArray bild = std::move(gelesen.bild);
    if (!stand.ausfall()) {
        zuletzt_ = stand;
        zuletztBild_ = bild;
        zuletztKonto_ = gelesen.konto;
    } else if (zuletzt_ && zuletztKonto_ == gelesen.konto) {
        // What was read last, with the outage in place of the lesson data, so
        // that START stays off and the hint says why.
        LektionsplanErgebnis ausfall = stand.lektionsdaten;
        stand = *zuletzt_;
        stand.lektionsdaten = std::move(ausfall);
        bild = zuletztBild_;
    }
    lektion_ = stand.lektion();
    lektionArt_ = stand.lektionsdaten ? stand.lektionsdaten->LektionArt : QString();
    startBereit_ = stand.spielbar();
    unbenutzbar_ = stand.kontoUnbenutzbar() ? stand.lektionsdaten.message() : QString();
    if (!unbenutzbar_.isEmpty())
        zeigeUnbenutzbar();
    else if (stand.ausfall() && !(zuletzt_ && zuletztKonto_ == gelesen.konto))
        // Nothing of this account was read yet: lesson 1 would be a default,
        // not the child's place.
        zeigeNichts(Ausfallhinweis);
    else if (stand.kursBeendet())
        zeigeKursBeendet(bild);
    else
        zeigeStand(stand, bild);
    if (stand.ausfall())
        ui_->ausfallTimer->start();
    else
        ui_->ausfallTimer->stop();
}

void CourseHomeWindow::ausfallTakt()
{
    if (ui_)
        startaufstellung();
}

bool CourseHomeWindow::ausfallTaktLaeuft() const
{
    return ui_ && ui_->ausfallTimer->isActive();
}

void CourseHomeWindow::kaestenZeigen(bool gross)
{
    // The finished course hides the level and the hint; a message that
    // takes the place of both shows in one box.
    for (QWidget *w : std::initializer_list<QWidget *>{ui_->lblStufe, ui_->lblNameStufe,
                                                       ui_->stufenKasten, ui_->lblHinweis})
        w->setVisible(!gross);
    ui_->hinweisKasten->setGeometry(gross ? kGrosserKasten : kHinweisKasten);
    ui_->lblHinweisName->setGeometry(gross ? kGrosserHinweis : kHinweisName);
    ui_->hinweisKasten->show();
    ui_->lblHinweisName->show();
    ui_->cmdNeuesSpiel->show();
}

void CourseHomeWindow::zeigeStand(const Kursstand &stand, const QByteArray &bild)
{
    kaestenZeigen(false);
    ui_->lblLektion->setText(QStringLiteral("Lektion %1").arg(lektion_));
    ui_->imgAbbildung->zeigeLektion(bild, lektion_);
    bildDesKindes_ = true;
    ui_->lblEnlarge->show();
    if (stand.lektionsdaten) {
        const Lektionsstufe &daten = stand.lektionsdaten.value();
        ui_->lblNameLektion->setText(daten.LektionTitel);
        ui_->lblStufe->setText(
            QStringLiteral("Stufe %1 von %2").arg(stand.stufe()).arg(daten.StufenAnzahl));
        ui_->lblNameStufe->setText(daten.StufeTitel);
        ui_->lblHinweisName->setFont(courierNew(12));
        ui_->lblHinweisName->setText(daten.StufeHinweis);
    } else if (stand.lektionskopf) {
        // The title and the level count come before the block in the file,
        // so they show even when the level's block is missing.
        ui_->lblNameLektion->setText(stand.lektionskopf->LektionTitel);
        ui_->lblStufe->setText(QStringLiteral("Stufe %1 von %2")
                                   .arg(stand.stufe())
                                   .arg(stand.lektionskopf->StufenAnzahl));
        ui_->lblNameStufe->clear();
        hinweisSetzen(*ui_->lblHinweisName, hinweisStatt(stand));
    } else {
        ui_->lblNameLektion->clear();
        ui_->lblStufe->setText(QStringLiteral("Stufe %1").arg(stand.stufe()));
        ui_->lblNameStufe->clear();
        hinweisSetzen(*ui_->lblHinweisName, hinweisStatt(stand));
    }
    ui_->cmdNeuesSpiel->setEnabled(startBereit_);
}

void CourseHomeWindow::zeigeNichts(const QString &hinweis)
{
    kaestenZeigen(false);
    // Neither START nor Space starts anything of a place not read.
    startBereit_ = false;
    bildDesKindes_ = false;
    ui_->lblLektion->clear();
    ui_->lblNameLektion->clear();
    ui_->imgAbbildung->leeren();
    ui_->lblEnlarge->hide();
    ui_->lblStufe->clear();
    ui_->lblNameStufe->clear();
    hinweisSetzen(*ui_->lblHinweisName, hinweis);
    ui_->cmdNeuesSpiel->setEnabled(false);
}

void CourseHomeWindow::zeigeUnbenutzbar()
{
    // The place read is a default, never the child's: no lesson, level or
    // picture is shown as if it were, and the message has the room of both
    // lower boxes.
    zeigeNichts(QString());
    kaestenZeigen(true);
    hinweisSetzen(*ui_->lblHinweisName, unbenutzbar_);
    // Told as the child opens the account, not only in the hint box: the
    // child is to tell the teacher. After the window is drawn, so that the
    // box stands over the home that says why rather than the empty cover.
    if (!unbenutzbarGesagt_) {
        unbenutzbarGesagt_ = true;
        nachDemZeichnen([this, text = unbenutzbar_] {
            meldungZeigen(form(), Meldungssymbol::Kritisch, kProgramTitle, text);
        });
    }
}

void CourseHomeWindow::zeigeKursBeendet(const QByteArray &bild)
{
    kaestenZeigen(false);
    ui_->lblLektion->clear();
    ui_->lblNameLektion->setText(Glueckwunsch);
    // The finished keyboard: the picture of the last lesson, and the archive
    // with all lessons behind it.
    ui_->imgAbbildung->zeigeLektion(bild, KursLektionen);
    bildDesKindes_ = true;
    ui_->lblEnlarge->show();
    for (QWidget *w : std::initializer_list<QWidget *>{
             ui_->lblStufe, ui_->lblNameStufe, ui_->lblHinweis, ui_->lblHinweisName,
             ui_->stufenKasten, ui_->hinweisKasten, ui_->cmdNeuesSpiel})
        w->hide();
}

void CourseHomeWindow::formUnload()
{
    // A read still on the way goes nowhere: the next load reads afresh,
    // behind whatever was written meanwhile.
    lesung_.drop();
    ui_.drop();
    Uebungsrahmen::formUnload();
}

bool CourseHomeWindow::formEvent(QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return Uebungsrahmen::formEvent(event);
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->text() == QLatin1String(" ")) {
        // START and Space share one path, the click sound included; where START
        // is not offered (course finished, lesson data missing) Space does nothing.
        neuesSpiel();
    }
    // Every other key is ignored here.
    return true;
}

void CourseHomeWindow::neuesSpiel()
{
    if (!startBereit_)
        return;
    KlangSpielen(knopf);
    // A level window that this program does not have yet leaves the home as
    // it is: the switch by name changes nothing then.
    Fensterwechsel(*this, stufenfensterFuer(lektionArt_));
}

void CourseHomeWindow::abbildungGeklickt()
{
    // No picture of the child's lesson, no archive of it.
    if (!bildDesKindes_)
        return;
    if (auto *archiv = windows().window<LessonArchiveWindow>(LessonArchiveWindow::Name))
        archiv->oeffnenAusKurs(lektion_);
}

} // namespace tpx
