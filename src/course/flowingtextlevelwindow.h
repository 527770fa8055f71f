#pragma once

#include "course/flowingtextlevel.h"
#include "platform/clock.h"
#include "platform/keyinput.h"
#include "course/levelwindow.h"
#include "forms/loadedparts.h"

#include <QString>

class QLabel;

namespace tpx {

class KeyboardWidget;
class PictureButtonWidget;
class TextDisplayWidget;
class WindowRegistry;

// Tastatur2, the flowing-text level window: the level text laid out in a
// strip of three visible lines that scrolls with the cursor, the on-screen
// keyboard with its guidance and flash, the pass and error counters, the
// running accuracy and, with the account's time option, a countdown per pass
// with a new-try button when it runs out. The rules live in FlowingTextLevel;
// the window hands it the keys and timer ticks, acts on the events it
// returns (sounds, accuracy, advance) and paints its state.
class FlowingTextLevelWindow final : public LevelWindow, private KeyReceiver {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FlowingTextLevelWindow)

  public:
    static inline const QString Name = QStringLiteral("Tastatur2");
    // Window timers as the rules give them.
    static constexpr int TickMs = int(FlowingTextLevel::kTickMs);
    static constexpr int BlinkMs = int(FlowingTextLevel::kBlinkMs);

    explicit FlowingTextLevelWindow(const Clock &clock = systemClock());
    ~FlowingTextLevelWindow() override;

    // The level's rules while the window is loaded, else nullptr.
    const FlowingTextLevel *level() const;

    // The window's own controls while it is loaded, else nullptr.
    TextDisplayWidget *picture1() const;
    KeyboardWidget *keyboard() const;
    QLabel *lblLektion() const override;
    QLabel *lblDurchgang() const;
    QLabel *lblFehler() const;
    QLabel *lblGenau() const override;
    QLabel *imgUhr() const;
    QLabel *lblZeit() const;
    PictureButtonWidget *cmdNeu() const;
    bool tickRunning() const;
    bool blinkRunning() const;

    // The timers' handlers, for tests that drive the clock by hand.
    void timer1Tick();
    void timer2Tick();

  protected:
    void buildControls(QWidget &form) override;
    void eigeneEinrichtung() override;
    void formActivate() override;
    void formUnload() override;
    LevelAccountSteps *accountSteps() override;
    LevelEvents nachreichen() override;
    void zeigeNachgereicht(const LevelEvents &events) override;

    void onEvent(const LevelEvent &event) override;
    void halt() override;
    void showCounters() override;
    void showJudged() override;

  private:
    struct Controls;

    void keyDown(int vk, Qt::KeyboardModifiers modifiers) override;
    void keyPress(int code) override;
    void keyUp(int vk) override;

    void cmdNeuClick();
    // Acts on the model's events in order; false when the window was left.
    bool apply(const LevelEvents &events);
    void showPass();
    void paintCells(int from, int to);
    void showCursor();
    void showCountdown();
    void syncTimers();

    const Clock &clock_;
    int paintedPosition_ = 1;
    LoadedParts<Controls> ui_;
};

// Makes "Tastatur2" known to the registry; clock is what the window's rules
// read the time from.
void registerFlowingTextLevelWindow(WindowRegistry &registry, const Clock &clock = systemClock());

} // namespace tpx
