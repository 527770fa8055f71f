/*
 * Checks the text strip widget that shows a TextLayout. It paints each cell in the colour set for
 * it and keeps glyphs and the paragraph dot inside their cells. Setting a layout resets the
 * colours and the scroll, and scrolled lines shift the picture up. The helpers turn a cell's
 * layout position into widget pixels by taking the scrolled lines' pitch off its top. The last
 * check shows the strip in a real window with focus and records what reaches its KeyReceiver, one
 * entry per key-down, character and key-up.
 */
#include "keyboard/textdisplaywidget.h"
#include "support/typing.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QStringList>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace tpx {
namespace {

QImage grabOf(TextDisplayWidget &w)
{
    // RGB32 makes every pixel an opaque QRgb that compares directly with the widget's colour
    // constants.
    return w.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The colour of a cell's top left corner, which no glyph covers.
QRgb cornerOf(const QImage &image, const TextDisplayWidget &w, int position)
{
    const TextCell &cell = w.textLayout().cell(position);
    // Cell tops are stored unscrolled; each scrolled line moves the picture up by one line pitch.
    const int shift = w.scrolledLines() * w.textLayout().geometry().linePitch();
    return image.pixel(cell.left + 1, cell.top - shift + 1);
}

int darkPixelsIn(const QImage &image, const QRect &box)
{
    // A pixel with grey below 100 counts as ink; both edges of the box are included.
    int dark = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            if (qGray(image.pixel(x, y)) < 100)
                ++dark;
    return dark;
}

QRect boxOf(const TextDisplayWidget &w, int position)
{
    const TextCell &cell = w.textLayout().cell(position);
    const TextLayoutGeometry &g = w.textLayout().geometry();
    // A full cell-sized box at the cell's scrolled position, as cornerOf reads it.
    return {cell.left, cell.top - w.scrolledLines() * g.linePitch(), g.cellWidth, g.cellHeight};
}

TEST(TextDisplayWidget, paintsTheColoursTheWindowSetsPerCell)
{
    TextDisplayWidget w;
    // 15 characters, with CR and LF counted singly, so the end cell is position 16.
    w.setTextLayout(TextLayout(QStringLiteral("Wasser\r\nfliesst")));
    w.setCellColor(1, QColor(TextDisplayWidget::Correct));
    w.setCellColor(2, QColor(TextDisplayWidget::Wrong));
    w.setCellColor(3, QColor(TextDisplayWidget::Current));
    w.setCellColor(4, QColor(TextDisplayWidget::CurrentBlink));
    const QImage image = grabOf(w);
    ASSERT_EQ(image.size(), QSize(722, 106));
    EXPECT_EQ(cornerOf(image, w, 1), TextDisplayWidget::Correct);
    EXPECT_EQ(cornerOf(image, w, 2), TextDisplayWidget::Wrong);
    EXPECT_EQ(cornerOf(image, w, 3), TextDisplayWidget::Current);
    EXPECT_EQ(cornerOf(image, w, 4), TextDisplayWidget::CurrentBlink);
    EXPECT_EQ(cornerOf(image, w, 5), TextDisplayWidget::White);
    EXPECT_EQ(cornerOf(image, w, 16), TextDisplayWidget::White); // end cell
}

TEST(TextDisplayWidget, charactersAndTheParagraphDotStayInsideTheirCells)
{
    TextDisplayWidget w;
    // Positions: W 1, g 2, the CR as dot 3, the empty line feed cell 4, Ä 5, y 6.
    w.setTextLayout(TextLayout(QStringLiteral("Wg\r\nÄy")));
    // The gap band checked last starts at y = 29, the first line's top 7 plus the cell height 22,
    // and stays above the second line's top at 39, so g and y must end inside their cells.
    const QImage image = grabOf(w);
    EXPECT_GT(darkPixelsIn(image, boxOf(w, 1)), 20); // "W"
    EXPECT_GT(darkPixelsIn(image, boxOf(w, 3)), 20); // the paragraph dot
    EXPECT_EQ(darkPixelsIn(image, boxOf(w, 4)), 0);  // the empty line feed cell
    EXPECT_GT(darkPixelsIn(image, boxOf(w, 5)), 20); // "Ä"
    // Nothing of the glyphs reaches into the gap between the lines.
    EXPECT_EQ(darkPixelsIn(image, QRect(0, 7 + 22, 722, 10)), 0);
}

TEST(TextDisplayWidget, newLayoutTurnsEveryCellWhiteAndScrollsToTheTop)
{
    TextDisplayWidget w;
    w.setTextLayout(TextLayout(QStringLiteral("abc")));
    w.setCellColor(2, QColor(TextDisplayWidget::Wrong));
    // The scroll is set before the layout is replaced, so the reset to 0 can be seen.
    w.setScrolledLines(1);
    w.setTextLayout(TextLayout(QStringLiteral("abc")));
    EXPECT_EQ(w.cellColor(2), QColor(TextDisplayWidget::White));
    EXPECT_EQ(w.scrolledLines(), 0);
    // A position past the end cell has no colour and gives an invalid QColor.
    EXPECT_FALSE(w.cellColor(99).isValid());
}

TEST(TextDisplayWidget, scrolledStripShowsTheFourthLineInTheThird)
{
    QString text;
    // Each line is 62 letters and a blank, 63 cells, so the fourth line starts at 3 * 63 + 1 =
    // 190.
    for (int i = 0; i < 4; ++i)
        text += QString(62, QChar(u'a' + i)) + u' ';
    TextDisplayWidget w;
    w.setTextLayout(TextLayout(text));
    const int fourthLine = 3 * 63 + 1;
    w.setCellColor(fourthLine, QColor(TextDisplayWidget::Current));
    // From scroll 0, a current cell on the fourth line scrolls one line up.
    w.setScrolledLines(w.textLayout().scrollAfterTick(fourthLine, 0));
    ASSERT_EQ(w.scrolledLines(), 1);
    const QImage image = grabOf(w);
    // With one line scrolled, the fourth line sits in the third row at top 7 + 2 * 32 = 71; x 12
    // is one pixel inside column 1, which starts at 11.
    EXPECT_EQ(image.pixel(12, 71 + 1), TextDisplayWidget::Current);
    EXPECT_GT(darkPixelsIn(image, QRect(11, 7, 11, 22)), 0); // the second line now on top
}

class Recorder final : public KeyReceiver {
  public:
    // Each call is written as d, p or u plus its number, so a stroke reads as one list.
    void keyDown(int vk, Qt::KeyboardModifiers) override { calls << QStringLiteral("d%1").arg(vk); }
    void keyPress(int code) override { calls << QStringLiteral("p%1").arg(code); }
    void keyUp(int vk) override { calls << QStringLiteral("u%1").arg(vk); }
    QStringList calls;
};

TEST(TextDisplayWidget, typedKeysReachTheReceiverWithTabAndDeadKeys)
{
    QWidget window;
    auto *strip = new TextDisplayWidget(&window);
    auto *other = new QLineEdit(&window);
    auto *box = new QVBoxLayout(&window);
    box->addWidget(strip);
    box->addWidget(other);
    Recorder recorder;
    strip->setKeyReceiver(&recorder);
    window.show();
    // The window is activated and the strip focused so key events reach the strip.
    QApplication::setActiveWindow(&window);
    strip->setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ASSERT_TRUE(strip->hasFocus());

    // typeText sends real key events; in the expected list the dead circumflex gives no press
    // until e follows, and Tab arrives as a character.
    test::typeText(strip, u"aÄ\t");
    test::clickKey(strip, Qt::Key_Dead_Circumflex);
    test::typeText(strip, u"e@");
    EXPECT_EQ(recorder.calls, QStringList({"d65",  "p97",  "u65",                     // a
                                           "d16",  "d222", "p196", "u222", "u16",     // Ä
                                           "d9",   "p9",   "u9",                      // Tab
                                           "d220", "u220", "d69",  "p234", "u69",     // ^ e
                                           "d165", "d81",  "p64",  "u81",  "u165"})); // @
    EXPECT_TRUE(strip->hasFocus()); // Tab did not move the focus
    EXPECT_FALSE(strip->testAttribute(Qt::WA_InputMethodEnabled));
}

} // namespace
} // namespace tpx
