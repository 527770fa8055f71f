#pragma once

#include "keyboard/textlayout.h"

#include <QChar>
#include <QStringView>
#include <QtGlobal>
#include <vector>

namespace tpx {

// How a cell of the strip was last typed.
enum class CellMark { Untyped, Correct, Wrong };

// What one key did to the strip.
struct TypingJudgement {
    enum class Kind {
        Ignored,  // nothing changed
        StepBack, // Backspace: the cursor went back one cell
        Correct,  // the cell was typed right; the cursor moved on
        Wrong, // a counted error: the cell is wrong, the cursor moved on, input waits for Backspace
    };
    Kind kind = Kind::Ignored;
    int cell = 0;              // the cell judged (Correct, Wrong) or left (StepBack)
    int errorsBefore = 0;      // the pass's errors before this key
    bool clockStarted = false; // a correct key on cell 1 started the pass clock (again)
    bool finished = false;     // the last cell is typed and every cell is correct
};

// Typing along a laid-out text where every error must be taken back: the
// judging that the flowing-text level window and the text exercise share.
//
// A right key marks its cell correct and moves on; a wrong key, once the
// pass clock runs, marks its cell wrong, moves on and blocks every key but
// Backspace; wrong keys before the first correct key are ignored. Backspace
// steps back, unmarking the cell it leaves, with or without an open error.
// A correct key on cell 1 starts the pass clock, also after going back there.
// A paragraph mark is typed with Enter; a line-feed cell is stepped over,
// also the one that ends a text, so that such a text can be finished.
class CorrectedTyping final {
  public:
    // Backspace on cell 1 while the clock runs: the level window ignores it,
    // the text exercise counts it as a wrong key.
    enum class FirstCellBackspace { Ignored, CountsAsError };

    CorrectedTyping() = default;
    explicit CorrectedTyping(QStringView text,
                             FirstCellBackspace firstCellBackspace = FirstCellBackspace::Ignored,
                             const TextLayoutGeometry &geometry = {});

    // A key press at the time now (milliseconds of the model's clock).
    TypingJudgement judge(QChar key, qint64 now);

    // The pass clock stops (the time ran out); wrong keys count no more.
    void stopClock() { clockRunning_ = false; }

    const TextLayout &layout() const { return layout_; }
    int characterCount() const { return layout_.characterCount(); }
    int position() const { return position_; }
    bool errorOpen() const { return errorOpen_; }
    int errors() const { return errors_; }
    CellMark mark(int position) const;
    bool clockRunning() const { return clockRunning_; }
    qint64 clockStart() const { return clockStart_; }
    bool finished() const { return finished_; }

    // Whether a key types the cell (the paragraph mark is typed with Enter).
    static bool types(const TextCell &cell, QChar key);

  private:
    bool allTyped() const;
    void stepOverLineFeed();

    TextLayout layout_;
    FirstCellBackspace firstCellBackspace_ = FirstCellBackspace::Ignored;
    std::vector<CellMark> marks_ = std::vector<CellMark>(1, CellMark::Untyped); // index 0: cell 1
    int position_ = 1;
    bool errorOpen_ = false;
    int errors_ = 0;
    bool clockRunning_ = false;
    qint64 clockStart_ = 0;
    bool finished_ = false;
};

} // namespace tpx
