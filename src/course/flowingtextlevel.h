#pragma once

#include "keyboard/cellcolours.h"
#include "keyboard/correctedtyping.h"
#include "course/levelaccount.h"
#include "course/levelprogress.h"
#include "platform/clock.h"

#include <QString>

namespace tpx {

// The background of a character cell of the flowing-text strip.
enum class FlowingCellColour {
    White,       // not typed yet, or taken back
    Cursor,      // the current cell, RGB(128, 128, 128)
    CursorLight, // the current cell in its second blink phase, RGB(192, 192, 192)
    Green,       // typed correctly, RGB(192, 255, 192)
    Red,         // typed wrongly, RGB(255, 192, 192)
};

// The clock of the time option, drawn over the clock picture.
struct Countdown {
    bool shown = false;  // the time option is on (clock picture and figure, or the new-try button)
    bool newTry = false; // the time ran out: the new-try button covers the clock
    bool figureVisible =
        false;        // the figure, off in every second blink phase of the last 10 seconds
    bool red = false; // the last 10 seconds of a running pass
    QString text;     // the whole seconds left
};

// The rules of the flowing-text level window `Tastatur2`: one level text laid
// out over several lines, typed with every error taken back, a countdown per
// pass when the account has the time option, and the advance after R
// finished passes. The window maps its keys and timers to this model, acts
// on the events it returns (in order) and paints its state.
class FlowingTextLevel final {
  public:
    static constexpr qint64 kTickMs = 50; // the window's scrolling and countdown timer
    static constexpr qint64 kBlinkMs = 200;

    FlowingTextLevel(const Clock &clock, LevelAccount &account);

    // `Nullen` and the set-up of the first pass (`Startaufstellung`).
    LevelEvents open();

    // `Picture1_KeyPress`: one typed character (Backspace 8, Enter 13).
    LevelEvents keyPress(QChar key);

    // `Timer1_Timer`, every kTickMs: scrolls the strip by at most one line
    // and counts down. Keys catch up with a missed tick themselves.
    LevelEvents tick();
    // The outcomes of the account's writes that came since the last call
    // (see LevelAccountSteps::nachreichen): the window asks while writes
    // are on the way. An advance that found the account moved on elsewhere
    // sets the level up there.
    LevelEvents nachreichen();

    // `cmdNeu_Click`: a new try of the same pass number.
    LevelEvents newTry();

    bool isOpen() const { return state_ == State::Running; }
    bool levelDone() const { return state_ == State::LevelDone; }
    const LevelSetup &setup() const { return account_.setup(); }
    // The accuracy the label shows: as read at the set-up, then as stored.
    double accuracy() const { return account_.accuracy(); }
    const LevelPlace &storedPlace() const { return account_.storedPlace(); }
    const LevelAccountSteps &account() const { return account_; }
    LevelAccountSteps &account() { return account_; }

    const TextLayout &layout() const { return typing_.layout(); }
    int position() const { return typing_.position(); }
    int characterCount() const { return typing_.characterCount(); }
    bool errorOpen() const { return typing_.errorOpen(); }
    int errors() const { return typing_.errors(); }
    int passNumber() const { return passNumber_; }
    int requiredPasses() const;
    bool clockRunning() const { return typing_.clockRunning(); }
    bool timeUp() const { return timeUp_; }
    int timeLimit() const { return timeLimit_; }

    FlowingCellColour cellColour(int position) const;
    // Lines the strip is scrolled up by, and the pixels every cell moves up.
    int scrolledLines() const { return scrolledLines_; }
    int scrollOffset() const;
    Countdown countdown() const;

    // "Lektion 3 (Stufe 5)", "2 / 3" (pass number / R), the error count.
    QString lessonText() const;
    QString passText() const;

  private:
    // Opening: the first set-up's reads are on the way; keys count for nothing.
    enum class State { Closed, Opening, Running, LevelDone, Failed };

    // `nachTaste` as for the one-line level.
    LevelEvents setUpPass(bool nachTaste = false);
    // After an advance that stored nothing because the account holds
    // another place: that place is played from its first pass.
    void takeMovedPlace(LevelEvents &events);
    void catchUp(LevelEvents &events);
    qint64 secondsLeft(qint64 now) const;
    bool lastSeconds(qint64 now) const;

    const Clock &clock_;
    LevelAccountSteps account_;
    State state_ = State::Closed;
    CorrectedTyping typing_;
    int passNumber_ = 1;
    int timeLimit_ = 1;
    bool timeUp_ = false;
    int scrolledLines_ = 0;
    CursorBlink cursorBlink_{kBlinkMs};
};

} // namespace tpx
