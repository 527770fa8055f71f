#include "games/conveyorbelt.h"

#include "forms/sounds.h"
#include "games/gameletters.h"

#include <cmath>

namespace tpx {
namespace {

// ⌊x / 100⌋ in the kind of x: a Single divided by a whole number stays a
// Single in the original's arithmetic, so the bonus of a Single term leaves
// the score a Single; anything wider is a Double.
Satzwert floorHundredth(const Satzwert &x)
{
    if (const std::optional<float> single = x.single())
        return Satzwert::fromSingle(std::floor(*single / 100.0F));
    return Satzwert::fromDouble(std::floor(x.number().value_or(0) / 100.0));
}

} // namespace

ConveyorBelt::ConveyorBelt(const Clock &clock, Random &random, GameFiles files)
    : clock_(clock), random_(random), core_(clock, std::move(files))
{
}

Satzwert ConveyorBelt::bonus(const Satzwert &score, float leftOfStone1)
{
    return floorHundredth(score + Satzwert::fromSingle(leftOfStone1) -
                          Satzwert::fromInteger(kLeftEndLeft));
}

GameEvents ConveyorBelt::load()
{
    core_.loaded();
    return startaufstellung();
}

GameEvents ConveyorBelt::startaufstellung()
{
    // A restart drops what a pause held: the game it was typed for is gone.
    core_.endBlink();
    core_.dropHeld();
    return setUpNow();
}

GameEvents ConveyorBelt::setUpNow()
{
    GameEvents events;
    core_.setUp(events);
    score_ = Satzwert::fromInteger(0);
    step_ = 1;
    groups_ = 0;
    belt_.stop();
    wheel_.stop();
    phase_ = Phase::Waiting;
    belt_.setInterval(kStartIntervalMs, clock_.msecs());
    for (Stone &stone : stones_)
        stone.visible = false;
    // The current stone and the wheel frame keep their values until START.
    return events;
}

GameEvents ConveyorBelt::start()
{
    if (phase_ != Phase::Waiting || !core_.canStart())
        return {};
    core_.storeUnstored();
    GameEvents events{GameEvent::sound(sounds::Knopf)};
    wheelFrame_ = 0;
    neueTasten();
    const qint64 now = clock_.msecs();
    belt_.start(now);
    wheel_.start(now);
    phase_ = Phase::Running;
    return events;
}

void ConveyorBelt::neueTasten()
{
    current_ = 1;
    // START only runs with a text the rule can draw from.
    const auto letters = fiveLetters(core_.setup().levelText, random_);
    for (int i = 0; i < kStones; ++i) {
        Stone &stone = stones_[std::size_t(i)];
        stone.typed = false;
        stone.visible = true;
        stone.letter = letters ? (*letters)[std::size_t(i)] : QChar();
    }
    // Edge to edge, stone 5 against the right end.
    stones_[kStones - 1].left = float(kRightEndLeft - kStoneWidth);
    for (int i = kStones - 2; i >= 0; --i)
        stones_[std::size_t(i)].left = stones_[std::size_t(i) + 1].left - float(kStoneWidth);
}

bool ConveyorBelt::paused() const
{
    return phase_ == Phase::Click || phase_ == Phase::SlideOut || phase_ == Phase::Blink;
}

void ConveyorBelt::pause(Phase phase)
{
    pauseStart_ = clock_.msecs();
    phase_ = phase;
}

void ConveyorBelt::resume(GameEvents &events)
{
    const qint64 paused = clock_.msecs() - pauseStart_;
    belt_.shift(paused);
    wheel_.shift(paused);
    phase_ = Phase::Running;
    handleHeld(events);
}

void ConveyorBelt::handleHeld(GameEvents &events)
{
    // A held right letter starts the next pause, which holds the rest again.
    for (const GameKey &key : core_.takeHeld()) {
        if (key.kind != GameKey::Kind::Press)
            continue;
        const GameEvents more = keyPress(key.character);
        events.insert(events.end(), more.begin(), more.end());
    }
}

GameEvents ConveyorBelt::keyPress(QChar character)
{
    if (paused()) {
        core_.hold({GameKey::Kind::Press, character});
        return {};
    }
    if (phase_ != Phase::Running)
        return {};
    GameEvents events;
    if (character == stones_[std::size_t(current_ - 1)].letter) {
        // The belt stands while the click plays; clickEnded() goes on.
        events.push_back(GameEvent::clickAndWait(sounds::Knopf));
        pause(Phase::Click);
    } else {
        wrongLetter(events);
    }
    return events;
}

void ConveyorBelt::wrongLetter(GameEvents &events)
{
    events.push_back(GameEvent::sound(sounds::FliessbandFalsch));
    score_ = score_ - Satzwert::fromInteger(1);
    // The end test waits for the next belt tick.
    for (Stone &stone : stones_)
        stone.left -= float(kStoneWidth);
}

GameEvents ConveyorBelt::clickEnded()
{
    if (phase_ != Phase::Click)
        return {};
    GameEvents events;
    Stone &stone = stones_[std::size_t(current_ - 1)];
    stone.typed = true;
    ++current_;
    if (current_ > kStones)
        groupFinished(events);
    else
        resume(events);
    return events;
}

void ConveyorBelt::groupFinished(GameEvents &events)
{
    // The score is part of its own bonus, and the distance counts from the
    // left edge of the left end, not from the line that ends the game.
    score_ = score_ + bonus(score_, stones_[0].left);
    events.push_back(GameEvent::sound(sounds::Ding));

    const qint64 now = clock_.msecs();
    if (belt_.interval() <= kIntervalStepMs)
        step_ += kStepGrowth;
    belt_.setInterval(qMax<qint64>(belt_.interval() - kIntervalStepMs, 1), now);
    ++groups_;

    // The pause of the click goes on through the run-back.
    phase_ = Phase::SlideOut;
    slideStart_ = now;
    slidePasses_ = 0;
    slideOut(events);
}

void ConveyorBelt::slideOut(GameEvents &events)
{
    const qint64 now = clock_.msecs();
    // The first pass at once: the run-back moves the group at least once.
    const qint64 due = (now - slideStart_) / kSlideOutPassMs + 1;
    while (slidePasses_ < due) {
        for (Stone &stone : stones_)
            stone.left += float(kSlideOutPx);
        ++slidePasses_;
        if (stones_[0].left >= float(kRightEndLeft))
            break;
    }
    if (stones_[0].left < float(kRightEndLeft))
        return;
    neueTasten();
    wheel_.shift(now - pauseStart_);
    belt_.start(now);
    phase_ = Phase::Running;
    handleHeld(events);
}

GameEvents ConveyorBelt::tick()
{
    if (phase_ != Phase::Running)
        return {};
    for (Stone &stone : stones_)
        stone.left = float(double(stone.left) - step_);
    GameEvents events;
    if (float(kEndLine) >= stones_[0].left)
        gameOver(events);
    return events;
}

void ConveyorBelt::wheelTick()
{
    if (phase_ != Phase::Running)
        return;
    if (++wheelFrame_ > kWheelFrames)
        wheelFrame_ = 1;
}

void ConveyorBelt::gameOver(GameEvents &events)
{
    belt_.stop();
    wheel_.stop();
    stones_[0].left = float(kEndLine);
    for (std::size_t i = 1; i < stones_.size(); ++i)
        stones_[i].left = stones_[i - 1].left + float(kStoneWidth);
    if (core_.gameOver(score_, events)) {
        pause(Phase::Blink);
        return;
    }
    const GameEvents setUp = setUpNow();
    events.insert(events.end(), setUp.begin(), setUp.end());
}

GameEvents ConveyorBelt::advance()
{
    GameEvents events;
    const qint64 now = clock_.msecs();
    switch (phase_) {
    case Phase::Running:
        // Both timers in the order they fall due; a tick may end the game.
        while (phase_ == Phase::Running) {
            const bool beltDue = belt_.running() && belt_.nextDue() <= now;
            const bool wheelDue = wheel_.running() && wheel_.nextDue() <= now;
            if (!beltDue && !wheelDue)
                break;
            if (beltDue && (!wheelDue || belt_.nextDue() <= wheel_.nextDue())) {
                (void)belt_.takeDue(now);
                const GameEvents more = tick();
                events.insert(events.end(), more.begin(), more.end());
            } else {
                (void)wheel_.takeDue(now);
                wheelTick();
            }
        }
        break;
    case Phase::SlideOut:
        slideOut(events);
        break;
    case Phase::Blink:
        if (core_.blinkOver()) {
            core_.endBlink();
            events = setUpNow();
            // The keys of the blink meet the waiting game.
            handleHeld(events);
        }
        break;
    case Phase::Waiting:
    case Phase::Click:
        break;
    }
    return events;
}

} // namespace tpx
