#include "games/gamewindow.h"

#include "forms/fonts.h"
#include "forms/messagedialog.h"
#include "platform/codepage1252.h"
#include "platform/klangspielen.h"
#include "records/backgroundread.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace tpx {
namespace {

const QColor StartBack(0xEC, 0xCF, 0xC8);
const QColor LessonGrey(128, 128, 128);

QLabel *transparentLabel(QWidget &form, const QString &objectName, const QFont &font)
{
    auto *label = new QLabel(&form);
    label->setObjectName(objectName);
    label->setFont(font);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

} // namespace

GameWindow::GameWindow(const GameKind &kind, DritterKnopf dritterKnopf, const QString &hintergrund,
                       const Clock &clock)
    : Uebungsrahmen(kind.fenster(), kind.titel(), dritterKnopf, hintergrund), clock_(clock),
      keys_(*this)
{
}

GameWindow::~GameWindow() = default;

struct GameWindow::Common {
    QPushButton *cmdNeuesSpiel = nullptr;
    QLabel *lblHigh = nullptr;
    QLabel *lblLektion = nullptr;
    QTimer *bildTimer = nullptr;
    QTimer *ausfallTimer = nullptr;
    QTimer *leseTimer = nullptr;
};

QPushButton *GameWindow::cmdNeuesSpiel() const
{
    return common_ ? common_->cmdNeuesSpiel : nullptr;
}

QLabel *GameWindow::lblHigh() const
{
    return common_ ? common_->lblHigh : nullptr;
}

QLabel *GameWindow::lblLektion() const
{
    return common_ ? common_->lblLektion : nullptr;
}

void GameWindow::buildControls(QWidget &form)
{
    common_.build();
    common_->ausfallTimer = formTimer(form, kAusfallTaktMs, this, &GameWindow::ausfallTakt);
    common_->leseTimer = formTimer(form, kLesenAbholenMs, this, &GameWindow::leseTakt);
    buildGame(form);
}

QPushButton *GameWindow::buildStartButton(QWidget &form, const QRect &geometry)
{
    // Key preview: the window takes every key, and Space presses START only
    // through keyPress(), as a button that has the focus would.
    form.setFocusPolicy(Qt::StrongFocus);
    form.setAttribute(Qt::WA_InputMethodEnabled, false);

    auto *button = new QPushButton(QStringLiteral("START"), &form);
    button->setObjectName(QStringLiteral("cmdNeuesSpiel"));
    button->setGeometry(geometry);
    button->setFont(courierNew(36, true));
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: black; "
                                         "border: 2px outset #b89c95; }"
                                         "QPushButton:pressed { border-style: inset; }"
                                         "QPushButton:disabled { color: #a08a85; }")
                              .arg(StartBack.name()));
    connect(button, &QPushButton::clicked, this, [this] {
        if (isLoaded())
            apply(startGeklickt());
    });
    common_->cmdNeuesSpiel = button;
    common_->bildTimer =
        formTimer(form, kScreenTickMs, this, &GameWindow::bildTakt, Qt::PreciseTimer);
    return button;
}

QLabel *GameWindow::buildScoreLabel(QWidget &form, const QString &objectName, const QPoint &topLeft)
{
    QLabel *label = transparentLabel(form, objectName, courierNew(36, true));
    label->setAlignment(Qt::AlignCenter);
    label->move(topLeft);
    return label;
}

QLabel *GameWindow::buildHighScoreLabel(QWidget &form, const QPoint &topLeft)
{
    common_->lblHigh = buildScoreLabel(form, QStringLiteral("lblHigh"), topLeft);
    return common_->lblHigh;
}

QLabel *GameWindow::buildLessonLabel(QWidget &form, const QPoint &topLeft)
{
    common_->lblLektion = transparentLabel(form, QStringLiteral("LblLektion"), courierNew(9.75));
    common_->lblLektion->move(topLeft);
    setTextColour(*common_->lblLektion, LessonGrey);
    return common_->lblLektion;
}

void GameWindow::formUnload()
{
    leaveGame();
    common_.drop();
    keys_.reset();
    Uebungsrahmen::formUnload();
}

bool GameWindow::formEvent(QEvent *event)
{
    if (keys_.handle(event))
        return true;
    return Uebungsrahmen::formEvent(event);
}

GameEvents GameWindow::keyReleased(int)
{
    return {};
}

void GameWindow::keyDown(int, Qt::KeyboardModifiers) {}

void GameWindow::keyPress(int code)
{
    if (!isLoaded() || code < 0 || code > 255)
        return;
    const QChar character = cp1252::fromByte(static_cast<unsigned char>(code));
    apply(keyTyped(character));
    // The window sees the key first; then START, the one control that takes
    // the focus, is pressed by Space, unless the game's end is too fresh.
    if (isLoaded() && character == QLatin1Char(' ') && common_->cmdNeuesSpiel->isVisible() &&
        common_->cmdNeuesSpiel->isEnabled() && core().spacePressesStart(keys_.repeating()))
        common_->cmdNeuesSpiel->click();
}

void GameWindow::keyUp(int vk)
{
    if (isLoaded())
        apply(keyReleased(vk));
}

void GameWindow::bildTakt()
{
    if (isLoaded())
        apply(advance());
}

bool GameWindow::bildTaktLaeuft() const
{
    return common_ && common_->bildTimer->isActive();
}

void GameWindow::ausfallTakt()
{
    if (isLoaded() && !needsTime() && core().waitsForShare())
        startaufstellung();
}

bool GameWindow::ausfallTaktLaeuft() const
{
    return common_ && common_->ausfallTimer->isActive();
}

void GameWindow::leseTakt()
{
    if (!isLoaded())
        return;
    if (!core().reading()) {
        common_->leseTimer->stop();
        return;
    }
    // The set-up may bring a message box: it waits until ours is answered.
    if (core().readingDone()) {
        if (!meldungOffen())
            startaufstellung();
        return;
    }
    showState();
}

bool GameWindow::leseTaktLaeuft() const
{
    return common_ && common_->leseTimer->isActive();
}

void GameWindow::applyAtLoad(const GameEvents &events)
{
    GameEvents now;
    GameEvents boxes;
    for (const GameEvent &event : events) {
        if (event.kind == GameEvent::Kind::Message || event.kind == GameEvent::Kind::Outage)
            boxes.push_back(event);
        else
            now.push_back(event);
    }
    apply(now);
    if (!boxes.empty())
        nachDemZeichnen([this, boxes] { apply(boxes); });
}

void GameWindow::apply(const GameEvents &events)
{
    // An outage told in this round: the set-up after a game's end that met
    // it can't read the account either, and the same text once more would
    // say nothing new.
    QString toldNow;
    for (const GameEvent &event : events) {
        switch (event.kind) {
        case GameEvent::Kind::Sound:
            KlangSpielen(event.text);
            break;
        case GameEvent::Kind::ClickAndWait:
            // The model stands still meanwhile: the screen timer may fire
            // during the wait, but no tick runs.
            showState();
            KlangSpielenSynchron(event.text);
            if (!isLoaded())
                return;
            apply(clickEnded());
            return;
        case GameEvent::Kind::Message:
        case GameEvent::Kind::Outage:
            if (event.kind == GameEvent::Kind::Message && event.text == toldNow)
                break;
            showState();
            if (event.kind == GameEvent::Kind::Outage) {
                if (ausfallMelden(form(), event.text))
                    toldNow = event.text;
            } else {
                meldungZeigen(form(), Meldungssymbol::Kritisch, QString(), event.text);
            }
            // The message box may have let the window go already.
            if (!isLoaded())
                return;
            break;
        }
    }
    showState();
    // Started only when stopped: restarting it on every key would hold its
    // tick back for as long as the child types faster than it ticks.
    if (!needsTime())
        common_->bildTimer->stop();
    else if (!common_->bildTimer->isActive())
        common_->bildTimer->start();
    if (needsTime() || !core().waitsForShare())
        common_->ausfallTimer->stop();
    else if (!common_->ausfallTimer->isActive())
        common_->ausfallTimer->start();
    if (!core().reading())
        common_->leseTimer->stop();
    else if (!common_->leseTimer->isActive())
        common_->leseTimer->start();
}

void GameWindow::setTextColour(QLabel &label, const QColor &colour)
{
    QPalette palette = label.palette();
    if (palette.color(QPalette::WindowText) == colour)
        return;
    palette.setColor(QPalette::WindowText, colour);
    label.setPalette(palette);
}

void GameWindow::showText(QLabel &label, const QString &text)
{
    // Shown at every frame: only a change costs a new layout of the label.
    if (label.text() == text)
        return;
    label.setText(text);
    label.adjustSize();
}

void GameWindow::showCommonState()
{
    const GameCore &common = core();
    common_->cmdNeuesSpiel->setEnabled(common.canStart());
    showText(*common_->lblLektion, common.lessonText());
    showText(*common_->lblHigh, common.highScore().toText(QLocale(QLocale::German)));
    setTextColour(*common_->lblHigh, common.highScoreColour());
}

} // namespace tpx
