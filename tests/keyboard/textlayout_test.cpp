/*
 * Checks TextLayout, which turns a text into cells numbered from 1, one per character plus an end
 * cell. Cells sit on a grid of 11-pixel columns and 32-pixel lines starting at top 7. A word that
 * would cross the margin moves down together with the blank after it, and a word longer than a
 * line breaks at the margin. A CR LF or a bare LF gives a paragraph mark cell followed by an empty
 * line feed cell at column 0. A table checks chosen cells; further checks cover a long text,
 * display strings, custom geometry, scrolling and the default.
 */
#include "keyboard/textlayout.h"

#include <gtest/gtest.h>
#include <vector>

namespace tpx {
namespace {

// A cell as the table states it: the left edge's column (0 for x = 0, 1 for
// x = 11, ...), the line, and the kind.
struct Expected {
    int position;
    int column;
    int line;
    TextCellKind kind = TextCellKind::Character;
};

struct Case {
    const char *name;
    QString text;
    int characterCount;
    std::vector<Expected> cells; // a selection of cells worth checking
    int lineCount;
};

QString repeated(QChar c, int n)
{
    return QString(n, c);
}

std::vector<Case> cases()
{
    // 62 letters and one blank fill columns 1 to 63 exactly; 70 letters are more than a line
    // holds.
    const QString sixtyTwo = repeated(u'a', 62);
    const QString word70 = repeated(u'x', 70);
    return {
        {"emptyTextGivesOnlyTheEndCell", QString(), 0, {{1, 1, 0, TextCellKind::End}}, 1},
        {"shortTextRunsFromTheFirstCellWithEndCellAfterIt",
         QStringLiteral("Hallo"),
         5,
         {{1, 1, 0}, {5, 5, 0}, {6, 6, 0, TextCellKind::End}},
         1},
        {"sixtyThreeCellsFitTheSixtyFourthWraps",
         // 62 letters, a blank at cell 63, the next word's first letter at 64.
         sixtyTwo + QStringLiteral(" bc"),
         65,
         {{62, 62, 0}, {63, 63, 0}, {64, 1, 1}, {65, 2, 1}, {66, 3, 1, TextCellKind::End}},
         2},
        {"wordWrapsAfterTheBlankBeforeIt",
         repeated(u'a', 58) + QStringLiteral(" wort ende"),
         68,
         {{58, 58, 0}, {59, 59, 0}, {60, 1, 1}, {63, 4, 1}, {64, 5, 1}, {65, 6, 1}},
         2},
        {"blankThatCrossesTheMarginMovesWithItsWord",
         repeated(u'a', 59) + QStringLiteral(" bcd efg"),
         67,
         // cell 64 is the blank after "bcd"; the word and the blank go down together
         {{59, 59, 0}, {60, 60, 0}, {61, 1, 1}, {64, 4, 1}, {65, 5, 1}},
         2},
        {"wordLongerThanALineBreaksAtTheMargin",
         word70,
         70,
         {{1, 1, 0}, {63, 63, 0}, {64, 1, 1}, {70, 7, 1}, {71, 8, 1, TextCellKind::End}},
         2},
        {"longWordAfterABlankMovesDownThenBreaks",
         QStringLiteral("ab ") + word70,
         73,
         {{3, 3, 0}, {4, 1, 1}, {66, 63, 1}, {67, 1, 2}, {73, 7, 2}},
         3},
        {"longWordNeverPullsTextBackAcrossAParagraphMark",
         QStringLiteral("ab cd\r\n") + word70,
         77,
         {{3, 3, 0},
          {6, 6, 0, TextCellKind::ParagraphMark},
          {7, 0, 1, TextCellKind::LineFeed},
          {8, 1, 1},
          {70, 63, 1},
          {71, 1, 2},
          {77, 7, 2}},
         3},
        {"paragraphGivesMarkOnCrAndEmptyLineFeedCell",
         QStringLiteral("ab\r\ncd"),
         6,
         {{2, 2, 0},
          {3, 3, 0, TextCellKind::ParagraphMark},
          {4, 0, 1, TextCellKind::LineFeed},
          {5, 1, 1},
          {6, 2, 1},
          {7, 3, 1, TextCellKind::End}},
         2},
        {"twoParagraphEndsGiveALineWithOnlyAMark",
         QStringLiteral("a\r\n\r\nb"),
         6,
         {{2, 2, 0, TextCellKind::ParagraphMark},
          {3, 0, 1, TextCellKind::LineFeed},
          {4, 1, 1, TextCellKind::ParagraphMark},
          {5, 0, 2, TextCellKind::LineFeed},
          {6, 1, 2}},
         3},
        {"bareLineFeedIsTreatedLikeCrLf",
         QStringLiteral("ab\ncd"),
         6,
         {{2, 2, 0},
          {3, 3, 0, TextCellKind::ParagraphMark},
          {4, 0, 1, TextCellKind::LineFeed},
          {5, 1, 1},
          {7, 3, 1, TextCellKind::End}},
         2},
        {"lineFeedAtTheStartOpensAParagraph",
         QStringLiteral("\nab"),
         4,
         {{1, 1, 0, TextCellKind::ParagraphMark}, {2, 0, 1, TextCellKind::LineFeed}, {3, 1, 1}},
         2},
        {"trailingParagraphPutsTheEndCellOnANewLine",
         QStringLiteral("ab\r\n"),
         4,
         {{3, 3, 0, TextCellKind::ParagraphMark},
          {4, 0, 1, TextCellKind::LineFeed},
          {5, 1, 1, TextCellKind::End}},
         2},
        {"carriageReturnAloneStaysACharacter", QStringLiteral("a\rb"), 3, {{2, 2, 0}}, 1},
    };
}

TEST(TextLayout, tableOfTextsGivesCellPositionsAndKinds)
{
    for (const Case &c : cases()) {
        SCOPED_TRACE(c.name);
        const TextLayout layout(c.text);
        ASSERT_EQ(layout.characterCount(), c.characterCount);
        // The end cell makes cellCount one more than characterCount, and it is also the highest
        // position.
        EXPECT_EQ(layout.cellCount(), c.characterCount + 1);
        EXPECT_EQ(layout.cell(layout.cellCount()).kind, TextCellKind::End);
        EXPECT_EQ(layout.lineCount(), c.lineCount);
        for (const Expected &e : c.cells) {
            SCOPED_TRACE(e.position);
            const TextCell &cell = layout.cell(e.position);
            EXPECT_EQ(cell.left, 11 * e.column);
            EXPECT_EQ(cell.line, e.line);
            EXPECT_EQ(cell.top, 7 + 32 * e.line);
            EXPECT_EQ(cell.kind, e.kind);
        }
    }
}

TEST(TextLayout, everyCellStaysInsideTheMarginAndLinesGoDown)
{
    QString text;
    // Every 17th entry is a 50-letter word with no blank after it, so it runs into the following
    // word to make a longer one.
    for (int i = 0; i < 300; ++i)
        text += (i % 17 == 0) ? QStringLiteral("Donaudampfschifffahrtsgesellschaftskapitaensmuetze")
                              : QStringLiteral("Wort%1 ").arg(i);
    // The text ends with CR LF and a bare LF, giving two paragraph ends in a row.
    text += QStringLiteral("\r\n\nEnde");
    const TextLayout layout(text);
    int line = 0;
    for (const TextCell &cell : layout.cells()) {
        // With margin 714 a cell at column 63 (left 693) still fits; column 64 (left 704) would
        // reach 715.
        EXPECT_LT(cell.left + 11, 714);
        EXPECT_GE(cell.line, line);
        EXPECT_LE(cell.line, line + 1);
        EXPECT_EQ(cell.top, layout.lineTop(cell.line));
        line = cell.line;
    }
}

TEST(TextLayout, cellsKeepTheirCharactersAndShowMarksAsDots)
{
    const TextLayout layout(QStringLiteral("Ä\r\nb"));
    EXPECT_EQ(layout.cell(1).character, QChar(u'Ä'));
    EXPECT_EQ(TextLayout::displayText(layout.cell(1)), QStringLiteral("Ä"));
    EXPECT_EQ(layout.cell(2).character, QChar(u'\r'));
    // Positions: Ä 1, CR 2, LF 3, b 4, end 5; the CR shows as a filled circle, the LF cell as
    // nothing and the end cell as a blank.
    EXPECT_EQ(TextLayout::displayText(layout.cell(2)), QStringLiteral("\u25cf"));
    EXPECT_EQ(TextLayout::displayText(layout.cell(3)), QString());
    EXPECT_EQ(TextLayout::displayText(layout.cell(5)), QStringLiteral(" "));
}

TEST(TextLayout, geometryMovesTheTemplateAndTheMargin)
{
    TextLayoutGeometry g;
    g.templateLeft = 5;
    g.templateTop = 3;
    g.margin = 61; // cells at 16, 27, 38, 49; the fifth reaches the margin
    const TextLayout layout(QStringLiteral("abc def\r\ng"), g);
    EXPECT_EQ(layout.cell(1).left, 16);
    EXPECT_EQ(layout.cell(1).top, 3);
    EXPECT_EQ(layout.cell(5).left, 16); // "def" wrapped after the blank
    EXPECT_EQ(layout.cell(5).top, 35);
    EXPECT_EQ(layout.cell(9).left, 5); // the line feed cell at the template's left
    EXPECT_EQ(layout.cell(10).left, 16);
}

struct ScrollCase {
    const char *name;
    int position;
    int scrolledBefore;
    int scrolledAfter;
};

TEST(TextLayout, scrollTickFollowsTheCurrentCell)
{
    // Four lines of 63 cells each (wrapped at the blanks).
    QString text;
    for (int i = 0; i < 4; ++i)
        text += repeated(QChar(u'a' + i), 62) + u' ';
    // trimmed drops the last blank, so the end cell follows the 62 d's on the fourth line; each
    // line starts at k * 63 + 1.
    const TextLayout layout(text.trimmed());
    ASSERT_EQ(layout.lineCount(), 4);
    const int endCell = layout.cellCount();
    // The view holds three lines, and each tick moves the scroll by at most one line toward the
    // current cell; that is why position 1 from scroll 2 gives 1, not 0.
    const std::vector<ScrollCase> scrollCases = {
        {"thirdLineStaysInView", 2 * 63 + 1, 0, 0},
        {"fourthLineScrollsUpOneLine", 3 * 63 + 1, 0, 1},
        {"fourthLineAlreadyInViewStays", 3 * 63 + 1, 1, 1},
        {"firstLineAboveTheViewScrollsDown", 1, 1, 0},
        {"twoLinesOutOfViewTakeOneStepPerTick", 1, 2, 1},
        {"endCellNeverScrolls", endCell, 0, 0},
    };
    for (const ScrollCase &c : scrollCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(layout.scrollAfterTick(c.position, c.scrolledBefore), c.scrolledAfter);
    }
}

TEST(TextLayout, defaultLayoutIsTheEmptyText)
{
    // A default-built layout behaves like the empty text, with the end cell at position 1.
    const TextLayout layout;
    EXPECT_EQ(layout.characterCount(), 0);
    EXPECT_EQ(layout.cell(1).kind, TextCellKind::End);
}

} // namespace
} // namespace tpx
