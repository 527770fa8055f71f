#pragma once

#include "course/flowingtextlevel.h"
#include "platform/clock.h"
#include "platform/keyinput.h"
#include "records/kinderkonto.h"
#include "forms/exerciseframewindow.h"

#include <QString>
#include <QTimer>
#include <memory>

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
class FlowingTextLevelWindow final : public Uebungsrahmen, private KeyReceiver {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FlowingTextLevelWindow)

  public:
    static inline const QString Name = QStringLiteral("Tastatur2");
    static inline const QString Kurs = QStringLiteral("Tastatur0");
    // Window timers as the rules give them.
    static constexpr int TickMs = int(FlowingTextLevel::kTickMs);
    static constexpr int BlinkMs = int(FlowingTextLevel::kBlinkMs);

    explicit FlowingTextLevelWindow(const Clock &clock = systemClock());
    ~FlowingTextLevelWindow() override;

    // The level's rules; valid while the window is loaded.
    const FlowingTextLevel *level() const { return level_.get(); }

    // The window's own controls while it is loaded, else nullptr.
    TextDisplayWidget *picture1() const { return picture1_; }
    KeyboardWidget *keyboard() const { return keyboard_; }
    QLabel *lblLektion() const { return lblLektion_; }
    QLabel *lblDurchgang() const { return lblDurchgang_; }
    QLabel *lblFehler() const { return lblFehler_; }
    QLabel *lblGenau() const { return lblGenau_; }
    QLabel *imgUhr() const { return imgUhr_; }
    QLabel *lblZeit() const { return lblZeit_; }
    PictureButtonWidget *cmdNeu() const { return cmdNeu_; }
    bool tickRunning() const { return timer1_.isActive(); }
    bool blinkRunning() const { return timer2_.isActive(); }

    // The timers' handlers, for tests that drive the clock by hand.
    void timer1Tick();
    void timer2Tick();

  protected:
    void buildControls(QWidget &form) override;
    void eigeneEinrichtung() override;
    void formActivate() override;
    void formUnload() override;

  private:
    void keyDown(int vk, Qt::KeyboardModifiers modifiers) override;
    void keyPress(int code) override;
    void keyUp(int vk) override;

    void cmdNeuClick();
    // Acts on the model's events in order; false when the window was left.
    bool apply(const LevelEvents &events);
    void showPass();
    void paintCells(int from, int to);
    void showCursor();
    void showCounters();
    void showCountdown();
    void syncTimers();
    bool updateAccuracy(int cell, int errors);
    void advance();
    void leaveWithMessage(const QString &message);
    void backToCourse();

    const Clock &clock_;
    Kinderkonto konto_{QString()};
    std::unique_ptr<FlowingTextLevel> level_;
    int paintedPosition_ = 1;
    QTimer timer1_;
    QTimer timer2_;

    TextDisplayWidget *picture1_ = nullptr;
    KeyboardWidget *keyboard_ = nullptr;
    QLabel *lblLektion_ = nullptr;
    QLabel *lblDurchgang_ = nullptr;
    QLabel *lblFehler_ = nullptr;
    QLabel *lblGenau_ = nullptr;
    QLabel *imgUhr_ = nullptr;
    QLabel *lblZeit_ = nullptr;
    PictureButtonWidget *cmdNeu_ = nullptr;
};

// Makes "Tastatur2" known to the registry; clock is what the window's rules
// read the time from.
void registerFlowingTextLevelWindow(WindowRegistry &registry, const Clock &clock = systemClock());

} // namespace tpx
