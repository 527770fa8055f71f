#pragma once

#include "games/gamecore.h"
#include "games/tickschedule.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "records/satzwert.h"

#include <QChar>
#include <array>
#include <optional>

namespace tpx {

// The rules of `Fließband`, the conveyor-belt game, without a timer: a group
// of five stones, each with a letter of the level text, runs along the belt
// from the right end to the left; the child types the letters from left to
// right. A finished group scores a bonus that grows with its distance from
// the end, speeds the belt up, runs back to the right and makes room for a
// new group; a wrong key costs a point and pushes the group one stone to the
// left. The game ends when the first stone reaches the left end.
//
// The belt and the wheels tick on the clock (advance() runs what is due);
// tick() and wheelTick() are their timers' handlers. The click of a right
// letter, the run-back of a finished group and the blink of a beaten high
// score are pauses: the belt stands and keys wait until the pause is over.
class ConveyorBelt final {
  public:
    static constexpr int kStones = 5;
    static constexpr int kStoneTop = 274;
    static constexpr int kStoneWidth = 38;
    // The two ends of the belt: `Picture1(0)` on the right, where groups
    // start, and `Picture1(1)` on the left, where a group ends the game.
    static constexpr int kRightEndLeft = 733;
    static constexpr int kLeftEndLeft = 13;
    static constexpr int kLeftEndWidth = 57;
    static constexpr int kEndLine = kLeftEndLeft + kLeftEndWidth;

    static constexpr qint64 kStartIntervalMs = 200;
    static constexpr qint64 kWheelIntervalMs = 200;
    static constexpr qint64 kIntervalStepMs = 10;
    static constexpr double kStepGrowth = 0.1;
    static constexpr int kWheelFrames = 3;
    // The run-back moves the group 5 px per pass; the original ran its passes
    // as fast as it could repaint, about this often.
    static constexpr int kSlideOutPx = 5;
    static constexpr qint64 kSlideOutPassMs = 2;

    enum class Phase {
        Waiting,  // START shown, the belt stands
        Running,  // a group on the belt
        Click,    // a right letter: its click plays to the end (clickEnded())
        SlideOut, // a finished group runs back to the right end
        Blink,    // a beaten high score blinks before the next set-up
    };

    struct Stone {
        float left = 0; // a Single, as the belt moves it by fractions
        QChar letter;
        bool typed = false;
        bool visible = false;
    };

    ConveyorBelt(const Clock &clock, Random &random, GameFiles files);

    // The bonus of a finished group: ⌊(score + left of stone 1 − 13) / 100⌋,
    // in the original's arithmetic (a Single with an Integer or Single score).
    static Satzwert bonus(const Satzwert &score, float leftOfStone1);

    // Form_Load's set-up; a game that can't start says so once per load.
    GameEvents load();
    // The window goes (see GameCore::leave).
    void leave() { core_.leave(); }
    // `Startaufstellung`, also the restart: a running game stops, nothing is stored.
    GameEvents startaufstellung();
    // START (`cmdNeuesSpiel_Click`).
    GameEvents start();
    // `Form_KeyPress`.
    GameEvents keyPress(QChar character);
    // The click of a right letter has ended.
    GameEvents clickEnded();
    // `Timer1_Timer`, the belt.
    GameEvents tick();
    // `Timer2_Timer`, the wheels.
    void wheelTick();
    // Runs what is due on the clock: belt and wheel ticks, run-back passes,
    // the end of a blink.
    GameEvents advance();

    Phase phase() const { return phase_; }
    bool startShown() const { return phase_ == Phase::Waiting; }
    bool canStart() const { return core_.canStart(); }
    const GameCore &core() const { return core_; }
    const std::array<Stone, kStones> &stones() const { return stones_; }
    // 1 to 5: the stone whose letter is due.
    int currentStone() const { return current_; }
    const Satzwert &score() const { return score_; }
    qint64 beltIntervalMs() const { return belt_.interval(); }
    double step() const { return step_; }
    int wheelFrame() const { return wheelFrame_; }
    int groupsFinished() const { return groups_; }

  private:
    GameEvents setUpNow();
    void neueTasten();
    void rightLetter(GameEvents &events);
    void wrongLetter(GameEvents &events);
    void groupFinished(GameEvents &events);
    void slideOut(GameEvents &events);
    void gameOver(GameEvents &events);
    void pause(Phase phase);
    void resume(GameEvents &events);
    void handleHeld(GameEvents &events);
    bool paused() const;

    const Clock &clock_;
    Random &random_;
    GameCore core_;
    Phase phase_ = Phase::Waiting;
    std::array<Stone, kStones> stones_{};
    int current_ = 1;
    Satzwert score_ = Satzwert::fromInteger(0);
    double step_ = 1;
    int wheelFrame_ = 0;
    int groups_ = 0;
    TickSchedule belt_{kStartIntervalMs};
    TickSchedule wheel_{kWheelIntervalMs};
    qint64 pauseStart_ = 0;
    qint64 slideStart_ = 0;
    qint64 slidePasses_ = 0;
};

} // namespace tpx
