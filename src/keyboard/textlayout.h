#pragma once

#include <QChar>
#include <QString>
#include <QStringView>
#include <vector>

namespace tpx {

// What a cell of the typing strip stands for. Code tells the cells apart by
// this kind, never by what they show or in which font.
enum class TextCellKind {
    Character,     // one character of the text, typed by that character
    ParagraphMark, // the carriage return of a line break, shown as a dot, typed by Enter
    LineFeed,      // the line feed after a paragraph mark: empty, stepped over
    End,           // the blank cell after the last character: nothing is typed there
};

struct TextCell {
    QChar character; // the text's character (CR for a mark, LF for a line feed, blank at the end)
    TextCellKind kind = TextCellKind::Character;
    int left = 0; // pixels of the text area, before scrolling
    int top = 0;
    int line = 0; // 0 for the first line
};

// The geometry of the strip. The flowing-text level window and the text
// exercise both use the defaults: a cell template at (0, 7) of 11 x 22 pixels,
// the margin at 714 and the lower limit of the scrolling at 98.
struct TextLayoutGeometry {
    int templateLeft = 0;
    int templateTop = 7;
    int cellWidth = 11;
    int cellHeight = 22;
    int lineGap = 10;
    int margin = 714;    // a cell whose right edge reaches it starts a new line
    int lowerLimit = 98; // a current cell whose bottom passes it scrolls the strip up

    int linePitch() const { return cellHeight + lineGap; }
    int firstLeft() const { return templateLeft + cellWidth; }
};

// `Übernehmen`: the text laid out as one cell per character with word wrap,
// paragraph marks and a blank end cell. Positions are numbered as the windows
// number them: 1 is the first character, characterCount() + 1 the end cell.
class TextLayout final {
  public:
    TextLayout() : TextLayout(QStringView{}) {}
    explicit TextLayout(QStringView text, const TextLayoutGeometry &geometry = {});

    // The cells to type (`Zeichenzahl`, `Textlaenge`); a bare line feed of
    // the text counts as a carriage return and a line feed.
    int characterCount() const { return static_cast<int>(cells_.size()) - 1; }
    int cellCount() const { return static_cast<int>(cells_.size()); }
    const TextCell &cell(int position) const;
    const std::vector<TextCell> &cells() const { return cells_; }
    const TextLayoutGeometry &geometry() const { return geometry_; }

    int lineCount() const { return cells_.back().line + 1; }
    int lineTop(int line) const { return geometry_.templateTop + line * geometry_.linePitch(); }

    // One tick of the strip's scrolling for the cell at position, when the
    // strip is already scrolled up by scrolledLines lines: at most one line up
    // when the cell's bottom passes the lower limit, then at most one line
    // down when its top lies above the first line. Nothing scrolls while the
    // end cell is current.
    int scrollAfterTick(int position, int scrolledLines) const;

    // What a cell shows: its character, the paragraph dot, nothing for a line
    // feed, a blank for the end cell.
    static QString displayText(const TextCell &cell);

  private:
    TextLayoutGeometry geometry_;
    std::vector<TextCell> cells_;
};

} // namespace tpx
