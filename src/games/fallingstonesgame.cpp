#include "games/fallingstonesgame.h"

#include "forms/sounds.h"
#include "games/gameletters.h"

#include <algorithm>

namespace tpx {

FallingStonesGame::FallingStonesGame(const Clock &clock, Random &random, GameFiles files)
    : clock_(clock), random_(random), core_(clock, std::move(files)),
      board_(random, [this] {
          // START only runs with a text the rule can draw from.
          return twoLetters(core_.setup().levelText, random_)
              .value_or(std::pair{QChar(), QChar()});
      })
{
}

GameEvents FallingStonesGame::load()
{
    core_.loaded();
    return startaufstellung();
}

GameEvents FallingStonesGame::startaufstellung()
{
    // A restart drops what a pause held: the game it was typed for is gone.
    core_.endBlink();
    core_.dropHeld();
    return setUpNow();
}

GameEvents FallingStonesGame::setUpNow()
{
    GameEvents events;
    core_.setUp(events);
    timer1_.stop();
    phase_ = Phase::Waiting;
    // The board's set-up draws the first piece after the high score is read.
    board_.startaufstellung();
    timer1_.setInterval(board_.fallzeit(), clock_.msecs());
    return events;
}

GameEvents FallingStonesGame::start()
{
    if (phase_ != Phase::Waiting || !core_.canStart())
        return {};
    core_.storeUnstored();
    board_.start();
    timer1_.start(clock_.msecs());
    phase_ = Phase::Running;
    return {GameEvent::sound(sounds::Knopf)};
}

GameEvents FallingStonesGame::keyPress(QChar character)
{
    // While START is shown it has the focus: the keys are the button's. Keys
    // typed during the blink would meet that waiting game and so do nothing;
    // a Space among them must not start the next game unasked.
    if (phase_ != Phase::Running)
        return {};
    if (board_.keyPress(character))
        return {GameEvent::sound(sounds::Knopf)};
    return {};
}

GameEvents FallingStonesGame::keyRelease()
{
    board_.keyRelease();
    return {};
}

GameEvents FallingStonesGame::tick()
{
    GameEvents events;
    runTick(clock_.msecs(), events);
    return events;
}

void FallingStonesGame::runTick(qint64 due, GameEvents &events)
{
    if (phase_ != Phase::Running)
        return;
    switch (board_.tick()) {
    case FallingStones::Tick::Fell:
        break;
    case FallingStones::Tick::Landed:
        // `Nyfig` hands the shortened interval to the timer, which counts
        // afresh from this tick.
        timer1_.setInterval(board_.fallzeit(), due);
        break;
    case FallingStones::Tick::GameOver:
        timer1_.stop();
        if (core_.gameOver(board_.punktestand(), events)) {
            phase_ = Phase::Blink;
            return;
        }
        const GameEvents setUp = setUpNow();
        events.insert(events.end(), setUp.begin(), setUp.end());
        break;
    }
}

GameEvents FallingStonesGame::advance()
{
    GameEvents events;
    const qint64 now = clock_.msecs();
    switch (phase_) {
    case Phase::Running:
        while (phase_ == Phase::Running && timer1_.running()) {
            // A tick runs for the moment it fell due, or for the oldest
            // moment the schedule still catches up after a stall.
            const qint64 due = std::max(timer1_.nextDue(), now - TickSchedule::kCatchUpMs);
            if (!timer1_.takeDue(now))
                break;
            runTick(due, events);
        }
        break;
    case Phase::Blink:
        if (core_.blinkOver()) {
            core_.endBlink();
            events = setUpNow();
        }
        break;
    case Phase::Waiting:
        break;
    }
    return events;
}

} // namespace tpx
