#include "course/flowingtextlevelwindow.h"

#include "forms/exercises.h"

#include "keyboard/keyboardwidget.h"
#include "course/levelrecords.h"
#include "keyboard/textdisplaywidget.h"
#include "platform/codepage1252.h"
#include "platform/klangspielen.h"
#include "forms/fonts.h"
#include "records/kinderkonto.h"
#include "forms/messagedialog.h"
#include "forms/picturebuttonwidget.h"
#include "records/sharedstate.h"
#include "forms/windowregistry.h"
#include "forms/windowswitch.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <algorithm>

namespace tpx {
namespace {

// ---- Painting -------------------------------------------------------------

QRgb cellRgb(FlowingCellColour colour)
{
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
    p.drawArc(ring, 100 * 16, 280 * 16);
    // The arrow head at the arc's end, pointing on round the circle.
    const double end = qDegreesToRadians(100.0);
    const QPointF tip(24 + 12 * std::cos(end), 24 - 12 * std::sin(end));
    QPainterPath head;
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

FlowingTextLevelWindow::FlowingTextLevelWindow(const Clock &clock)
    : Uebungsrahmen(Name, kurs().titel, DritterKnopf::ZurueckZumKurs),
      clock_(clock)
{
    timer1_.setInterval(TickMs);
    timer2_.setInterval(BlinkMs);
    timer1_.setTimerType(Qt::PreciseTimer);
    connect(&timer1_, &QTimer::timeout, this, &FlowingTextLevelWindow::timer1Tick);
    connect(&timer2_, &QTimer::timeout, this, &FlowingTextLevelWindow::timer2Tick);
}

FlowingTextLevelWindow::~FlowingTextLevelWindow() = default;

void FlowingTextLevelWindow::buildControls(QWidget &form)
{
    // Created first, so that the text area, the clock and the new-try button lie above it.
    keyboard_ = new KeyboardWidget(GuidanceForm::FlowingText, clock_, &form);
    keyboard_->setObjectName(QStringLiteral("Tastatur"));

    auto *rahmen = new QLabel(&form);
    rahmen->setObjectName(QStringLiteral("lblFärbung"));
    rahmen->setGeometry(42, 411, 726, 110);
    rahmen->setAutoFillBackground(true);
    QPalette black = rahmen->palette();
    black.setColor(QPalette::Window, Qt::black);
    rahmen->setPalette(black);

    picture1_ = new TextDisplayWidget(&form);
    picture1_->setObjectName(QStringLiteral("Picture1"));
    picture1_->setGeometry(44, 413, 722, 106);
    picture1_->setKeyReceiver(this);

    const QColor lessonRed(204, 102, 102);
    const QColor grey(128, 128, 128);
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    lblLektion_ =
        label(form, "LblLektion", QRect(7, 0, 470, 26), courierNew(14.25, true), lessonRed, left);

    // The values stand centred under their captions.
    const QFont caption = courierNew(9.75);
    const QFont value = courierNew(9.75, true);
    auto captionAndValue = [&](const char *captionName, const QString &text, int x,
                               const char *valueName) {
        QLabel *c = label(form, captionName, QRect(x, 0, 0, 15), caption, grey, left, text);
        c->adjustSize();
        const int width = qMax(c->width(), 80);
        const int centre = x + c->width() / 2;
        return label(form, valueName, QRect(centre - width / 2, 14, width, 16), value, Qt::black,
                     Qt::AlignCenter);
    };
    lblDurchgang_ = captionAndValue("Label1_1", QStringLiteral("Durchgang"), 486, "lblDurchgang");
    lblFehler_ = captionAndValue("Label1_0", QStringLiteral("Fehler"), 592, "lblFehler");
    lblGenau_ = captionAndValue("Label1_2", QStringLiteral("Tipp-Genauigkeit"), 671, "lblGenau");

    imgUhr_ = new QLabel(&form);
    imgUhr_->setObjectName(QStringLiteral("imgUhr"));
    imgUhr_->setGeometry(378, 294, 48, 48);
    imgUhr_->setPixmap(clockPicture());
    imgUhr_->setAttribute(Qt::WA_TranslucentBackground);
    imgUhr_->hide();
    lblZeit_ = label(form, "lblZeit", QRect(378, 308, 47, 22), value, Qt::black, Qt::AlignCenter);
    lblZeit_->hide();

    cmdNeu_ = new PictureButtonWidget(&form);
    cmdNeu_->setObjectName(QStringLiteral("cmdNeu"));
    cmdNeu_->setPixmap(newTryPicture());
    cmdNeu_->setToolTip(QStringLiteral("Neuer Versuch"));
    cmdNeu_->setGeometry(378, 294, 48, 48);
    cmdNeu_->hide();
    connect(cmdNeu_, &PictureButtonWidget::clicked, this, &FlowingTextLevelWindow::cmdNeuClick);

    // The strip is first in the tab order and keeps the focus while the child types.
    form.setFocusProxy(picture1_);
}

void FlowingTextLevelWindow::eigeneEinrichtung()
{
    // Found once here; every key and the advance write through it.
    konto_ = Kinderkonto::imLauf();
    level_ = std::make_unique<FlowingTextLevel>(clock_,
                                                [this] { return stufenEinrichtung(konto_); });
    if (!apply(level_->open()))
        return;
    syncTimers();
}

void FlowingTextLevelWindow::formActivate()
{
    if (picture1_)
        picture1_->setFocus(Qt::ActiveWindowFocusReason);
}

void FlowingTextLevelWindow::formUnload()
{
    timer1_.stop();
    timer2_.stop();
    picture1_ = nullptr;
    keyboard_ = nullptr;
    lblLektion_ = nullptr;
    lblDurchgang_ = nullptr;
    lblFehler_ = nullptr;
    lblGenau_ = nullptr;
    imgUhr_ = nullptr;
    lblZeit_ = nullptr;
    cmdNeu_ = nullptr;
    level_.reset();
    Uebungsrahmen::formUnload();
}

void FlowingTextLevelWindow::keyDown(int vk, Qt::KeyboardModifiers)
{
    // The special keys flash by their key-down, also after the time ran out.
    if (keyboard_)
        keyboard_->keyDown(vk);
}

void FlowingTextLevelWindow::keyUp(int)
{
    if (keyboard_)
        keyboard_->keyUp();
}

void FlowingTextLevelWindow::keyPress(int code)
{
    if (!level_)
        return;
    if (!apply(level_->keyPress(cp1252::fromByte(static_cast<unsigned char>(code)))))
        return;
    const int position = level_->position();
    paintCells(std::min(paintedPosition_, position), std::max(paintedPosition_, position));
    paintedPosition_ = position;
    showCursor();
    showCounters();
    showCountdown();
    syncTimers();
}

void FlowingTextLevelWindow::timer1Tick()
{
    if (!level_)
        return;
    if (!apply(level_->tick()))
        return;
    picture1_->setScrolledLines(level_->scrolledLines());
    if (level_->timeUp())
        paintCells(level_->position(), level_->position()); // the cursor stops blinking
    showCountdown();
    syncTimers();
}

void FlowingTextLevelWindow::timer2Tick()
{
    if (!level_ || !level_->setup().timeOption || level_->timeUp())
        return;
    paintCells(level_->position(), level_->position());
    showCountdown();
}

void FlowingTextLevelWindow::cmdNeuClick()
{
    if (!level_ || !apply(level_->newTry()))
        return;
    syncTimers();
}

bool FlowingTextLevelWindow::apply(const LevelEvents &events)
{
    for (const LevelEvent &event : events) {
        switch (event.kind) {
        case LevelEvent::Kind::Flash:
            keyboard_->tastenLeuchten(event.character);
            break;
        case LevelEvent::Kind::Sound:
            KlangSpielen(event.text);
            break;
        case LevelEvent::Kind::Accuracy:
            if (!updateAccuracy(event.cell, event.errors))
                return false;
            break;
        case LevelEvent::Kind::PassSetUp:
            showPass();
            break;
        case LevelEvent::Kind::TimeUp:
            showCountdown();
            break;
        case LevelEvent::Kind::LevelDone:
            advance();
            return false;
        case LevelEvent::Kind::SetupFailed:
            leaveWithMessage(event.text);
            return false;
        case LevelEvent::Kind::PassEnded:
        case LevelEvent::Kind::PauseStarted:
            break;
        }
    }
    return true;
}

void FlowingTextLevelWindow::showPass()
{
    // Lets the next key-down flash again.
    keyboard_->flash().startaufstellung();
    picture1_->resetKeys();
    picture1_->setTextLayout(level_->layout());
    paintCells(1, level_->layout().cellCount());
    paintedPosition_ = level_->position();
    lblLektion_->setText(level_->lessonText());
    lblGenau_->setText(accuracyText(level_->setup().accuracy));
    showCounters();
    showCountdown();
    showCursor();
}

void FlowingTextLevelWindow::paintCells(int from, int to)
{
    from = std::max(from, 1);
    to = std::min(to, level_->layout().cellCount());
    for (int i = from; i <= to; ++i)
        picture1_->setCellColor(i, QColor(cellRgb(level_->cellColour(i))));
}

void FlowingTextLevelWindow::showCursor()
{
    keyboard_->fingerLeuchten(guidanceCellAt(level_->layout(), level_->position()),
                              level_->errorOpen());
}

void FlowingTextLevelWindow::showCounters()
{
    lblFehler_->setText(QString::number(level_->errors()));
    lblDurchgang_->setText(level_->passText());
}

void FlowingTextLevelWindow::showCountdown()
{
    const Countdown countdown = level_->countdown();
    lblZeit_->setText(countdown.text);
    setTextColour(*lblZeit_, countdown.red ? QColor(255, 0, 0) : QColor(0, 0, 0));
    // The new-try button takes the clock's place; the clock goes, so that
    // none of it shows round the button's edge.
    imgUhr_->setVisible(countdown.shown && !countdown.newTry);
    lblZeit_->setVisible(countdown.shown && !countdown.newTry && countdown.figureVisible);
    cmdNeu_->setVisible(countdown.newTry);
}

void FlowingTextLevelWindow::syncTimers()
{
    const bool running = level_ && level_->isOpen();
    const bool counting = running && level_->clockRunning() && !level_->timeUp();
    const bool blinking = running && level_->setup().timeOption && !level_->timeUp();
    if (counting != timer1_.isActive())
        counting ? timer1_.start() : timer1_.stop();
    if (blinking != timer2_.isActive())
        blinking ? timer2_.start() : timer2_.stop();
}

bool FlowingTextLevelWindow::updateAccuracy(int cell, int errors)
{
    const Genauigkeit updated =
        GenauigkeitAktualisieren(konto_, level_->setup().lesson(), cell, errors);
    if (!updated.ok()) {
        leaveWithMessage(updated.fehler);
        return false;
    }
    lblGenau_->setText(updated.anzeige);
    return true;
}

void FlowingTextLevelWindow::advance()
{
    // The counters as they stand at the end ("4 / 3"), then the advance.
    showCounters();
    const LevelSetup &setup = level_->setup();
    const Weiterschaltung stored = StufeWeiterschalten(konto_, setup.place, setup.levelCount);
    lblLektion_->setText(QStringLiteral("Lektion %1").arg(stored.neu.lessonNumber()));
    if (!stored.ok())
        meldungZeigen(form(), Meldungssymbol::Kritisch, QStringLiteral("Tippomatix"), stored.fehler);
    backToCourse();
}

void FlowingTextLevelWindow::leaveWithMessage(const QString &message)
{
    timer1_.stop();
    timer2_.stop();
    meldungZeigen(form(), Meldungssymbol::Kritisch, QStringLiteral("Tippomatix"), message);
    backToCourse();
}

void FlowingTextLevelWindow::backToCourse()
{
    timer1_.stop();
    timer2_.stop();
    // A message box runs its own event loop, in which the window may have
    // been left already.
    if (isLoaded())
        Fensterwechsel(*this, Kurs);
}

void registerFlowingTextLevelWindow(WindowRegistry &registry, const Clock &clock)
{
    registry.registerWindow(FlowingTextLevelWindow::Name,
                            [&clock] { return std::make_unique<FlowingTextLevelWindow>(clock); });
}

} // namespace tpx
