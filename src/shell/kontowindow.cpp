/*
 * Shows an account's statistics in a fixed-size window laid out in twips. Each activation starts a
 * read of the current account through kontoanzeigeLesen and collects the result on a timer tick. A
 * result fills the value labels. A data folder that can't be reached clears the figures, covers
 * them with the outage note and retries on a second timer. Any other failure unloads the window
 * and shows the message instead. Controls and timers exist only while the form is loaded, so every
 * tick first checks ui_.
 */
#include "shell/kontowindow.h"

#include "forms/artwork.h"
#include "forms/centring.h"
#include "forms/exerciseframewindow.h"
#include "forms/exercises.h"
#include "forms/fonts.h"
#include "forms/loadedparts.h"
#include "forms/messagedialog.h"
#include "forms/readtick.h"
#include "forms/picturebuttonwidget.h"
#include "forms/programtitle.h"
#include "platform/windowfunctions.h"
#include "records/sharedstate.h"
#include "shell/kontoanzeige.h"

#include <QIcon>
#include <QLabel>
#include <QTimer>

namespace tpx {

namespace {

// The layout is given in twips, 15 to the pixel.
constexpr int tw(int twips)
{
    // Integer division rounds down: 8415 twips give 561 pixels, 945 give 63, 7 give 0.
    return twips / 15;
}

// With a width, the label becomes a centred, wrapping box of that size; without one, it sits at
// the point and takes the size of its text.
QLabel *beschriftung(QWidget *form, const QString &text, int x, int y, int breite = 0,
                     int hoehe = 0)
{
    auto *label = new QLabel(text, form);
    label->setFont(courierNew(12));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(128, 128, 128));
    label->setPalette(palette);
    if (breite > 0) {
        label->setGeometry(tw(x), tw(y), tw(breite), tw(hoehe));
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        label->setWordWrap(true);
    } else {
        label->move(tw(x), tw(y));
        label->adjustSize();
    }
    return label;
}

// Value labels start empty and keep their default size; createForm and setzen size them to their
// text.
QLabel *wert(QWidget *form, const QString &name, int x, int y)
{
    auto *label = new QLabel(form);
    label->setObjectName(name);
    label->setFont(courierNew(12, true));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
    label->move(tw(x), tw(y));
    return label;
}

void linie(QWidget *form, int y, int staerke)
{
    auto *line = new QWidget(form);
    // Runs from x 14 to 546 pixels, that is tw(210) to tw(8190). Half the thickness is taken off y
    // so the line centres on it: thickness 3 starts one pixel above, thickness 1 on the row
    // itself.
    line->setGeometry(tw(210), tw(y) - staerke / 2, tw(8190) - tw(210), staerke);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, Qt::black);
    line->setPalette(palette);
    line->setAutoFillBackground(true);
}

// Labels that size themselves to their text, keeping their left edge.
void setzen(QLabel *label, const QString &text)
{
    label->setText(text);
    label->adjustSize();
}

} // namespace

KontoWindow::KontoWindow() : PopupWindow(QStringLiteral("Konto")) {}

struct KontoWindow::Controls {
    QLabel *lblLektion = nullptr;
    QLabel *lblStufe = nullptr;
    QLabel *lblGenau = nullptr;
    QLabel *lblRichtig = nullptr;
    QLabel *lblAnschlaege = nullptr;
    QLabel *lblHighWolken = nullptr;
    QLabel *lblHighTetris = nullptr;
    QLabel *lblHighFliessband = nullptr;
    QLabel *lblHinweis = nullptr;
    QTimer *leseTimer = nullptr;
    QTimer *ausfallTimer = nullptr;
};

KontoWindow::~KontoWindow() = default;

QLabel *KontoWindow::lblLektion() const
{
    return ui_ ? ui_->lblLektion : nullptr;
}

QLabel *KontoWindow::lblStufe() const
{
    return ui_ ? ui_->lblStufe : nullptr;
}

QLabel *KontoWindow::lblGenau() const
{
    return ui_ ? ui_->lblGenau : nullptr;
}

QLabel *KontoWindow::lblRichtig() const
{
    return ui_ ? ui_->lblRichtig : nullptr;
}

QLabel *KontoWindow::lblAnschlaegeDurchschnitt() const
{
    return ui_ ? ui_->lblAnschlaege : nullptr;
}

QLabel *KontoWindow::lblHighWolken() const
{
    return ui_ ? ui_->lblHighWolken : nullptr;
}

QLabel *KontoWindow::lblHighTetris() const
{
    return ui_ ? ui_->lblHighTetris : nullptr;
}

QLabel *KontoWindow::lblHighFliessband() const
{
    return ui_ ? ui_->lblHighFliessband : nullptr;
}

QLabel *KontoWindow::lblHinweis() const
{
    return ui_ ? ui_->lblHinweis : nullptr;
}

QWidget *KontoWindow::createForm()
{
    Controls &ui = ui_.build();
    auto *form = new QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                          Qt::WindowCloseButtonHint);
    form->setObjectName(QStringLiteral("Konto"));
    form->setWindowTitle(kProgramTitle);
    form->setWindowIcon(QIcon(art::symbol));
    form->setFixedSize(tw(8415), tw(7245));
    QPalette palette = form->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    form->setPalette(palette);
    form->setAutoFillBackground(true);

    auto *titel = new QLabel(QStringLiteral("Kontostand"), form);
    titel->setGeometry(0, tw(105), tw(8415), tw(540));
    titel->setFont(courierNew(21.75, true));
    titel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    linie(form, 735, 3);
    for (int y : {1995, 3255, 4515, 5775})
        linie(form, y, 1);
    linie(form, 7035, 3);

    // One row per exercise, with the picture of its title page button.
    for (const Uebung &uebung : uebungen()) {
        auto *bild = new PictureButtonWidget(uebung.bild, uebung.titel, form);
        // Rows lie 1260 twips (84 pixels) apart: exercise 1 at y 63, exercise 2 at y 147.
        bild->setGeometry(tw(420), tw(945 + 1260 * (uebung.nummer - 1)), 60, 60);
        // No click is connected to these pictures here; the arrow cursor keeps them from looking
        // clickable.
        bild->setCursor(Qt::ArrowCursor);
    }

    beschriftung(form, QStringLiteral("Lektion"), 2730, 1050);
    beschriftung(form, QStringLiteral("Stufe"), 4305, 1050);
    beschriftung(form, QStringLiteral("Tipp-Genauigkeit"), 5565, 1050, 2415, 300);
    ui.lblLektion = wert(form, QStringLiteral("LblLektion"), 3255, 1470);
    ui.lblStufe = wert(form, QStringLiteral("lblStufe"), 4620, 1470);
    ui.lblGenau = wert(form, QStringLiteral("lblGenau"), 6240, 1470);

    beschriftung(form, QStringLiteral("Getippte Texte insgesamt"), 2940, 2205, 2130, 585);
    ui.lblRichtig = wert(form, QStringLiteral("lblRichtig"), 3990, 2835);
    beschriftung(form, QStringLiteral("Anschläge pro Minute"), 5670, 2205, 2085, 555);
    wert(form, QStringLiteral("durchschn"), 5670, 2835)->setText(QStringLiteral("durchschn."));
    ui.lblAnschlaege = wert(form, QStringLiteral("lblAnschlägeDurchschnitt"), 7350, 2835);
    // 480 x 240 twips wide and high; the text sits at its top like the
    // labels beside it, and the height leaves room for the descenders.
    ui.lblAnschlaege->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ui.lblAnschlaege->resize(tw(480), qMax(tw(240), ui.lblAnschlaege->sizeHint().height()));

    const int highscoreZeilen[] = {3570, 4830, 6090};
    for (int y : highscoreZeilen)
        beschriftung(form, QStringLiteral("Highscore"), 5880, y, 1665, 345);
    ui.lblHighWolken = wert(form, QStringLiteral("lblHighWolken"), 6705, 3990);
    ui.lblHighTetris = wert(form, QStringLiteral("lblHighTetris"), 6705, 5250);
    ui.lblHighFliessband = wert(form, QStringLiteral("lblHighFließband"), 6705, 6510);

    // lblAnschlaege is left out, so it keeps the width and height set just above.
    for (QLabel *label : {ui.lblLektion, ui.lblStufe, ui.lblGenau, ui.lblRichtig, ui.lblHighWolken,
                          ui.lblHighTetris, ui.lblHighFliessband})
        label->adjustSize();
    form->findChild<QLabel *>(QStringLiteral("durchschn"))->adjustSize();

    // Over the course's row, whose figures are not there while it shows.
    ui.lblHinweis = new QLabel(form);
    ui.lblHinweis->setObjectName(QStringLiteral("lblHinweis"));
    ui.lblHinweis->setGeometry(tw(1365), tw(840), tw(6720), tw(1080));
    ui.lblHinweis->setFont(courierNew(12, true));
    ui.lblHinweis->setAlignment(Qt::AlignCenter);
    ui.lblHinweis->setWordWrap(true);
    ui.lblHinweis->setAutoFillBackground(true);
    ui.lblHinweis->hide();
    // leseTakt collects the running read's result on leseTimer; ausfallTakt starts a new read on
    // ausfallTimer after an outage.
    ui.leseTimer = formTimer(*form, kLesenAbholenMs, this, &KontoWindow::leseTakt);
    ui.ausfallTimer = formTimer(*form, kAusfallTaktMs, this, &KontoWindow::ausfallTakt);
    return form;
}

void KontoWindow::formLoad()
{
    QWidget *window = form();
    VordergrundSetzen(window, true);
    zentrieren(*window);
}

void KontoWindow::formActivate()
{
    // Read at every activation, so that the window shows the account as it
    // is now, also when it was loaded before the values changed.
    lesen();
}

void KontoWindow::lesen()
{
    // One read at a time: a share that does not answer holds it.
    if (!lesung_.running()) {
        // The lambda copies the folder, group and account when the read starts, so later changes
        // to the shared state do not alter a read already running.
        const SharedState &state = lauf();
        lesung_.start([root = state.Datenablage, gruppe = state.AktuelleGruppe,
                       konto = state.AktuellesKonto] {
            return kontoanzeigeLesen(DataFolder(root), gruppe, konto);
        });
    }
    // Called even while a read is still running, so a result that is already there shows at once
    // rather than on the next tick.
    leseTakt();
}

void KontoWindow::leseTakt()
{
    // A tick can arrive after the form was unloaded; then there are no labels to fill.
    if (!ui_)
        return;
    // What comes may also close the window.
    if (std::optional<Kontoanzeige> anzeige = leseErgebnis(lesung_, *ui_->leseTimer)) {
        // Return at once: zeigen may have unloaded the window and dropped ui_, so nothing below
        // may run.
        zeigen(*anzeige);
        return;
    }
    // While lesung_ reports the read overdue, the old figures are cleared so they do not pass for
    // current ones, and the outage note covers the row.
    if (lesung_.overdue()) {
        leeren();
        ui_->lblHinweis->setText(Ausfallhinweis);
        ui_->lblHinweis->show();
    }
}

void KontoWindow::ausfallTakt()
{
    // A retry after an outage; it does nothing once the form is unloaded.
    if (ui_)
        lesen();
}

void KontoWindow::leeren()
{
    // lblHinweis is not touched here; each caller sets its text and shows it afterwards.
    for (QLabel *label :
         {ui_->lblLektion, ui_->lblStufe, ui_->lblGenau, ui_->lblRichtig, ui_->lblAnschlaege,
          ui_->lblHighWolken, ui_->lblHighTetris, ui_->lblHighFliessband})
        label->clear();
}

void KontoWindow::zeigen(const Kontoanzeige &anzeige)
{
    if (!anzeige.ok() && anzeige.error() == WriteError::Unreachable) {
        // No figures rather than defaults; they come once the share answers.
        leeren();
        ui_->lblHinweis->setText(Ausfallhinweis);
        ui_->lblHinweis->show();
        // Started on every unreachable answer, so reading is tried again until the share answers
        // or the window is unloaded.
        ui_->ausfallTimer->start();
        return;
    }
    // Any other answer ends the outage state first, so the note and the retries stop also when the
    // window then closes.
    ui_->ausfallTimer->stop();
    ui_->lblHinweis->hide();
    if (!anzeige.ok()) {
        // No window for an account whose group has gone (deleted or renamed on
        // another computer), nor for a file that is no account; the message
        // says why.
        unload();
        // Shown without an owner, since the window has just been unloaded; ui_ is gone from here
        // on.
        meldungZeigen(nullptr, Meldungssymbol::Information, QStringLiteral("Kontostand"),
                      anzeige.message());
        return;
    }

    const Kontozahlen &z = anzeige.value();
    // setzen sizes each label to its new text and keeps its left edge, so long values grow to the
    // right.
    setzen(ui_->lblLektion, z.lektion);
    setzen(ui_->lblStufe, z.stufe);
    setzen(ui_->lblGenau, z.genauigkeit);
    setzen(ui_->lblHighWolken, z.highWolken);
    setzen(ui_->lblHighTetris, z.highSteine);
    setzen(ui_->lblHighFliessband, z.highFliessband);
    setzen(ui_->lblRichtig, z.texte);
    // 480 twips hold three digits of Courier New 12 pt bold: a longer
    // average widens the label to its right, where the window has room.
    QLabel *anschlaege = ui_->lblAnschlaege;
    anschlaege->setText(z.anschlaege);
    // Only the width changes; the height stays as createForm set it.
    anschlaege->resize(qMax(tw(480), anschlaege->sizeHint().width()), anschlaege->height());
}

void KontoWindow::formUnload()
{
    // The running read and the controls are both let go; leseTakt and ausfallTakt test ui_, so a
    // tick that still arrives finds nothing to do.
    lesung_.drop();
    ui_.drop();
}

} // namespace tpx
