/*
 * The flowing-text level window builds its controls at load and hands each typed character, timer
 * tick and new-try click to the FlowingTextLevel model. It runs the returned events through apply,
 * then repaints from the model's state. apply returns false once the window was left, so each
 * handler stops before touching controls that may be gone. A key repaints only the cells between
 * paintedPosition_ and the new cursor, while a pass set-up repaints every cell. syncTimers then
 * starts or stops the tick and blink timers so that each runs only while the model needs it.
 */
#include "course/flowingtextlevelwindow.h"

#include "keyboard/keyboardwidget.h"
#include "keyboard/textdisplaywidget.h"
#include "platform/codepage1252.h"
#include "platform/klangspielen.h"
#include "forms/fonts.h"
#include "forms/picturebuttonwidget.h"
#include "forms/windowregistry.h"

#include <QLabel>
#include <QTimer>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <algorithm>

namespace tpx {
namespace {

// ---- Painting -------------------------------------------------------------

QRgb cellRgb(FlowingCellColour colour)
{
    // White has no case of its own: it falls through to the return after the switch, which also
    // catches any value outside the enum.
    switch (colour) {
    case FlowingCellColour::White:
        break;
    case FlowingCellColour::Cursor:
        return TextDisplayWidget::Current;
    case FlowingCellColour::CursorLight:
        return TextDisplayWidget::CurrentBlink;
    case FlowingCellColour::Green:
        return TextDisplayWidget::Correct;
    case FlowingCellColour::Red:
        return TextDisplayWidget::Wrong;
    }
    return TextDisplayWidget::White;
}

// The label becomes a child of form, which owns and deletes it; the text colour lives in the
// WindowText palette role, which setTextColour and the colour checks read back.
QLabel *label(QWidget &form, const char *name, const QRect &geometry, const QFont &font,
              const QColor &textColour, Qt::Alignment alignment, const QString &text = {})
{
    auto *l = new QLabel(text, &form);
    l->setObjectName(QString::fromUtf8(name));
    l->setGeometry(geometry);
    l->setFont(font);
    l->setAlignment(alignment);
    l->setAttribute(Qt::WA_TranslucentBackground);
    QPalette palette = l->palette();
    palette.setColor(QPalette::WindowText, textColour);
    l->setPalette(palette);
    return l;
}

void setTextColour(QLabel &l, const QColor &colour)
{
    // showCountdown calls this on every key, tick and blink, so an unchanged colour returns early
    // instead of setting a new palette each time.
    if (l.palette().color(QPalette::WindowText) == colour)
        return;
    QPalette palette = l.palette();
    palette.setColor(QPalette::WindowText, colour);
    l.setPalette(palette);
}

// A round alarm clock, its face left plain in the middle where the seconds
// are written across it.
QPixmap clockPicture()
{
    QPixmap pixmap(48, 48);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor rim(200, 60, 50);
    // Bells and feet first: the case lies over their ends.
    p.setPen(Qt::NoPen);
    p.setBrush(rim);
    // Angles are in sixteenths of a degree: the left bell spans 45° to 225° and the right one -45°
    // to 135°, both counterclockwise.
    p.drawPie(QRectF(2, 1, 16, 16), 45 * 16, 180 * 16);
    p.drawPie(QRectF(30, 1, 16, 16), -45 * 16, 180 * 16);
    p.setPen(QPen(QColor(90, 90, 90), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(12, 40), QPointF(8, 46));
    p.drawLine(QPointF(36, 40), QPointF(40, 46));
    p.setPen(QPen(rim, 4));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(5, 5, 38, 38));
    p.setPen(QPen(QColor(60, 60, 60), 2, Qt::SolidLine, Qt::RoundCap));
    const QPointF centre(24, 24);
    // Only the quarter marks are drawn (hours 0, 3, 6, 9). The direction (sin, -cos) runs
    // clockwise from 12 o'clock because y grows downwards, so hour 3 gives angle 90° and direction
    // (1, 0).
    for (int hour = 0; hour < 12; hour += 3) {
        const double angle = qDegreesToRadians(hour * 30.0);
        const QPointF direction(std::sin(angle), -std::cos(angle));
        // The marks at 3 and 9 o'clock would run into the figure.
        const double inner = hour % 6 == 0 ? 13.5 : 15.5;
        p.drawLine(centre + direction * inner, centre + direction * 16.5);
    }
    return pixmap;
}

// A green round button with a white arrow turning back to its start.
QPixmap newTryPicture()
{
    QPixmap pixmap(48, 48);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(30, 110, 40), 2));
    p.setBrush(QColor(70, 180, 80));
    p.drawEllipse(QRectF(2, 2, 44, 44));
    p.setPen(QPen(Qt::white, 5, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    const QRectF ring(12, 12, 24, 24);
    // A positive span runs counterclockwise, so the ring starts at 100° and sweeps 280°, leaving
    // an 80° gap in the white ring.
    p.drawArc(ring, 100 * 16, 280 * 16);
    // The arrow head at the arc's end, pointing on round the circle.
    const double end = qDegreesToRadians(100.0);
    // A point on the ring's 12-pixel radius round the centre (24, 24) at 100°; sin is subtracted
    // because y grows downwards.
    const QPointF tip(24 + 12 * std::cos(end), 24 - 12 * std::sin(end));
    QPainterPath head;
    // The head is a triangle with its point 7 pixels right of the tip and its 14-pixel base 3
    // pixels left of it.
    head.moveTo(tip + QPointF(7, 0));
    head.lineTo(tip + QPointF(-3, -7));
    head.lineTo(tip + QPointF(-3, 7));
    head.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(head);
    return pixmap;
}

} // namespace

// What the window has only while it is loaded: the level's rules, which start
// again at every opening, its controls and its timers.
struct FlowingTextLevelWindow::Controls {
    // Built by ui_.build in buildControls and dropped in formUnload, so each loading gets a fresh
    // level model and fresh controls.
    Controls(QWidget &form, FlowingTextLevelWindow &window);

    // The model reads the window's clock and works on the window's account_, both of which outlive
    // every Controls.
    FlowingTextLevel level;
    KeyboardWidget *keyboard = nullptr;
    TextDisplayWidget *picture1 = nullptr;
    QLabel *lblLektion = nullptr;
    QLabel *lblDurchgang = nullptr;
    QLabel *lblFehler = nullptr;
    QLabel *lblGenau = nullptr;
    QLabel *imgUhr = nullptr;
    QLabel *lblZeit = nullptr;
    PictureButtonWidget *cmdNeu = nullptr;
    QTimer *timer1 = nullptr;
    QTimer *timer2 = nullptr;
};

FlowingTextLevelWindow::Controls::Controls(QWidget &form, FlowingTextLevelWindow &window)
    : level(window.clock_, window.account_)
{
    // Created first, so that the text area, the clock and the new-try button lie above it.
    keyboard = new KeyboardWidget(GuidanceForm::FlowingText, window.clock_, &form);
    keyboard->setObjectName(QStringLiteral("Tastatur"));

    // This black label is 2 pixels larger than picture1 on every side, so it shows as a 2-pixel
    // frame round the strip.
    auto *rahmen = new QLabel(&form);
    rahmen->setObjectName(QStringLiteral("lblFärbung"));
    rahmen->setGeometry(42, 411, 726, 110);
    rahmen->setAutoFillBackground(true);
    QPalette black = rahmen->palette();
    black.setColor(QPalette::Window, Qt::black);
    rahmen->setPalette(black);

    picture1 = new TextDisplayWidget(&form);
    picture1->setObjectName(QStringLiteral("Picture1"));
    picture1->setGeometry(44, 413, 722, 106);
    // Keys typed into the strip reach the window's keyDown, keyPress and keyUp overrides.
    picture1->setKeyReceiver(&window);

    const QColor lessonRed(204, 102, 102);
    const QColor grey(128, 128, 128);
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    lblLektion =
        label(form, "LblLektion", QRect(7, 0, 470, 26), courierNew(14.25, true), lessonRed, left);

    // The values stand centred under their captions.
    const QFont caption = courierNew(9.75);
    const QFont value = courierNew(9.75, true);
    // The caption is sized to its text at x, and the value label, at least 80 pixels wide, is
    // centred on the caption's middle. A 100-pixel caption at 486 gives centre 536 and a 100-pixel
    // value from 486; a 60-pixel caption gives centre 516 and an 80-pixel value from 476.
    auto captionAndValue = [&](const char *captionName, const QString &text, int x,
                               const char *valueName) {
        QLabel *c = label(form, captionName, QRect(x, 0, 0, 15), caption, grey, left, text);
        c->adjustSize();
        const int width = qMax(c->width(), 80);
        const int centre = x + c->width() / 2;
        return label(form, valueName, QRect(centre - width / 2, 14, width, 16), value, Qt::black,
                     Qt::AlignCenter);
    };
    lblDurchgang = captionAndValue("Label1_1", QStringLiteral("Durchgang"), 486, "lblDurchgang");
    lblFehler = captionAndValue("Label1_0", QStringLiteral("Fehler"), 592, "lblFehler");
    lblGenau = captionAndValue("Label1_2", QStringLiteral("Tipp-Genauigkeit"), 671, "lblGenau");

    imgUhr = new QLabel(&form);
    imgUhr->setObjectName(QStringLiteral("imgUhr"));
    imgUhr->setGeometry(378, 294, 48, 48);
    imgUhr->setPixmap(clockPicture());
    imgUhr->setAttribute(Qt::WA_TranslucentBackground);
    imgUhr->hide();
    // The figure sits over the clock face at the clock's x, inside its 48-pixel height from 294.
    lblZeit = label(form, "lblZeit", QRect(378, 308, 47, 22), value, Qt::black, Qt::AlignCenter);
    lblZeit->hide();

    cmdNeu = new PictureButtonWidget(&form);
    cmdNeu->setObjectName(QStringLiteral("cmdNeu"));
    cmdNeu->setPixmap(newTryPicture());
    cmdNeu->setToolTip(QStringLiteral("Neuer Versuch"));
    // The button has exactly the clock's geometry; showCountdown shows either the button or the
    // clock, never both.
    cmdNeu->setGeometry(378, 294, 48, 48);
    cmdNeu->hide();
    connect(cmdNeu, &PictureButtonWidget::clicked, &window, &FlowingTextLevelWindow::cmdNeuClick);

    // Neither timer is started here; syncTimers starts them once the level is open. The tick timer
    // is precise because it drives scrolling and the countdown.
    timer1 = formTimer(form, TickMs, &window, &FlowingTextLevelWindow::timer1Tick, Qt::PreciseTimer);
    timer2 = formTimer(form, BlinkMs, &window, &FlowingTextLevelWindow::timer2Tick);

    // The strip is first in the tab order and keeps the focus while the child types.
    form.setFocusProxy(picture1);
}

FlowingTextLevelWindow::FlowingTextLevelWindow(const Clock &clock)
    : LevelWindow(Name), clock_(clock)
{
}

FlowingTextLevelWindow::~FlowingTextLevelWindow() = default;

const FlowingTextLevel *FlowingTextLevelWindow::level() const
{
    // ui_ is empty while the window is unloaded, so this and every control accessor below return
    // nullptr then.
    return ui_ ? &ui_->level : nullptr;
}

TextDisplayWidget *FlowingTextLevelWindow::picture1() const { return ui_ ? ui_->picture1 : nullptr; }
KeyboardWidget *FlowingTextLevelWindow::keyboard() const { return ui_ ? ui_->keyboard : nullptr; }
QLabel *FlowingTextLevelWindow::lblLektion() const { return ui_ ? ui_->lblLektion : nullptr; }
QLabel *FlowingTextLevelWindow::lblDurchgang() const { return ui_ ? ui_->lblDurchgang : nullptr; }
QLabel *FlowingTextLevelWindow::lblFehler() const { return ui_ ? ui_->lblFehler : nullptr; }
QLabel *FlowingTextLevelWindow::lblGenau() const { return ui_ ? ui_->lblGenau : nullptr; }
QLabel *FlowingTextLevelWindow::imgUhr() const { return ui_ ? ui_->imgUhr : nullptr; }
QLabel *FlowingTextLevelWindow::lblZeit() const { return ui_ ? ui_->lblZeit : nullptr; }
PictureButtonWidget *FlowingTextLevelWindow::cmdNeu() const { return ui_ ? ui_->cmdNeu : nullptr; }
bool FlowingTextLevelWindow::tickRunning() const { return ui_ && ui_->timer1->isActive(); }
bool FlowingTextLevelWindow::blinkRunning() const { return ui_ && ui_->timer2->isActive(); }

void FlowingTextLevelWindow::buildControls(QWidget &form)
{
    ui_.build(form, *this);
}

void FlowingTextLevelWindow::eigeneEinrichtung()
{
    // When open's events left the window, ui_ may be gone, so the timers are not touched.
    if (!apply(ui_->level.open()))
        return;
    syncTimers();
}

void FlowingTextLevelWindow::formActivate()
{
    // Puts the focus on the strip so that typed keys reach the KeyReceiver overrides.
    if (ui_)
        ui_->picture1->setFocus(Qt::ActiveWindowFocusReason);
}

LevelAccountSteps *FlowingTextLevelWindow::accountSteps()
{
    return ui_ ? &ui_->level.account() : nullptr;
}

LevelEvents FlowingTextLevelWindow::nachreichen()
{
    // While unloaded there is no model, so no late outcomes are reported.
    return ui_ ? ui_->level.nachreichen() : LevelEvents{};
}

void FlowingTextLevelWindow::zeigeNachgereicht(const LevelEvents &events)
{
    if (ui_ && apply(events))
        syncTimers();
}

void FlowingTextLevelWindow::formUnload()
{
    // Runs while ui_ still holds the model and its account, before drop destroys both along with
    // the controls.
    letzterSpeicherversuch();
    ui_.drop();
    LevelWindow::formUnload();
}

void FlowingTextLevelWindow::keyDown(int vk, Qt::KeyboardModifiers)
{
    // The special keys flash by their key-down, also after the time ran out.
    if (ui_)
        ui_->keyboard->keyDown(vk);
}

void FlowingTextLevelWindow::keyUp(int)
{
    if (ui_)
        ui_->keyboard->keyUp();
}

void FlowingTextLevelWindow::keyPress(int code)
{
    if (!ui_)
        return;
    // The key code is cut to one byte and read as a code page 1252 character.
    if (!apply(ui_->level.keyPress(cp1252::fromByte(static_cast<unsigned char>(code)))))
        return;
    // The cells are repainted before the countdown, and the timers are synced last, against the
    // state the key left.
    showJudged();
    showCountdown();
    syncTimers();
}

void FlowingTextLevelWindow::showJudged()
{
    const int position = ui_->level.position();
    // Repaints the cells between the old and new cursor, whichever way it moved: a key from 5 to 6
    // and a Backspace from 6 to 5 both repaint cells 5 and 6.
    paintCells(std::min(paintedPosition_, position), std::max(paintedPosition_, position));
    paintedPosition_ = position;
    showCursor();
    showCounters();
}

void FlowingTextLevelWindow::timer1Tick()
{
    // The tick may scroll, count down or end the time, so its events are applied before anything
    // is read from the model.
    if (!ui_ || !apply(ui_->level.tick()))
        return;
    const FlowingTextLevel &level = ui_->level;
    ui_->picture1->setScrolledLines(level.scrolledLines());
    // syncTimers stops the blink timer once the time is up, so the cursor cell is painted once
    // more here to leave it in its final colour.
    if (level.timeUp())
        paintCells(level.position(), level.position()); // the cursor stops blinking
    showCountdown();
    syncTimers();
}

void FlowingTextLevelWindow::timer2Tick()
{
    // The blink timer only works with the time option and until the time runs out; each firing
    // repaints the cursor cell, whose colour the model alternates, and the countdown, whose figure
    // blinks in the last seconds.
    if (!ui_ || !ui_->level.setup().timeOption || ui_->level.timeUp())
        return;
    paintCells(ui_->level.position(), ui_->level.position());
    showCountdown();
}

void FlowingTextLevelWindow::cmdNeuClick()
{
    if (!ui_ || !apply(ui_->level.newTry()))
        return;
    syncTimers();
}

bool FlowingTextLevelWindow::apply(const LevelEvents &events)
{
    // The base class runs the events against the level's account and reports whether the window is
    // still there.
    return LevelWindow::apply(events, ui_->level.account());
}

void FlowingTextLevelWindow::onEvent(const LevelEvent &event)
{
    switch (event.kind) {
    case LevelEvent::Kind::Flash:
        // Lights the key of the character the event names.
        ui_->keyboard->tastenLeuchten(event.character);
        break;
    case LevelEvent::Kind::PassSetUp:
        // A new pass or try replaces the whole strip.
        showPass();
        break;
    case LevelEvent::Kind::TimeUp:
        showCountdown();
        break;
    default:
        break;
    }
}

void FlowingTextLevelWindow::halt()
{
    ui_->timer1->stop();
    ui_->timer2->stop();
}

void FlowingTextLevelWindow::showPass()
{
    const FlowingTextLevel &level = ui_->level;
    // Lets the next key-down flash again.
    ui_->keyboard->flash().startaufstellung();
    ui_->picture1->resetKeys();
    ui_->picture1->setTextLayout(level.layout());
    // Cell numbers start at 1, so this repaints the whole layout.
    paintCells(1, level.layout().cellCount());
    // The next key repaints from the new pass's cursor, not from where the previous pass ended.
    paintedPosition_ = level.position();
    ui_->lblLektion->setText(level.lessonText());
    ui_->lblGenau->setText(accuracyText(level.accuracy()));
    showCounters();
    showCountdown();
    showCursor();
}

void FlowingTextLevelWindow::paintCells(int from, int to)
{
    const FlowingTextLevel &level = ui_->level;
    // Clamps the range to cells 1 to cellCount; when from ends up past to, nothing is painted, for
    // example with an empty layout.
    from = std::max(from, 1);
    to = std::min(to, level.layout().cellCount());
    for (int i = from; i <= to; ++i)
        ui_->picture1->setCellColor(i, QColor(cellRgb(level.cellColour(i))));
}

void FlowingTextLevelWindow::showCursor()
{
    const FlowingTextLevel &level = ui_->level;
    // The keyboard's guidance follows the cell under the cursor, and also shows whether an error
    // is still waiting to be taken back.
    ui_->keyboard->fingerLeuchten(guidanceCellAt(level.layout(), level.position()),
                                  level.errorOpen());
}

void FlowingTextLevelWindow::showCounters()
{
    ui_->lblFehler->setText(QString::number(ui_->level.errors()));
    ui_->lblDurchgang->setText(ui_->level.passText());
}

void FlowingTextLevelWindow::showCountdown()
{
    const Countdown countdown = ui_->level.countdown();
    QLabel &lblZeit = *ui_->lblZeit;
    lblZeit.setText(countdown.text);
    // Red marks the last 10 seconds of a running pass.
    setTextColour(lblZeit, countdown.red ? QColor(255, 0, 0) : QColor(0, 0, 0));
    // The new-try button takes the clock's place; the clock goes, so that
    // none of it shows round the button's edge.
    ui_->imgUhr->setVisible(countdown.shown && !countdown.newTry);
    // The figure needs all three: the time option on, no new-try button, and its blink phase.
    lblZeit.setVisible(countdown.shown && !countdown.newTry && countdown.figureVisible);
    ui_->cmdNeu->setVisible(countdown.newTry);
}

void FlowingTextLevelWindow::syncTimers()
{
    const FlowingTextLevel &level = ui_->level;
    const bool running = level.isOpen();
    // The tick runs only while the typing clock runs and the time is not up, while the blink runs
    // whenever the time option is on and time remains, even before the first key.
    const bool counting = running && level.clockRunning() && !level.timeUp();
    const bool blinking = running && level.setup().timeOption && !level.timeUp();
    // Each timer is started or stopped only when its state changes, because start on a running
    // QTimer would restart its interval and delay the next tick.
    if (counting != ui_->timer1->isActive())
        counting ? ui_->timer1->start() : ui_->timer1->stop();
    if (blinking != ui_->timer2->isActive())
        blinking ? ui_->timer2->start() : ui_->timer2->stop();
}

void registerFlowingTextLevelWindow(WindowRegistry &registry, const Clock &clock)
{
    // The factory keeps a reference to clock, so clock must outlive the registry's use of it.
    registry.registerWindow(FlowingTextLevelWindow::Name,
                            [&clock] { return std::make_unique<FlowingTextLevelWindow>(clock); });
}

} // namespace tpx
