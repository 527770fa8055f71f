#include "texttyping/textexercisewindow.h"

#include "forms/exercises.h"
#include "forms/fonts.h"
#include "forms/messagedialog.h"
#include "forms/readtick.h"
#include "forms/programtitle.h"
#include "forms/windowregistry.h"
#include "keyboard/keyboardmodel.h"
#include "keyboard/keyboardwidget.h"
#include "keyboard/textdisplaywidget.h"
#include "platform/codepage1252.h"
#include "platform/klangspielen.h"
#include "records/backgroundwriter.h"
#include "records/kinderkonto.h"
#include "records/sharedstate.h"
#include "texttyping/evaluationsheetwindow.h"
#include "texttyping/gruppentext.h"

#include <QLabel>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <utility>

namespace tpx {

namespace {

const Uebung &textUebung()
{
    return *uebungNummer(2);
}

const QColor kGrau(128, 128, 128);
// The caption of the texts typed, right of the text's name.
constexpr QRect kGetippteTexte(217, 0, 192, 16);
// Room between the text's name and that caption.
constexpr int kNamensAbstand = 6;

QLabel *label(QWidget &form, const QString &name, const QRect &geometry, const QFont &font,
              const QColor &colour, Qt::Alignment alignment, const QString &text = {})
{
    auto *l = new QLabel(text, &form);
    l->setObjectName(name);
    l->setGeometry(geometry);
    l->setFont(font);
    l->setAlignment(alignment);
    l->setAttribute(Qt::WA_TranslucentBackground);
    QPalette palette = l->palette();
    palette.setColor(QPalette::WindowText, colour);
    l->setPalette(palette);
    return l;
}

} // namespace

TextExerciseWindow::TextExerciseWindow(const Clock &clock)
    : Uebungsrahmen(textUebung().fenster, textUebung().titel, DritterKnopf::NeustartKlick),
      clock_(clock)
{
    setAlsoUnloadOnEnd(EvaluationSheetWindow::Name);
}

QString TextExerciseWindow::windowName()
{
    return textUebung().fenster;
}

struct TextExerciseWindow::Controls {
    QLabel *lblBib = nullptr;
    QLabel *lblRichtig = nullptr;
    QLabel *lblAnschlaege = nullptr;
    QLabel *lblAnschlaegeDurchschnitt = nullptr;
    QLabel *lblZeit = nullptr;
    QLabel *lblFehler = nullptr;
    TextDisplayWidget *picture1 = nullptr;
    KeyboardWidget *keyboard = nullptr;
    QTimer *timer1 = nullptr;
    QTimer *timer2 = nullptr;
    QTimer *leseTimer = nullptr;
    QLabel *lblHinweis = nullptr;
    // Made once the group's text is loaded.
    std::unique_ptr<TextExercise> exercise;
};

TextExerciseWindow::~TextExerciseWindow() = default;

const TextExercise *TextExerciseWindow::exercise() const
{
    return ui_ ? ui_->exercise.get() : nullptr;
}

bool TextExerciseWindow::tickRunning() const
{
    return ui_ && ui_->timer1->isActive();
}

bool TextExerciseWindow::blinkRunning() const
{
    return ui_ && ui_->timer2->isActive();
}

QLabel *TextExerciseWindow::lblBib() const
{
    return ui_ ? ui_->lblBib : nullptr;
}

QLabel *TextExerciseWindow::lblRichtig() const
{
    return ui_ ? ui_->lblRichtig : nullptr;
}

QLabel *TextExerciseWindow::lblAnschlaege() const
{
    return ui_ ? ui_->lblAnschlaege : nullptr;
}

QLabel *TextExerciseWindow::lblAnschlaegeDurchschnitt() const
{
    return ui_ ? ui_->lblAnschlaegeDurchschnitt : nullptr;
}

QLabel *TextExerciseWindow::lblZeit() const
{
    return ui_ ? ui_->lblZeit : nullptr;
}

QLabel *TextExerciseWindow::lblFehler() const
{
    return ui_ ? ui_->lblFehler : nullptr;
}

TextDisplayWidget *TextExerciseWindow::picture1() const
{
    return ui_ ? ui_->picture1 : nullptr;
}

KeyboardWidget *TextExerciseWindow::keyboard() const
{
    return ui_ ? ui_->keyboard : nullptr;
}

QLabel *TextExerciseWindow::lblHinweis() const
{
    return ui_ ? ui_->lblHinweis : nullptr;
}

void TextExerciseWindow::buildControls(QWidget &form)
{
    Controls &ui = ui_.build();
    // First, so that the strip's frame lies above the keyboard's lower edge.
    ui.keyboard = new KeyboardWidget(GuidanceForm::TextExercise, clock_, &form);
    ui.keyboard->setObjectName(QStringLiteral("Tastatur"));

    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    ui.lblBib = label(form, QStringLiteral("LblBib_2"), QRect(7, 0, 0, 0), courierNew(14.25, true),
                      QColor(204, 102, 102), left);

    const QFont caption = courierNew(9.75);
    const QFont small = courierNew(8.25);
    const QFont value = courierNew(9.75, true);
    label(form, QStringLiteral("Label1_1"), kGetippteTexte, caption, kGrau, Qt::AlignCenter,
          QStringLiteral("Getippte Texte insgesamt"));
    ui.lblRichtig =
        label(form, QStringLiteral("lblRichtig"), QRect(315, 14, 60, 16), value, Qt::black, left);
    label(form, QStringLiteral("Label1_3"), QRect(441, 0, 209, 16), caption, kGrau, Qt::AlignCenter,
          QStringLiteral("Anschläge pro Minute"));
    label(form, QStringLiteral("Label1_4"), QRect(452, 14, 52, 16), small, kGrau, left,
          QStringLiteral("aktuell"));
    ui.lblAnschlaege =
        label(form, QStringLiteral("lblAnschläge"), QRect(504, 14, 35, 16), value, Qt::black, left);
    label(form, QStringLiteral("Label1_5"), QRect(539, 14, 70, 16), small, kGrau, left,
          QStringLiteral("durchschn."));
    ui.lblAnschlaegeDurchschnitt = label(form, QStringLiteral("lblAnschlägeDurchschnitt"),
                                         QRect(609, 14, 75, 16), value, Qt::black, left);
    label(form, QStringLiteral("Label1_2"), QRect(675, 0, 60, 16), caption, kGrau, left,
          QStringLiteral("Zeit"));
    ui.lblZeit =
        label(form, QStringLiteral("lblZeit"), QRect(686, 14, 50, 16), value, Qt::black, left);
    label(form, QStringLiteral("Label1_0"), QRect(744, 0, 56, 16), caption, kGrau, left,
          QStringLiteral("Fehler"));
    ui.lblFehler =
        label(form, QStringLiteral("lblFehler"), QRect(763, 14, 37, 16), value, Qt::black, left);

    auto *rahmen = new QLabel(&form);
    rahmen->setObjectName(QStringLiteral("lblFärbung_1"));
    rahmen->setGeometry(35, 411, 726, 110);
    rahmen->setAutoFillBackground(true);
    QPalette black = rahmen->palette();
    black.setColor(QPalette::Window, Qt::black);
    rahmen->setPalette(black);

    ui.picture1 = new TextDisplayWidget(&form);
    ui.picture1->setObjectName(QStringLiteral("Picture1"));
    ui.picture1->setGeometry(37, 413, 722, 106);
    ui.picture1->setKeyReceiver(this);
    form.setFocusProxy(ui.picture1);
    ui.timer1 = formTimer(form, TickMs, this, &TextExerciseWindow::timer1Tick, Qt::PreciseTimer);
    ui.timer2 = formTimer(form, BlinkMs, this, &TextExerciseWindow::timer2Tick);
    ui.leseTimer = formTimer(form, kLesenAbholenMs, this, &TextExerciseWindow::leseTakt);

    // Over the strip while there is no text to type yet.
    ui.lblHinweis = label(form, QStringLiteral("lblHinweis"), QRect(37, 413, 722, 106), arial(12),
                          Qt::black, Qt::AlignCenter);
    ui.lblHinweis->setWordWrap(true);
    ui.lblHinweis->setAttribute(Qt::WA_TranslucentBackground, false);
    ui.lblHinweis->setAutoFillBackground(true);
    QPalette white = ui.lblHinweis->palette();
    white.setColor(QPalette::Window, Qt::white);
    ui.lblHinweis->setPalette(white);
    ui.lblHinweis->hide();
}

void TextExerciseWindow::eigeneEinrichtung()
{
    // Everything this window reads in one job: the group's settings and
    // text, and the account found and read.
    const SharedState &state = lauf();
    lesung_.start(
        [root = state.Datenablage, gruppe = state.AktuelleGruppe, name = state.AktuellesKonto] {
            const DataFolder ablage(root);
            Gruppentext text = gruppentextLaden(ablage, gruppe);
            Kinderkonto konto(ablage, gruppe, name);
            Result<Kontostand, WriteError> stand = konto.liesStandBeimOeffnen();
            return Gelesen{std::move(text), std::move(konto), std::move(stand)};
        });
    leseTakt();
}

void TextExerciseWindow::leseTakt()
{
    if (!ui_)
        return;
    if (std::optional<Gelesen> gelesen = leseErgebnis(lesung_, *ui_->leseTimer)) {
        textGelesen(std::move(*gelesen));
        return;
    }
    if (lesung_.overdue()) {
        ui_->lblHinweis->setText(Ausfallhinweis);
        ui_->lblHinweis->show();
    }
}

void TextExerciseWindow::textGelesen(Gelesen gelesen)
{
    ui_->lblHinweis->hide();
    const Gruppentext &text = gelesen.text;
    // A long name is shortened in the middle, as the lists show names, so
    // that it stays clear of the caption beside it; the tip shows it whole.
    QLabel &bib = *ui_->lblBib;
    const int platz = kGetippteTexte.left() - kNamensAbstand - bib.x();
    const QString gezeigt = bib.fontMetrics().elidedText(text.name, Qt::ElideMiddle, platz);
    bib.setText(gezeigt);
    bib.setToolTip(gezeigt == text.name ? QString() : text.name);
    bib.adjustSize();
    ui_->exercise =
        std::make_unique<TextExercise>(clock_, text.text ? text.text.value() : QString());
    // Found once, on the writer's thread; the counters shown and the end of
    // every text read and write through it, without a folder listing.
    konto_ = std::move(gelesen.konto);
    aufstellen();
    showAccount(gelesen.stand);
    ui_->timer2->start();
    // The boxes come once the window is drawn, so that they stand over the
    // exercise rather than the empty cover: a text that could not be
    // loaded, then an account that the child can't use (its counters' read
    // has looked at it), which is told as the window opens and of which no
    // text is ever counted.
    std::vector<Meldung> meldungen;
    if (!text.text)
        meldungen.push_back({Meldungssymbol::Information, kProgramTitle, text.text.message()});
    if (!unbenutzbar_.isEmpty())
        meldungen.push_back({Meldungssymbol::Kritisch, kProgramTitle, unbenutzbar_});
    if (!meldungen.empty())
        nachDemZeichnen([this, meldungen] {
            for (const Meldung &meldung : meldungen) {
                // The message box runs its own event loop, in which the
                // window may have gone.
                if (!isLoaded())
                    return;
                meldungZeigen(form(), meldung.symbol, meldung.titel, meldung.text);
            }
        });
}

void TextExerciseWindow::startaufstellung()
{
    if (!ui_ || !ui_->exercise)
        return;
    // Texts finished while the data folder was away are counted at each
    // fresh start, once it answers: before the counters are shown.
    if (!texteZaehlen())
        return;
    aufstellen();
    showAccount();
}

void TextExerciseWindow::aufstellen()
{
    ui_->exercise->startaufstellung();
    ui_->timer1->stop();
    ui_->picture1->resetKeys();
    ui_->picture1->setTextLayout(ui_->exercise->layout());
    paintCells(1, ui_->exercise->layout().cellCount());
    paintedPosition_ = ui_->exercise->position();
    ui_->lblZeit->setText(QStringLiteral("0"));
    ui_->lblAnschlaege->setText(QStringLiteral("0"));
    ui_->lblFehler->setText(QStringLiteral("0"));
    fingerLeuchten();
    form()->repaint();
}

void TextExerciseWindow::showAccount()
{
    showAccount(konto_->liesStandBeimOeffnen());
}

void TextExerciseWindow::showAccount(const Result<Kontostand, WriteError> &stand)
{
    // While the data folder can't be reached the counters stay as they were
    // read last. An account that can't be read otherwise (its path could not
    // be built, the file is no account) shows none: any would be a default,
    // not the child's.
    unbenutzbar_ = formRefused(stand.error()) ? stand.message() : QString();
    if (stand.error() == WriteError::Unreachable)
        return;
    ui_->lblRichtig->setText(stand ? textstandAnzeige(stand->texte) : QString());
    ui_->lblAnschlaegeDurchschnitt->setText(stand ? textstandAnzeige(stand->anschlaege)
                                                  : QString());
}

void TextExerciseWindow::formActivate()
{
    if (ui_)
        ui_->picture1->setFocus(Qt::ActiveWindowFocusReason);
}

void TextExerciseWindow::formUnload()
{
    // Texts the data folder has not counted yet belong to the run from now
    // on: counted into this child's account once it answers, whatever
    // window is open by then. The next load may be another child's.
    if (zaehlungen_.offen() && konto_)
        BackgroundWriter::shared().submitKept(
            QStringLiteral("die Zählung deiner letzten Texte"),
            [zaehlungen = std::exchange(zaehlungen_, Textzaehlungen()), konto = *konto_]() mutable {
                const WriteResult written = zaehlungen.zaehlen(konto);
                return written || written.error() != WriteError::Unreachable;
            });
    zaehlungen_ = Textzaehlungen();
    lesung_.drop();
    ui_.drop();
    konto_.reset();
    Uebungsrahmen::formUnload();
}

void TextExerciseWindow::keyDown(int vk, Qt::KeyboardModifiers)
{
    if (ui_)
        ui_->keyboard->keyDown(vk);
}

void TextExerciseWindow::keyUp(int)
{
    if (ui_)
        ui_->keyboard->keyUp();
}

void TextExerciseWindow::keyPress(int code)
{
    if (!ui_ || !ui_->exercise)
        return;
    const QChar key = cp1252::fromByte(static_cast<unsigned char>(code));
    ui_->keyboard->tastenLeuchten(key);
    const TextKeyResult result = ui_->exercise->keyPress(key);
    for (const QString &sound : result.sounds)
        KlangSpielen(sound);
    if (result.finished) {
        endOfText(*result.finished);
        return;
    }
    if (result.judgement.kind == TypingJudgement::Kind::Ignored)
        return;
    const int position = ui_->exercise->position();
    paintCells(std::min(paintedPosition_, position), std::max(paintedPosition_, position));
    paintedPosition_ = position;
    ui_->lblFehler->setText(QString::number(ui_->exercise->errors()));
    fingerLeuchten();
    if (ui_->exercise->clockRunning() && !ui_->timer1->isActive())
        ui_->timer1->start();
}

void TextExerciseWindow::endOfText(const Auswertung &auswertung)
{
    lauf().AuswertungsText = auswertungsText(auswertung);
    if (FormWindow *sheet = windows().window(EvaluationSheetWindow::Name))
        sheet->show();
    zaehlungen_.merken(auswertung.anschlaege);
    startaufstellung();
}

bool TextExerciseWindow::texteZaehlen()
{
    if (!zaehlungen_.offen())
        return true;
    const WriteResult written = zaehlungen_.zaehlen(*konto_);
    if (written.error() == WriteError::Unreachable)
        ausfallMelden(form(), written.message());
    else if (!written.ok())
        meldungZeigen(form(), Meldungssymbol::Kritisch, kProgramTitle, written.message());
    // The message box runs its own event loop, in which the window may have gone.
    return isLoaded();
}

void TextExerciseWindow::paintCells(int from, int to)
{
    from = std::max(from, 1);
    to = std::min(to, ui_->exercise->layout().cellCount());
    for (int i = from; i <= to; ++i)
        ui_->picture1->setCellColor(i, QColor(ui_->exercise->cellColour(i)));
}

void TextExerciseWindow::fingerLeuchten()
{
    ui_->keyboard->fingerLeuchten(
        guidanceCellAt(ui_->exercise->layout(), ui_->exercise->position()),
        ui_->exercise->errorOpen());
}

void TextExerciseWindow::timer1Tick()
{
    if (!ui_ || !ui_->exercise)
        return;
    ui_->exercise->tick();
    ui_->picture1->setScrolledLines(ui_->exercise->scrolledLines());
    ui_->lblZeit->setText(QString::number(ui_->exercise->shownSeconds()));
    ui_->lblAnschlaege->setText(QString::number(ui_->exercise->shownStrokes()));
}

void TextExerciseWindow::timer2Tick()
{
    if (!ui_ || !ui_->exercise)
        return;
    paintCells(ui_->exercise->position(), ui_->exercise->position());
}

} // namespace tpx
