#include "course/onelinelevelwindow.h"

#include "forms/exercises.h"

#include "keyboard/keyboardlayout.h"
#include "keyboard/keyboardwidget.h"
#include "course/levelprogress.h"
#include "course/onelinelevelrowwidget.h"
#include "platform/codepage1252.h"
#include "platform/klangspielen.h"
#include "forms/fonts.h"
#include "forms/windowregistry.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace tpx {

namespace {

// ---- Controls -----------------------------------------------------------------

const QColor LessonColour(204, 102, 102);
const QColor BookletGrey(128, 128, 128);

QLabel *transparentLabel(QWidget *form, const QFont &font, int left, int top,
                         const QString &text = {})
{
    auto *label = new QLabel(text, form);
    label->setFont(font);
    label->move(left, top);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (!text.isEmpty())
        label->adjustSize();
    return label;
}

// A value under its caption; wide enough for what it ever shows.
QLabel *countLabel(QWidget *form, const QString &objectName, int left, int top, int width)
{
    QLabel *label = transparentLabel(form, arial(9.75, true), left, top);
    label->setObjectName(objectName);
    label->resize(width, 16);
    return label;
}

// The practice booklet on the booklet panel, drawn for this program.
QPixmap bookletPicture()
{
    QPixmap picture(270, 355);
    picture.fill(Qt::white);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    // The cover, with a shadow and a spiral binding on the left.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(210, 210, 210));
    p.drawRoundedRect(QRectF(22, 12, 236, 336), 8, 8);
    p.setBrush(QColor(96, 144, 200));
    p.drawRoundedRect(QRectF(16, 6, 236, 336), 8, 8);
    p.setBrush(QColor(250, 248, 236));
    p.drawRoundedRect(QRectF(46, 70, 182, 196), 4, 4);
    p.setPen(QPen(QColor(70, 70, 70), 3));
    p.setBrush(Qt::NoBrush);
    for (int y = 22; y < 336; y += 22)
        p.drawArc(QRectF(8, y, 18, 12), 30 * 16, 300 * 16);
    // The title and a few practice lines inside.
    p.setPen(Qt::white);
    p.setFont(arial(18, true));
    p.drawText(QRectF(30, 16, 210, 30), Qt::AlignCenter, QStringLiteral("Tippomatix"));
    p.setFont(arial(12, true));
    p.drawText(QRectF(30, 42, 210, 24), Qt::AlignCenter, QStringLiteral("Übungsheft"));
    p.setPen(QColor(60, 60, 60));
    p.setFont(courierNew(12, true));
    const QStringList lines{QStringLiteral("asdf jklö"), QStringLiteral("fff jjj"),
                            QStringLiteral("das fass"),  QStringLiteral("lass das"),
                            QStringLiteral("ja ja ja"),  QStringLiteral("als ob")};
    int y = 84;
    for (const QString &line : lines) {
        p.drawText(QPointF(60, y + 14), line);
        p.setPen(QColor(200, 200, 220));
        p.drawLine(QPointF(56, y + 20), QPointF(218, y + 20));
        p.setPen(QColor(60, 60, 60));
        y += 30;
    }
    // Two hands over the keys at the bottom.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(176, 208, 160));
    for (int i = 0; i < 8; ++i)
        p.drawRoundedRect(QRectF(42 + i * 24, 292, 20, 20), 3, 3);
    p.setBrush(QColor(192, 192, 192));
    p.drawRoundedRect(QRectF(90, 318, 96, 16), 3, 3);
    return picture;
}

QWidget *bookletPanel(QWidget *form)
{
    auto *panel = new QWidget(form);
    panel->setObjectName(QStringLiteral("frmVorlage"));
    panel->setGeometry(7, 43, 785, 407);
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, Qt::white);
    panel->setPalette(palette);

    auto *image = new QLabel(panel);
    image->setObjectName(QStringLiteral("Image1"));
    image->setGeometry(252, 0, 270, 355);
    image->setPixmap(bookletPicture());

    auto *text = new QLabel(OneLineLevelWindow::Vorlagentext, panel);
    text->setObjectName(QStringLiteral("Label2"));
    text->setFont(courierNew(14.25));
    text->setGeometry(161, 357, 445, 50);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    QPalette grey = text->palette();
    grey.setColor(QPalette::WindowText, BookletGrey);
    text->setPalette(grey);
    return panel;
}

} // namespace

// What the window has only while it is loaded: the level's rules, which start
// again at every opening, its controls and its timers.
struct OneLineLevelWindow::Controls {
    Controls(QWidget &form, OneLineLevelWindow &window);

    OneLineLevel level;
    KeyboardWidget *keyboard;
    OneLineLevelRowWidget *rows;
    QLabel *lblZeit;
    QLabel *lblLektion;
    QLabel *lblDurchgang;
    QLabel *lblErfolg;
    QLabel *lblFehler;
    QLabel *lblGenau;
    QWidget *frmVorlage;
    QTimer *timer1;
    QTimer *timer2;
    QTimer *pauseTimer;
};

OneLineLevelWindow::Controls::Controls(QWidget &form, OneLineLevelWindow &window)
    : level(window.clock_, window.account_),
      keyboard(new KeyboardWidget(GuidanceForm::OneLine, window.clock_, &form)),
      rows(new OneLineLevelRowWidget(level, &form)), lblZeit(new QLabel(&form)),
      lblLektion(transparentLabel(&form, courierNew(14.25, true), 7, 0)),
      lblDurchgang(countLabel(&form, QStringLiteral("lblDurchgang"), 318, 14, 60)),
      lblErfolg(countLabel(&form, QStringLiteral("lblErfolg"), 448, 14, 100)),
      lblFehler(countLabel(&form, QStringLiteral("lblFehler"), 619, 14, 45)),
      lblGenau(countLabel(&form, QStringLiteral("lblGenau"), 710, 14, 85)),
      frmVorlage(bookletPanel(&form)),
      timer1(formTimer(form, kBarTimerMs, &window, &OneLineLevelWindow::zeitbalkenTakt)),
      // Precise, so that a tick never comes before the blink phase has turned.
      timer2(formTimer(form, kBlinkTimerMs, &window, &OneLineLevelWindow::cursorTakt,
                       Qt::PreciseTimer)),
      pauseTimer(formTimer(form, 0, &window, &OneLineLevelWindow::pausenTakt, Qt::PreciseTimer,
                           true))
{
    lblZeit->setObjectName(QStringLiteral("lblZeit"));
    lblZeit->setFont(courierNew(14.25, true));
    lblZeit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblZeit->setAutoFillBackground(true);
    lblZeit->setGeometry(OneLineLevel::kCellLeft, 490, 0, 22);
    lblZeit->hide();

    lblLektion->setObjectName(QStringLiteral("LblLektion"));
    lblLektion->resize(270, 22);
    QPalette lesson = lblLektion->palette();
    lesson.setColor(QPalette::WindowText, LessonColour);
    lblLektion->setPalette(lesson);

    const QFont caption = arial(9.75);
    transparentLabel(&form, caption, 286, 0, QStringLiteral("Durchgang"));
    transparentLabel(&form, caption, 384, 0, QStringLiteral("Erfolgreiche Durchgänge"));
    transparentLabel(&form, caption, 599, 0, QStringLiteral("Fehler"));
    transparentLabel(&form, caption, 670, 0, QStringLiteral("Tipp-Genauigkeit:"));

    // Above every other control: it hides the keyboard, the fingers and the
    // template row, and leaves the echo row and the counters in sight.
    frmVorlage->hide();
    frmVorlage->raise();
}

OneLineLevelWindow::OneLineLevelWindow(const Clock &clock)
    : LevelWindow(Name), clock_(clock), keys_(*this)
{
}

OneLineLevelWindow::~OneLineLevelWindow() = default;

const OneLineLevel *OneLineLevelWindow::level() const
{
    return ui_ ? &ui_->level : nullptr;
}

KeyboardWidget *OneLineLevelWindow::keyboard() const { return ui_ ? ui_->keyboard : nullptr; }
OneLineLevelRowWidget *OneLineLevelWindow::rows() const { return ui_ ? ui_->rows : nullptr; }
QLabel *OneLineLevelWindow::lblLektion() const { return ui_ ? ui_->lblLektion : nullptr; }
QLabel *OneLineLevelWindow::lblDurchgang() const { return ui_ ? ui_->lblDurchgang : nullptr; }
QLabel *OneLineLevelWindow::lblErfolg() const { return ui_ ? ui_->lblErfolg : nullptr; }
QLabel *OneLineLevelWindow::lblFehler() const { return ui_ ? ui_->lblFehler : nullptr; }
QLabel *OneLineLevelWindow::lblGenau() const { return ui_ ? ui_->lblGenau : nullptr; }
QLabel *OneLineLevelWindow::lblZeit() const { return ui_ ? ui_->lblZeit : nullptr; }
QWidget *OneLineLevelWindow::frmVorlage() const { return ui_ ? ui_->frmVorlage : nullptr; }

void OneLineLevelWindow::buildControls(QWidget &form)
{
    // Key preview: the form takes every key, whatever control was clicked.
    form.setFocusPolicy(Qt::StrongFocus);
    form.setAttribute(Qt::WA_InputMethodEnabled, false);
    ui_.build(form, *this);
}

void OneLineLevelWindow::eigeneEinrichtung()
{
    keys_.reset();
    shownPosition_ = 0;
    form()->setFocus();
    // `Nullen` and the set-up of the first pass.
    apply(ui_->level.open());
}

LevelAccountSteps *OneLineLevelWindow::accountSteps()
{
    return ui_ ? &ui_->level.account() : nullptr;
}

LevelEvents OneLineLevelWindow::nachreichen()
{
    return ui_ ? ui_->level.nachreichen() : LevelEvents{};
}

void OneLineLevelWindow::zeigeNachgereicht(const LevelEvents &events)
{
    if (ui_)
        apply(events);
}

void OneLineLevelWindow::formUnload()
{
    letzterSpeicherversuch();
    ui_.drop();
    LevelWindow::formUnload();
}

bool OneLineLevelWindow::formEvent(QEvent *event)
{
    // Tab arrives here too, before Qt would move the focus with it.
    if (keys_.handle(event))
        return true;
    return LevelWindow::formEvent(event);
}

// ---- Keys ---------------------------------------------------------------------
// The model holds every key that comes during the strict mode's pause.

void OneLineLevelWindow::keyDown(int vk, Qt::KeyboardModifiers)
{
    if (ui_)
        apply(ui_->level.keyDown(vk));
}

void OneLineLevelWindow::keyPress(int code)
{
    if (!ui_ || code < 0 || code > 255)
        return;
    apply(ui_->level.keyPress(cp1252::fromByte(static_cast<unsigned char>(code))));
}

void OneLineLevelWindow::keyUp(int vk)
{
    if (ui_)
        apply(ui_->level.keyUp(vk));
}

// ---- What the model reports -----------------------------------------------------

bool OneLineLevelWindow::apply(const LevelEvents &events)
{
    if (!LevelWindow::apply(events, ui_->level.account()))
        return false;
    const bool cursorMoved = ui_->level.position() != shownPosition_ ||
                             std::any_of(events.begin(), events.end(), [](const LevelEvent &e) {
                                 return e.kind == LevelEvent::Kind::PassSetUp;
                             });
    showState();
    scheduleTimers(cursorMoved);
    return true;
}

void OneLineLevelWindow::onEvent(const LevelEvent &event)
{
    switch (event.kind) {
    case LevelEvent::Kind::Flash:
        // Every typed character that has a key clicks with its flash,
        // judged or not.
        if (ui_->keyboard->tastenLeuchten(event.character).click)
            KlangSpielen(KeyFlash::kKlickDatei);
        break;
    case LevelEvent::Kind::KeyDown:
        // The special keys flash without a click.
        ui_->keyboard->keyDown(event.cell);
        break;
    case LevelEvent::Kind::KeyUp:
        ui_->keyboard->keyUp();
        break;
    case LevelEvent::Kind::PassSetUp:
        passSetUp();
        break;
    default:
        break;
    }
}

void OneLineLevelWindow::passSetUp()
{
    const OneLineLevel &level = ui_->level;
    ui_->keyboard->flash().startaufstellung();
    ui_->lblLektion->setText(level.lessonText());
    ui_->lblGenau->setText(accuracyText(level.accuracy()));
    ui_->frmVorlage->setVisible(level.booklet());
    // The guidance goes on beneath the panel unseen; the keyboard's case
    // reaches a little above the keys and would show over the panel's edge.
    ui_->keyboard->setVisible(!level.booklet());
    ui_->timer1->stop();
}

void OneLineLevelWindow::halt()
{
    ui_->timer1->stop();
    ui_->timer2->stop();
    ui_->pauseTimer->stop();
}

void OneLineLevelWindow::showCounters()
{
    showState();
}

void OneLineLevelWindow::showJudged()
{
    showState();
}

// ---- Painting -------------------------------------------------------------------

void OneLineLevelWindow::showState()
{
    const OneLineLevel &level = ui_->level;
    if (level.opening()) {
        // No count and no key before the child's place has been read.
        ui_->lblFehler->clear();
        ui_->lblDurchgang->clear();
        ui_->lblErfolg->clear();
        ui_->rows->showModel();
        return;
    }
    ui_->lblFehler->setText(QString::number(level.errors()));
    ui_->lblDurchgang->setText(QString::number(level.passNumber()));
    ui_->lblErfolg->setText(level.successText());
    const int position = level.position();
    GuidanceCell cell;
    if (position == OneLineLevel::kCellCount && level.endMarkerShown())
        cell = {QString(kMarkSymbol), CellKind::Mark};
    else
        cell = {level.templateText(position), CellKind::Text};
    ui_->keyboard->fingerLeuchten(position, level.lineLength(), cell);
    ui_->rows->showModel();
    showTimeBar();
}

void OneLineLevelWindow::showTimeBar()
{
    QLabel &lblZeit = *ui_->lblZeit;
    const TimeBar bar = ui_->level.timeBar();
    const int width = int(std::lround(bar.width));
    if (!bar.shown || width <= 0) {
        lblZeit.hide();
        lblZeit.setText(QString());
        return;
    }
    QPalette palette = lblZeit.palette();
    palette.setColor(QPalette::Window, bar.green ? kBarGreen : kBarRed);
    lblZeit.setPalette(palette);
    lblZeit.setText(bar.text);
    lblZeit.resize(width, lblZeit.height());
    lblZeit.show();
}

void OneLineLevelWindow::scheduleTimers(bool cursorMoved)
{
    const OneLineLevel &level = ui_->level;
    const bool running =
        level.setup().timeOption && level.clockRunning() && !level.paused() && !level.timeUp();
    if (running && !ui_->timer1->isActive())
        ui_->timer1->start();
    else if (!running)
        ui_->timer1->stop();
    // The blink starts afresh, dark, wherever the cursor lands: the ticks
    // then meet the model's blink phases.
    if (cursorMoved || !ui_->timer2->isActive()) {
        shownPosition_ = level.position();
        ui_->timer2->start();
    }
    if (const auto left = level.msUntilPauseEnds())
        ui_->pauseTimer->start(int(qMin<qint64>(*left, OneLineLevel::kPauseMs + 1)));
    else
        ui_->pauseTimer->stop();
}

void OneLineLevelWindow::zeitbalkenTakt()
{
    if (!ui_)
        return;
    showTimeBar();
    // Once the bar is full it stays so, with its last colour, until the pass ends.
    if (ui_->level.timeUp() || !ui_->level.clockRunning())
        ui_->timer1->stop();
}

void OneLineLevelWindow::cursorTakt()
{
    if (ui_)
        ui_->rows->showModel();
}

void OneLineLevelWindow::pausenTakt()
{
    // The end of the pause lets the held keys through, against the new pass.
    if (ui_ && ui_->level.paused())
        apply(ui_->level.tick());
}

bool OneLineLevelWindow::zeitbalkenLaeuft() const
{
    return ui_ && ui_->timer1->isActive();
}

void registerOneLineLevelWindow(WindowRegistry &registry)
{
    registry.registerWindow(OneLineLevelWindow::Name,
                            [] { return std::make_unique<OneLineLevelWindow>(); });
}

} // namespace tpx
