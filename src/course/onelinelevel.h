#pragma once

#include "course/levelaccount.h"
#include "course/levelprogress.h"
#include "platform/clock.h"

#include <QChar>
#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace tpx {

// A cell of the echo row: what the child typed there.
struct EchoCell {
    QString text;     // the typed character; empty for Enter and untyped cells
    bool red = false; // a counted error at this cell, RGB(255, 0, 0); white otherwise
    friend bool operator==(const EchoCell &, const EchoCell &) = default;
};

// The time bar of the time option, below the echo row.
struct TimeBar {
    bool shown = false; // the time option is on
    double width = 0;   // pixels from the left edge of cell 1
    bool green = true;  // RGB(192, 255, 192) while the child keeps up, else RGB(255, 192, 192)
    bool full = false;  // the time is up; typing goes on
    QString text;       // "12 sek" while running, the limit ("56 sek", "16,8 sek") when full
};

// The rules of the one-line level window `Tastatur1`: a practice line of at
// most 55 characters closed with Enter, passes counted as successful when
// they had no error (and kept the pace of the time bar, with the time
// option), the strict mode's restart after a counted error, and the advance
// after R successful passes. The window maps its keys to this model, acts on
// the events it returns (in order) and paints its state.
class OneLineLevel final {
  public:
    static constexpr int kMaxLineLength = 55;
    static constexpr int kCellCount = kMaxLineLength + 1;
    static constexpr qint64 kPauseMs = 2000;
    static constexpr qint64 kBlinkMs = 200;
    // The row's geometry: cell i at 7 + 14 × (i − 1), 15 pixels wide.
    static constexpr int kCellLeft = 7;
    static constexpr int kCellPitch = 14;
    static constexpr int kCellWidth = 15;
    // W: from the left edge of cell 1 to the right edge of cell 56.
    static constexpr double kBarWidth = kCellPitch * (kCellCount - 1) + kCellWidth;

    OneLineLevel(const Clock &clock, LevelAccount &account);

    // `Nullen` and the set-up of the first pass (`Startaufstellung`).
    LevelEvents open();

    // `Form_KeyPress`: one typed character (Backspace 8, Enter 13).
    LevelEvents keyPress(QChar key);
    // `Form_KeyDown` and `Form_KeyUp`: a KeyDown or KeyUp event for the
    // special keys' flash.
    LevelEvents keyDown(int vk);
    LevelEvents keyUp(int vk);
    // Every key that comes during the strict mode's pause (down, press and
    // up) is held here and handled, in order, against the new pass once the
    // pause is over; the window holds none itself.

    // Ends the strict mode's pause when no key comes; call it from a timer
    // (msUntilPauseEnds() says when).
    LevelEvents tick();
    // The outcomes of the account's writes that came since the last call
    // (see LevelAccountSteps::nachreichen): the window asks while writes
    // are on the way. An advance that found the account moved on elsewhere
    // sets the level up there.
    LevelEvents nachreichen();

    bool isOpen() const { return state_ == State::Running || state_ == State::Paused; }
    bool paused() const { return state_ == State::Paused; }
    bool levelDone() const { return state_ == State::LevelDone; }
    // The first set-up's reads are on the way: nothing of the child's is known.
    bool opening() const { return state_ == State::Opening; }
    std::optional<qint64> msUntilPauseEnds() const;
    const LevelSetup &setup() const { return account_.setup(); }
    // The accuracy the label shows: as read at the set-up, then as stored.
    double accuracy() const { return account_.accuracy(); }
    const LevelPlace &storedPlace() const { return account_.storedPlace(); }
    const LevelAccountSteps &account() const { return account_; }
    LevelAccountSteps &account() { return account_; }

    // The practice line, its length Z (`Zeilenlaenge`) and the cells.
    const QString &line() const { return line_; }
    int lineLength() const { return int(line_.size()); }
    int enterCell() const { return lineLength() + 1; }
    // Template cell i (1 to enterCell()): a character of the line, or empty
    // at the Enter cell. Cell 56 shows the end marker when the line is full.
    QString templateText(int cell) const;
    bool endMarkerShown() const { return lineLength() == kMaxLineLength; }
    const EchoCell &echoCell(int cell) const;

    int position() const { return position_; }
    int errors() const { return errors_; }
    int passNumber() const { return passNumber_; }
    int successes() const { return successes_; }
    int requiredPasses() const;
    bool booklet() const { return setup().booklet; }
    bool clockRunning() const { return clockRunning_; }

    double timeLimit() const;
    TimeBar timeBar() const;
    bool timeUp() const;
    // The cursor column under position(): black, and light grey in every
    // second blink phase.
    bool cursorColumnDark() const;

    // "Lektion 3 (Stufe 5)", "1 / 3" (successful passes / R).
    QString lessonText() const;
    QString successText() const;

  private:
    // Opening: the first set-up's reads are on the way; keys count for nothing.
    enum class State { Closed, Opening, Running, Paused, LevelDone, Failed };
    struct HeldKey {
        enum class Kind { Down, Press, Up } kind;
        int vk = 0;    // Down, Up
        QChar key;     // Press
    };

    // `nachTaste`: right after the judged key that ended the pass, whose
    // opening of the account read what the set-up needs.
    void setUpPass(LevelEvents &events, qint64 at, bool nachTaste = false);
    // After an advance that stored nothing because the account holds
    // another place: that place is played from its first pass.
    void takeMovedPlace(LevelEvents &events);
    void judge(QChar key, qint64 at, LevelEvents &events);
    void catchUp(LevelEvents &events);
    LevelEvents hold(const HeldKey &key);
    void handle(const HeldKey &key, qint64 at, LevelEvents &events);
    double barWidthAt(qint64 at) const;
    bool barGreenAt(qint64 at, int position) const;
    // The colour the bar shows at `at`: once the time is up, the one it had
    // then, whatever the child types after it.
    bool barGreen(qint64 at) const;
    void keepColourAtTimeUp(qint64 at);
    static double cellRight(int cell);

    const Clock &clock_;
    LevelAccountSteps account_;
    State state_ = State::Closed;
    QString line_;
    std::array<EchoCell, kCellCount> echo_{};
    int position_ = 1;
    int errors_ = 0;
    int passNumber_ = 1;
    int successes_ = 0;
    bool clockRunning_ = false;
    qint64 clockStart_ = 0;
    std::optional<bool> greenAtTimeUp_; // the bar's colour when the time ran out
    qint64 pauseStart_ = 0;
    qint64 cursorSince_ = 0;
    std::vector<HeldKey> held_; // keys that came during the pause
};

} // namespace tpx
