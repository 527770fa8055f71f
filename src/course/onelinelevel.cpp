#include "course/onelinelevel.h"

#include "forms/sounds.h"
#include "keyboard/keycodes.h"

#include <QLocale>
#include <QtGlobal>
#include <cmath>

namespace tpx {

OneLineLevel::OneLineLevel(const Clock &clock, LevelAccount &account)
    : clock_(clock), account_(account)
{
}

LevelEvents OneLineLevel::open()
{
    LevelEvents events;
    position_ = 1;
    successes_ = 0;
    passNumber_ = 1;
    held_.clear();
    setUpPass(events, clock_.msecs());
    return events;
}

int OneLineLevel::requiredPasses() const
{
    return qMax(1, setup().requiredPasses);
}

void OneLineLevel::setUpPass(LevelEvents &events, qint64 at, bool nachTaste)
{
    if (!account_.setUp(events, nachTaste)) {
        state_ = State::Failed;
        return;
    }
    if (account_.oeffnetNoch()) {
        state_ = State::Opening;
        return;
    }
    // Successful passes of another level (the account moved on meanwhile,
    // on another computer) don't count towards the one laid out now.
    if (account_.placeChanged()) {
        successes_ = 0;
        passNumber_ = 1;
    }
    line_ = setup().levelText.left(kMaxLineLength);
    echo_.fill(EchoCell{});
    errors_ = 0;
    clockRunning_ = false;
    greenAtTimeUp_.reset();
    cursorSince_ = at;
    state_ = State::Running;
    events.push_back(LevelEvent::simple(LevelEvent::Kind::PassSetUp));
}

std::optional<qint64> OneLineLevel::msUntilPauseEnds() const
{
    if (state_ != State::Paused)
        return std::nullopt;
    // The pause lasts until the clock reads more than two seconds later.
    return qMax<qint64>(0, pauseStart_ + kPauseMs + 1 - clock_.msecs());
}

void OneLineLevel::catchUp(LevelEvents &events)
{
    const qint64 now = clock_.msecs();
    while (state_ == State::Paused && now > pauseStart_ + kPauseMs) {
        const qint64 end = pauseStart_ + kPauseMs + 1;
        position_ = 1;
        ++passNumber_;
        setUpPass(events, end);
        // The keys of the pause belong to the new pass. One of them may be
        // an error that starts the next pause; the rest wait for its end.
        std::vector<HeldKey> keys;
        keys.swap(held_);
        for (const HeldKey &key : keys) {
            if (state_ == State::Paused)
                held_.push_back(key);
            else if (state_ == State::Running)
                handle(key, end, events);
        }
    }
}

void OneLineLevel::handle(const HeldKey &key, qint64 at, LevelEvents &events)
{
    switch (key.kind) {
    case HeldKey::Kind::Down:
        events.push_back(LevelEvent::keyDown(key.vk));
        break;
    case HeldKey::Kind::Press:
        judge(key.key, at, events);
        break;
    case HeldKey::Kind::Up:
        events.push_back(LevelEvent::keyUp(key.vk));
        break;
    }
}

LevelEvents OneLineLevel::hold(const HeldKey &key)
{
    LevelEvents events;
    // An advance the data folder could not take is tried again by the next
    // key; one that found the place moved lets the key count there.
    if (state_ == State::LevelDone && key.kind == HeldKey::Kind::Press) {
        account_.retryAdvance(events);
        takeMovedPlace(events);
    }
    if (!isOpen())
        return events;
    catchUp(events);
    if (state_ == State::Paused)
        held_.push_back(key);
    else if (state_ == State::Running)
        handle(key, clock_.msecs(), events);
    return events;
}

LevelEvents OneLineLevel::keyPress(QChar key)
{
    return hold({HeldKey::Kind::Press, 0, key});
}

LevelEvents OneLineLevel::keyDown(int vk)
{
    return hold({HeldKey::Kind::Down, vk, {}});
}

LevelEvents OneLineLevel::keyUp(int vk)
{
    return hold({HeldKey::Kind::Up, vk, {}});
}

LevelEvents OneLineLevel::tick()
{
    LevelEvents events;
    catchUp(events);
    return events;
}

LevelEvents OneLineLevel::nachreichen()
{
    LevelEvents events;
    if (state_ == State::Opening) {
        setUpPass(events, clock_.msecs());
        return events;
    }
    account_.nachreichen(events);
    takeMovedPlace(events);
    return events;
}

void OneLineLevel::takeMovedPlace(LevelEvents &events)
{
    if (state_ != State::LevelDone || !account_.takeMovedPlace())
        return;
    position_ = 1;
    passNumber_ = 1;
    successes_ = 0;
    setUpPass(events, clock_.msecs(), true);
}

void OneLineLevel::judge(QChar key, qint64 at, LevelEvents &events)
{
    // Every key flashes (and clicks), judged or not.
    events.push_back(LevelEvent::flash(key));
    // A time that ran out before this key fixed the bar's colour at the
    // position the child stood at then, not at the one this key reaches.
    keepColourAtTimeUp(at);
    const int z = lineLength();
    const bool finalEnter = position_ == z + 1 && key == kEnter;
    const bool correct = finalEnter || (position_ <= z && line_.at(position_ - 1) == key);

    if (correct) {
        if (position_ == 1) {
            clockRunning_ = true;
            clockStart_ = at;
        }
        // Stored before anything else of the key, so that a set-up at the end
        // of the pass reads and shows the accuracy of this key too.
        if (!account_.updateAccuracy(position_, errors_, events)) {
            state_ = State::Failed;
            return;
        }
        // The pass end finds the bar's colour: the running bar's at the
        // accepted Enter, or the one it kept when the time ran out.
        const bool inTime = !setup().timeOption || barGreen(at);
        if (finalEnter)
            events.push_back(LevelEvent::sound(sounds::Ding));
        EchoCell &cell = echo_[std::size_t(position_ - 1)];
        cell.red = false;
        cell.text = finalEnter ? QString() : QString(key);
        ++position_;
        cursorSince_ = at;
        if (position_ != z + 2)
            return;

        position_ = 1;
        ++passNumber_;
        const bool successful = errors_ == 0 && inTime;
        if (successful)
            ++successes_;
        events.push_back(LevelEvent::passEnded(successful));
        setUpPass(events, at, true);
        if (state_ != State::Running)
            return;
        // "At least R": a count that is already past R (fewer passes required
        // since the last set-up) still ends the level.
        if (successes_ >= requiredPasses()) {
            --passNumber_;
            state_ = State::LevelDone;
            account_.advance(events);
            takeMovedPlace(events);
        }
        return;
    }

    // Not counted at cell 1, where the pass has not begun, nor at the Enter
    // cell, where only Enter is due.
    if (position_ == 1 || position_ == z + 1)
        return;

    EchoCell &cell = echo_[std::size_t(position_ - 1)];
    cell.red = true;
    events.push_back(LevelEvent::sound(sounds::Falsch));
    ++errors_;
    // The error counter is raised first: e includes this error.
    if (!account_.updateAccuracy(position_, errors_, events)) {
        state_ = State::Failed;
        return;
    }
    if (setup().strict) {
        cell.text = QString(key);
        state_ = State::Paused;
        pauseStart_ = at;
        events.push_back(LevelEvent::simple(LevelEvent::Kind::PauseStarted));
    }
}

QString OneLineLevel::templateText(int cell) const
{
    if (cell >= 1 && cell <= lineLength())
        return QString(line_.at(cell - 1));
    return {};
}

const EchoCell &OneLineLevel::echoCell(int cell) const
{
    return echo_[std::size_t(qBound(1, cell, kCellCount) - 1)];
}

double OneLineLevel::timeLimit() const
{
    return setup().pace / 10.0 * kCellCount;
}

double OneLineLevel::cellRight(int cell)
{
    return kCellLeft + kCellPitch * (cell - 1) + kCellWidth;
}

double OneLineLevel::barWidthAt(qint64 at) const
{
    if (!clockRunning_)
        return 0;
    const double limit = timeLimit();
    // A limit of 0 or less (no pace to keep) leaves no time at all.
    if (!(limit > 0))
        return kBarWidth;
    const double elapsed = double(at - clockStart_) / 1000.0;
    const double width = qMax(0.0, elapsed * kBarWidth / limit);
    // Once the bar reaches the Enter cell the time is up and it stays full.
    if (cellRight(enterCell()) <= kCellLeft + width)
        return kBarWidth;
    return width;
}

bool OneLineLevel::barGreenAt(qint64 at, int position) const
{
    const double barRight = kCellLeft + barWidthAt(at);
    if (cellRight(position) >= barRight)
        return true;
    return position >= kCellCount;
}

void OneLineLevel::keepColourAtTimeUp(qint64 at)
{
    if (clockRunning_ && !greenAtTimeUp_ && barWidthAt(at) >= kBarWidth)
        greenAtTimeUp_ = barGreenAt(at, position_);
}

bool OneLineLevel::barGreen(qint64 at) const
{
    // Until a key comes, the position is still the one of the moment the
    // time ran out, so the full bar's colour there is the kept one.
    return greenAtTimeUp_.value_or(barGreenAt(at, position_));
}

bool OneLineLevel::timeUp() const
{
    return setup().timeOption && clockRunning_ && barWidthAt(clock_.msecs()) >= kBarWidth;
}

TimeBar OneLineLevel::timeBar() const
{
    TimeBar bar;
    bar.shown = setup().timeOption;
    if (!bar.shown || !clockRunning_)
        return bar;
    // The strict mode's pause holds the window still, the bar included.
    const qint64 now = state_ == State::Paused ? pauseStart_ : clock_.msecs();
    bar.width = barWidthAt(now);
    bar.green = barGreen(now);
    bar.full = bar.width >= kBarWidth;
    if (bar.full) {
        // The limit in the text form of a number: "56", "16,8".
        QLocale german(QLocale::German);
        german.setNumberOptions(QLocale::OmitGroupSeparator);
        bar.text = german.toString(timeLimit(), 'g', 15) + QStringLiteral(" sek");
    } else {
        bar.text = QString::number(roundedSeconds(now - clockStart_)) + QStringLiteral(" sek");
    }
    return bar;
}

bool OneLineLevel::cursorColumnDark() const
{
    if (state_ == State::Paused)
        return true;
    return ((clock_.msecs() - cursorSince_) / kBlinkMs) % 2 == 0;
}

QString OneLineLevel::lessonText() const
{
    return lessonAndLevelText(setup().lesson(), setup().level());
}

QString OneLineLevel::successText() const
{
    return QStringLiteral("%1 / %2").arg(successes_).arg(requiredPasses());
}

} // namespace tpx
