#pragma once

#include "games/fallingstones.h"
#include "games/gamecore.h"
#include "games/tickschedule.h"
#include "platform/clock.h"
#include "platform/random.h"

#include <QChar>

namespace tpx {

// `Tetris`, the falling-stones game, around its board: the set-up with the
// child's lesson, level text and high score (account record 38), START, the
// fall timer kept on the clock, and the end of a game with the high score.
// The blink of a beaten high score is a pause: no tick runs and no key acts;
// the next set-up follows when it is over.
class FallingStonesGame final {
  public:
    enum class Phase {
        Waiting, // START shown, the timer stopped
        Running, // the pieces fall
        Blink,   // a beaten high score blinks before the next set-up
    };

    FallingStonesGame(const Clock &clock, Random &random, GameFiles files);

    // Form_Load's set-up; a game that can't start says so once per load.
    GameEvents load();
    // The window goes (see GameCore::leave).
    void leave() { core_.leave(); }
    // `Startaufstellung`, also the restart: a running game stops, nothing is stored.
    GameEvents startaufstellung();
    // START (`cmdNeuesSpiel_Click`).
    GameEvents start();
    // `Form_KeyPress` and `Form_KeyUp` of the running game.
    GameEvents keyPress(QChar character);
    GameEvents keyRelease();
    // `Timer1_Timer`: one gravity step, which may land a piece or end the game.
    GameEvents tick();
    // Runs the fall ticks that are due on the clock, or ends a blink.
    GameEvents advance();

    Phase phase() const { return phase_; }
    bool startShown() const { return phase_ == Phase::Waiting; }
    bool canStart() const { return core_.canStart(); }
    const GameCore &core() const { return core_; }
    const FallingStones &board() const { return board_; }
    // The cells whose colour changed since the last call (FallingStones).
    std::bitset<FallingStones::kTrackedCells> takeChangedCells()
    {
        return board_.takeChangedCells();
    }
    // The interval the fall timer runs at now.
    qint64 fallIntervalMs() const { return timer1_.interval(); }

  private:
    GameEvents setUpNow();
    void runTick(qint64 due, GameEvents &events);

    const Clock &clock_;
    Random &random_;
    GameCore core_;
    FallingStones board_;
    TickSchedule timer1_{FallingStones::kStartFallzeitMs};
    Phase phase_ = Phase::Waiting;
};

} // namespace tpx
