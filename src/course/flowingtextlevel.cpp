#include "course/flowingtextlevel.h"

#include "forms/sounds.h"
#include "keyboard/keycodes.h"

#include <QtGlobal>
#include <cmath>
#include <limits>

namespace tpx {

FlowingTextLevel::FlowingTextLevel(const Clock &clock, LevelAccount &account)
    : clock_(clock), account_(account)
{
}

LevelEvents FlowingTextLevel::open()
{
    passNumber_ = 1;
    return setUpPass();
}

int FlowingTextLevel::requiredPasses() const
{
    return qMax(1, setup().requiredPasses);
}

LevelEvents FlowingTextLevel::setUpPass(bool nachTaste)
{
    LevelEvents events;
    if (!account_.setUp(events, nachTaste)) {
        state_ = State::Failed;
        return events;
    }
    if (account_.oeffnetNoch()) {
        state_ = State::Opening;
        return events;
    }
    const LevelSetup &setup = account_.setup();
    if (setup.levelText.isEmpty()) {
        // With no cell to type the pass could never end, and the child could
        // only leave the window by its buttons.
        state_ = State::Failed;
        return {LevelEvent::failed(
            QStringLiteral("Lektion %1, Stufe %2 enthält keinen Text zum Tippen.")
                .arg(setup.lesson())
                .arg(setup.level()))};
    }
    // Passes of another level (the account moved on meanwhile, on another
    // computer) don't count towards the one laid out now.
    if (account_.placeChanged())
        passNumber_ = 1;
    typing_ = CorrectedTyping(setup.levelText);
    // The time for all characters at the account's pace, in whole seconds;
    // at least one, so that a short text at a quick pace is not lost at once.
    const double limit = std::floor(setup.pace / 10.0 * typing_.characterCount());
    timeLimit_ = std::isfinite(limit)
                     ? int(qBound(1.0, limit, double(std::numeric_limits<int>::max() / 1000)))
                     : 1;
    timeUp_ = false;
    scrolledLines_ = 0;
    cursorBlink_.restart(clock_.msecs());
    state_ = State::Running;
    events.push_back(LevelEvent::simple(LevelEvent::Kind::PassSetUp));
    return events;
}

qint64 FlowingTextLevel::secondsLeft(qint64 now) const
{
    return timeLimit_ - roundedSeconds(now - typing_.clockStart());
}

bool FlowingTextLevel::lastSeconds(qint64 now) const
{
    return typing_.clockRunning() && typing_.position() > 1 && secondsLeft(now) <= 10;
}

void FlowingTextLevel::catchUp(LevelEvents &events)
{
    if (state_ != State::Running || !setup().timeOption || !typing_.clockRunning() || timeUp_)
        return;
    if (secondsLeft(clock_.msecs()) > 0)
        return;
    timeUp_ = true;
    typing_.stopClock();
    events.push_back(LevelEvent::sound(sounds::Falsch));
    events.push_back(LevelEvent::simple(LevelEvent::Kind::TimeUp));
}

LevelEvents FlowingTextLevel::keyPress(QChar key)
{
    LevelEvents events;
    // An advance the data folder could not take is tried again by the next
    // key; one that found the place moved lets the key count there.
    if (state_ == State::LevelDone) {
        account_.retryAdvance(events);
        takeMovedPlace(events);
    }
    if (state_ != State::Running)
        return events;
    // A tick that fell due before this key counts first.
    catchUp(events);
    if (timeUp_)
        return events;

    const qint64 now = clock_.msecs();
    events.push_back(LevelEvent::flash(key));
    const TypingJudgement judged = typing_.judge(key, now);
    switch (judged.kind) {
    case TypingJudgement::Kind::Ignored:
        return events;
    case TypingJudgement::Kind::StepBack:
        events.push_back(LevelEvent::sound(sounds::Knopf));
        break;
    case TypingJudgement::Kind::Wrong:
        // The error counter is raised after the update: e leaves this error out.
        if (!account_.updateAccuracy(judged.cell, judged.errorsBefore, events)) {
            state_ = State::Failed;
            return events;
        }
        events.push_back(LevelEvent::sound(sounds::Falsch));
        break;
    case TypingJudgement::Kind::Correct:
        // Stored first, so that the set-up of the next pass shows it.
        if (!account_.updateAccuracy(judged.cell, judged.errorsBefore, events)) {
            state_ = State::Failed;
            return events;
        }
        events.push_back(LevelEvent::sound(sounds::Knopf));
        if (judged.finished) {
            events.push_back(LevelEvent::sound(sounds::Ding));
            events.push_back(LevelEvent::passEnded(true));
            ++passNumber_;
            // R as read at the start of this pass decides.
            if (passNumber_ > requiredPasses()) {
                state_ = State::LevelDone;
                account_.advance(events);
                takeMovedPlace(events);
                return events;
            }
            const LevelEvents next = setUpPass(true);
            events.insert(events.end(), next.begin(), next.end());
            return events;
        }
        break;
    }
    cursorBlink_.restart(now);
    return events;
}

LevelEvents FlowingTextLevel::nachreichen()
{
    if (state_ == State::Opening)
        return setUpPass();
    LevelEvents events;
    account_.nachreichen(events);
    takeMovedPlace(events);
    return events;
}

void FlowingTextLevel::takeMovedPlace(LevelEvents &events)
{
    if (state_ != State::LevelDone || !account_.takeMovedPlace())
        return;
    passNumber_ = 1;
    const LevelEvents next = setUpPass(true);
    events.insert(events.end(), next.begin(), next.end());
}

LevelEvents FlowingTextLevel::tick()
{
    LevelEvents events;
    if (state_ != State::Running)
        return events;
    if (typing_.clockRunning())
        scrolledLines_ = layout().scrollAfterTick(typing_.position(), scrolledLines_);
    catchUp(events);
    return events;
}

LevelEvents FlowingTextLevel::newTry()
{
    if (state_ != State::Running || !timeUp_)
        return {};
    LevelEvents events{LevelEvent::sound(sounds::Knopf)};
    const LevelEvents next = setUpPass();
    events.insert(events.end(), next.begin(), next.end());
    return events;
}

FlowingCellColour FlowingTextLevel::cellColour(int position) const
{
    if (position == typing_.position()) {
        // Only the time option makes the cursor blink; it stops with the time.
        if (!setup().timeOption || timeUp_)
            return FlowingCellColour::Cursor;
        return cursorBlink_.light(clock_.msecs()) ? FlowingCellColour::CursorLight
                                                  : FlowingCellColour::Cursor;
    }
    switch (typing_.mark(position)) {
    case CellMark::Correct:
        return FlowingCellColour::Green;
    case CellMark::Wrong:
        return FlowingCellColour::Red;
    case CellMark::Untyped:
        break;
    }
    return FlowingCellColour::White;
}

int FlowingTextLevel::scrollOffset() const
{
    return scrolledLines_ * layout().geometry().linePitch();
}

Countdown FlowingTextLevel::countdown() const
{
    Countdown view;
    if (!setup().timeOption)
        return view;
    view.shown = true;
    if (timeUp_) {
        view.newTry = true;
        view.red = true;
        view.text = QStringLiteral("0");
        return view;
    }
    view.figureVisible = true;
    if (!typing_.clockRunning()) {
        view.text = QString::number(timeLimit_);
        return view;
    }
    const qint64 now = clock_.msecs();
    view.text = QString::number(secondsLeft(now));
    if (lastSeconds(now)) {
        view.red = true;
        view.figureVisible = ((now - typing_.clockStart()) / kBlinkMs) % 2 == 0;
    }
    return view;
}

QString FlowingTextLevel::lessonText() const
{
    return lessonAndLevelText(setup().lesson(), setup().level());
}

QString FlowingTextLevel::passText() const
{
    return QStringLiteral("%1 / %2").arg(passNumber_).arg(requiredPasses());
}

} // namespace tpx
