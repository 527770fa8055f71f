#include "keyboard/textlayout.h"

#include <QtGlobal>

namespace tpx {

namespace {

constexpr QChar CR(u'\r');
constexpr QChar LF(u'\n');

bool isBlank(const TextCell &cell)
{
    return cell.kind == TextCellKind::Character && cell.character == u' ';
}

} // namespace

TextLayout::TextLayout(QStringView text, const TextLayoutGeometry &geometry) : geometry_(geometry)
{
    cells_.reserve(static_cast<std::size_t>(text.size()) + 1);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != LF) {
            cells_.push_back({c, TextCellKind::Character});
            continue;
        }
        // A line feed without its carriage return (a text saved on another
        // system, or one at the very start) still ends a paragraph: it gets
        // the mark of its own instead of taking over the character before it.
        if (i == 0 || text[i - 1] != CR)
            cells_.push_back({CR, TextCellKind::ParagraphMark});
        else
            cells_.back().kind = TextCellKind::ParagraphMark;
        cells_.push_back({LF, TextCellKind::LineFeed});
    }
    cells_.push_back({QChar(u' '), TextCellKind::End});

    const TextLayoutGeometry &g = geometry_;
    std::size_t lineStart = 0; // the first cell of the current line
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        TextCell &cell = cells_[i];
        if (i == 0) {
            cell.left = g.firstLeft();
            cell.line = 0;
            cell.top = lineTop(0);
            continue;
        }
        const TextCell &before = cells_[i - 1];
        if (cell.kind == TextCellKind::LineFeed) {
            // The line feed cell opens the next line left of its first character.
            cell.left = g.templateLeft;
            cell.line = before.line + 1;
            cell.top = lineTop(cell.line);
            lineStart = i;
            continue;
        }
        cell.left = before.left + g.cellWidth;
        cell.line = before.line;
        cell.top = before.top;
        if (cell.left + g.cellWidth < g.margin)
            continue;

        // The word wraps after the nearest blank of this line. The search
        // stops at the line's start, so a long word never pulls text back
        // across an earlier line or paragraph mark; a word with no blank
        // before it in the line breaks at the margin.
        std::size_t start = i;
        for (std::size_t j = i; j-- > lineStart;) {
            if (isBlank(cells_[j])) {
                start = j + 1;
                break;
            }
        }
        const int line = cell.line + 1;
        for (std::size_t k = start; k <= i; ++k) {
            cells_[k].left = g.firstLeft() + static_cast<int>(k - start) * g.cellWidth;
            cells_[k].line = line;
            cells_[k].top = lineTop(line);
        }
        lineStart = start;
    }
}

const TextCell &TextLayout::cell(int position) const
{
    Q_ASSERT(position >= 1 && position <= cellCount());
    return cells_[static_cast<std::size_t>(qBound(1, position, cellCount()) - 1)];
}

int TextLayout::scrollAfterTick(int position, int scrolledLines) const
{
    if (position < 1 || position >= cellCount())
        return scrolledLines;
    const TextLayoutGeometry &g = geometry_;
    int top = cell(position).top - scrolledLines * g.linePitch();
    if (top + g.cellHeight > g.lowerLimit) {
        ++scrolledLines;
        top -= g.linePitch();
    }
    if (top < g.templateTop)
        --scrolledLines;
    return scrolledLines;
}

QString TextLayout::displayText(const TextCell &cell)
{
    switch (cell.kind) {
    case TextCellKind::ParagraphMark:
        return QStringLiteral("\u25cf");
    case TextCellKind::LineFeed:
        return {};
    case TextCellKind::End:
        return QStringLiteral(" ");
    case TextCellKind::Character:
        break;
    }
    return QString(cell.character);
}

} // namespace tpx
