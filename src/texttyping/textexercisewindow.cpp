#include "texttyping/textexercisewindow.h"

#include "forms/exercises.h"
#include "forms/fonts.h"
#include "forms/messagedialog.h"
#include "forms/windowregistry.h"
#include "keyboard/keyboardmodel.h"
#include "keyboard/keyboardwidget.h"
#include "keyboard/textdisplaywidget.h"
#include "platform/codepage1252.h"
#include "platform/klangspielen.h"
#include "records/kinderkonto.h"
#include "records/sharedstate.h"
#include "texttyping/evaluationsheetwindow.h"
#include "texttyping/gruppentext.h"
#include "texttyping/textkonto.h"

#include <QLabel>
#include <algorithm>

namespace tpx {

namespace {

const Uebung &textUebung()
{
    return *uebungNummer(2);
}

const QColor kGrau(128, 128, 128);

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
    timer1_.setInterval(TickMs);
    timer1_.setTimerType(Qt::PreciseTimer);
    timer2_.setInterval(BlinkMs);
    connect(&timer1_, &QTimer::timeout, this, &TextExerciseWindow::timer1Tick);
    connect(&timer2_, &QTimer::timeout, this, &TextExerciseWindow::timer2Tick);
}

TextExerciseWindow::~TextExerciseWindow() = default;

QString TextExerciseWindow::windowName()
{
    return textUebung().fenster;
}

void TextExerciseWindow::buildControls(QWidget &form)
{
    // First, so that the strip's frame lies above the keyboard's lower edge.
    keyboard_ = new KeyboardWidget(GuidanceForm::TextExercise, clock_, &form);
    keyboard_->setObjectName(QStringLiteral("Tastatur"));

    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    lblBib_ = label(form, QStringLiteral("LblBib_2"), QRect(7, 0, 0, 0), courierNew(14.25, true),
                    QColor(204, 102, 102), left);

    const QFont caption = courierNew(9.75);
    const QFont small = courierNew(8.25);
    const QFont value = courierNew(9.75, true);
    label(form, QStringLiteral("Label1_1"), QRect(217, 0, 192, 16), caption, kGrau, Qt::AlignCenter,
          QStringLiteral("Getippte Texte insgesamt"));
    lblRichtig_ =
        label(form, QStringLiteral("lblRichtig"), QRect(315, 14, 60, 16), value, Qt::black, left);
    label(form, QStringLiteral("Label1_3"), QRect(441, 0, 209, 16), caption, kGrau, Qt::AlignCenter,
          QStringLiteral("Anschläge pro Minute"));
    label(form, QStringLiteral("Label1_4"), QRect(452, 14, 52, 16), small, kGrau, left,
          QStringLiteral("aktuell"));
    lblAnschlaege_ =
        label(form, QStringLiteral("lblAnschläge"), QRect(504, 14, 35, 16), value, Qt::black, left);
    label(form, QStringLiteral("Label1_5"), QRect(539, 14, 70, 16), small, kGrau, left,
          QStringLiteral("durchschn."));
    lblAnschlaegeDurchschnitt_ = label(form, QStringLiteral("lblAnschlägeDurchschnitt"),
                                       QRect(609, 14, 35, 16), value, Qt::black, left);
    label(form, QStringLiteral("Label1_2"), QRect(675, 0, 60, 16), caption, kGrau, left,
          QStringLiteral("Zeit"));
    lblZeit_ =
        label(form, QStringLiteral("lblZeit"), QRect(686, 14, 50, 16), value, Qt::black, left);
    label(form, QStringLiteral("Label1_0"), QRect(744, 0, 56, 16), caption, kGrau, left,
          QStringLiteral("Fehler"));
    lblFehler_ =
        label(form, QStringLiteral("lblFehler"), QRect(763, 14, 37, 16), value, Qt::black, left);

    auto *rahmen = new QLabel(&form);
    rahmen->setObjectName(QStringLiteral("lblFärbung_1"));
    rahmen->setGeometry(35, 411, 726, 110);
    rahmen->setAutoFillBackground(true);
    QPalette black = rahmen->palette();
    black.setColor(QPalette::Window, Qt::black);
    rahmen->setPalette(black);

    picture1_ = new TextDisplayWidget(&form);
    picture1_->setObjectName(QStringLiteral("Picture1"));
    picture1_->setGeometry(37, 413, 722, 106);
    picture1_->setKeyReceiver(this);
    form.setFocusProxy(picture1_);
}

void TextExerciseWindow::eigeneEinrichtung()
{
    const Gruppentext text = gruppentextLaden(DataFolder::current(), lauf().AktuelleGruppe);
    lblBib_->setText(text.name);
    lblBib_->adjustSize();
    if (!text.text)
        meldungZeigen(form(), Meldungssymbol::Information, QStringLiteral("Tippomatix"),
                      text.text.message());
    // The message box runs its own event loop, in which the window may have gone.
    if (!isLoaded())
        return;
    exercise_ = std::make_unique<TextExercise>(clock_, text.text ? text.text.value() : QString());
    startaufstellung();
    timer2_.start();
}

void TextExerciseWindow::startaufstellung()
{
    if (!exercise_)
        return;
    exercise_->startaufstellung();
    timer1_.stop();
    picture1_->resetKeys();
    picture1_->setTextLayout(exercise_->layout());
    paintCells(1, exercise_->layout().cellCount());
    paintedPosition_ = exercise_->position();
    lblZeit_->setText(QStringLiteral("0"));
    lblAnschlaege_->setText(QStringLiteral("0"));
    lblFehler_->setText(QStringLiteral("0"));
    fingerLeuchten();
    form()->repaint();
    showAccount();
}

void TextExerciseWindow::showAccount()
{
    const PathResult pfad = Kinderkonto::pfadImLauf();
    const Kinderkonto konto(pfad ? pfad.path() : QString());
    lblRichtig_->setText(textstandAnzeige(pfad ? konto.lies(Kontosatz::KontoTexte) : Satzwert()));
    lblAnschlaegeDurchschnitt_->setText(
        textstandAnzeige(pfad ? konto.lies(Kontosatz::KontoAnschlaege) : Satzwert()));
}

void TextExerciseWindow::formActivate()
{
    if (picture1_)
        picture1_->setFocus(Qt::ActiveWindowFocusReason);
}

void TextExerciseWindow::formUnload()
{
    timer1_.stop();
    timer2_.stop();
    exercise_.reset();
    lblBib_ = nullptr;
    lblRichtig_ = nullptr;
    lblAnschlaege_ = nullptr;
    lblAnschlaegeDurchschnitt_ = nullptr;
    lblZeit_ = nullptr;
    lblFehler_ = nullptr;
    picture1_ = nullptr;
    keyboard_ = nullptr;
    Uebungsrahmen::formUnload();
}

void TextExerciseWindow::keyDown(int vk, Qt::KeyboardModifiers)
{
    if (keyboard_)
        keyboard_->keyDown(vk);
}

void TextExerciseWindow::keyUp(int)
{
    if (keyboard_)
        keyboard_->keyUp();
}

void TextExerciseWindow::keyPress(int code)
{
    if (!exercise_)
        return;
    const QChar key = cp1252::fromByte(static_cast<unsigned char>(code));
    keyboard_->tastenLeuchten(key);
    const TextKeyResult result = exercise_->keyPress(key);
    for (const QString &sound : result.sounds)
        KlangSpielen(sound);
    if (result.finished) {
        endOfText(*result.finished);
        return;
    }
    if (result.judgement.kind == TypingJudgement::Kind::Ignored)
        return;
    const int position = exercise_->position();
    paintCells(std::min(paintedPosition_, position), std::max(paintedPosition_, position));
    paintedPosition_ = position;
    lblFehler_->setText(QString::number(exercise_->errors()));
    fingerLeuchten();
    if (exercise_->clockRunning() && !timer1_.isActive())
        timer1_.start();
}

void TextExerciseWindow::endOfText(const Auswertung &auswertung)
{
    lauf().AuswertungsText = auswertungsText(auswertung);
    if (FormWindow *sheet = windows().window(EvaluationSheetWindow::Name))
        sheet->show();
    const PathResult pfad = Kinderkonto::pfadImLauf();
    const WriteResult written =
        pfad ? textZaehlen(Kinderkonto(pfad), auswertung.anschlaege).geschrieben
             : WriteResult::failure(WriteError::CannotWrite, pfad.message());
    if (written.error() == WriteError::Unreachable)
        ausfallMelden(form(), written.message());
    else if (!written.ok())
        meldungZeigen(form(), Meldungssymbol::Kritisch, QStringLiteral("Tippomatix"),
                      written.message());
    // The message box runs its own event loop, in which the window may have gone.
    if (isLoaded())
        startaufstellung();
}

void TextExerciseWindow::paintCells(int from, int to)
{
    from = std::max(from, 1);
    to = std::min(to, exercise_->layout().cellCount());
    for (int i = from; i <= to; ++i)
        picture1_->setCellColor(i, QColor(exercise_->cellColour(i)));
}

void TextExerciseWindow::fingerLeuchten()
{
    keyboard_->fingerLeuchten(guidanceCellAt(exercise_->layout(), exercise_->position()),
                              exercise_->errorOpen());
}

void TextExerciseWindow::timer1Tick()
{
    if (!exercise_)
        return;
    exercise_->tick();
    picture1_->setScrolledLines(exercise_->scrolledLines());
    lblZeit_->setText(QString::number(exercise_->shownSeconds()));
    lblAnschlaege_->setText(QString::number(exercise_->shownStrokes()));
}

void TextExerciseWindow::timer2Tick()
{
    if (!exercise_)
        return;
    paintCells(exercise_->position(), exercise_->position());
}

} // namespace tpx
