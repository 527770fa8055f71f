/*
 * Keeps the cursor, the mark of each cell and the error count for one pass through a laid-out
 * text, and judges each key against the cell under the cursor. judge() handles Backspace first. It
 * then refuses input while an error is open or the cursor is on the end cell. Otherwise it marks
 * the cell correct or wrong and steps over line feeds. Cells are numbered from 1, and marks_ holds
 * cell n at index n-1.
 */
#include "keyboard/correctedtyping.h"

#include "keyboard/keycodes.h"

#include <algorithm>

namespace tpx {

CorrectedTyping::CorrectedTyping(QStringView text, FirstCellBackspace firstCellBackspace,
                                 const TextLayoutGeometry &geometry)
    : layout_(text, geometry), firstCellBackspace_(firstCellBackspace),
      marks_(static_cast<std::size_t>(layout_.cellCount()), CellMark::Untyped)
{
}

// A position outside 1..cellCount reads as Untyped rather than indexing past marks_.
CellMark CorrectedTyping::mark(int position) const
{
    if (position < 1 || position > layout_.cellCount())
        return CellMark::Untyped;
    return marks_[static_cast<std::size_t>(position - 1)];
}

bool CorrectedTyping::types(const TextCell &cell, QChar key)
{
    switch (cell.kind) {
    case TextCellKind::Character:
        return key != kBackspace && key == cell.character;
    case TextCellKind::ParagraphMark:
        return key == kEnter;
    case TextCellKind::LineFeed:
    case TextCellKind::End:
        break;
    }
    return false;
}

TypingJudgement CorrectedTyping::judge(QChar key, qint64 now)
{
    TypingJudgement result;
    if (finished_)
        return result;
    // The end cell lies one past the last character; once the cursor is there, no key can type
    // anything.
    const int endCell = layout_.characterCount() + 1;
    auto markAt = [this](int position) -> CellMark & {
        return marks_[static_cast<std::size_t>(position - 1)];
    };

    // Backspace on cell 1 falls through to the checks below, where it is ignored or counted as
    // wrong, depending on firstCellBackspace_.
    if (key == kBackspace && position_ > 1) {
        result.kind = TypingJudgement::Kind::StepBack;
        result.cell = position_;
        result.errorsBefore = errors_;
        markAt(position_) = CellMark::Untyped;
        --position_;
        // Backing onto a line feed goes one more cell, to the character before it. Clearing
        // errorOpen_ lets the cell the cursor returns to be typed again.
        if (layout_.cell(position_).kind == TextCellKind::LineFeed && position_ > 1)
            --position_;
        errorOpen_ = false;
        return result;
    }
    if (errorOpen_ || position_ == endCell)
        return result;

    result.cell = position_;
    result.errorsBefore = errors_;
    if (types(layout_.cell(position_), key)) {
        result.kind = TypingJudgement::Kind::Correct;
        if (position_ == 1) {
            clockRunning_ = true;
            clockStart_ = now;
            result.clockStarted = true;
        }
        markAt(position_) = CellMark::Correct;
        ++position_;
        // A line feed that ends the text is stepped over as well: the cursor
        // would otherwise rest on it, where no key types anything, and the
        // text could never be finished.
        if (position_ < endCell)
            stepOverLineFeed();
        // The pass finishes only on the end cell, and only if every character cell is also marked
        // Correct.
        if (position_ == endCell && allTyped()) {
            finished_ = true;
            result.finished = true;
        }
        return result;
    }

    // Before the first correct key the clock is off, so a wrong key changes nothing and reports
    // cell 0.
    const bool countsAsWrong =
        clockRunning_ &&
        (key != kBackspace || firstCellBackspace_ == FirstCellBackspace::CountsAsError);
    if (!countsAsWrong) {
        result.cell = 0;
        return result;
    }
    result.kind = TypingJudgement::Kind::Wrong;
    markAt(position_) = CellMark::Wrong;
    ++errors_;
    errorOpen_ = true;
    if (position_ < endCell) {
        ++position_;
        stepOverLineFeed();
    }
    return result;
}

void CorrectedTyping::stepOverLineFeed()
{
    if (layout_.cell(position_).kind == TextCellKind::LineFeed)
        ++position_;
}

bool CorrectedTyping::allTyped() const
{
    // Line-feed cells are stepped over, never typed, so they don't count.
    const auto &cells = layout_.cells();
    // The loop stops before the last cell, which is the end cell and is never typed.
    for (std::size_t i = 0; i + 1 < cells.size(); ++i) {
        if (cells[i].kind != TextCellKind::LineFeed && marks_[i] != CellMark::Correct)
            return false;
    }
    return true;
}

} // namespace tpx
