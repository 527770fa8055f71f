#include "keyboard/keyboardlayout.h"
#include "keyboard/keyboardwidget.h"

#include <QImage>
#include <gtest/gtest.h>

namespace tpx {
namespace {

TEST(KeyboardWidget, standsAtTheKeyboardAreaAndPaintsTheGuidance)
{
    ManualClock clock;
    KeyboardWidget widget(GuidanceForm::TextExercise, clock);
    EXPECT_EQ(widget.geometry(), kKeyboardArea);
    EXPECT_EQ(widget.focusPolicy(), Qt::NoFocus);

    widget.fingerLeuchten({QStringLiteral("f"), CellKind::Text}, false);
    const QImage image = widget.grab().toImage();
    ASSERT_EQ(image.size(), kKeyboardArea.size());
    // The ring round F is white; the same place round G is the dark case.
    const QPoint ring =
        QPoint(keyRect(33).center().x(), keyRect(33).top() - 1) - kKeyboardArea.topLeft();
    const QPoint noRing =
        QPoint(keyRect(34).center().x(), keyRect(34).top() - 1) - kKeyboardArea.topLeft();
    EXPECT_GT(image.pixelColor(ring).lightness(), 200);
    EXPECT_LT(image.pixelColor(noRing).lightness(), 120);
}

TEST(KeyboardWidget, flashShowsAndGoesDarkWhenTheClockMovesOn)
{
    ManualClock clock;
    KeyboardWidget widget(GuidanceForm::OneLine, clock);
    const FlashResult r = widget.tastenLeuchten(u'j');
    EXPECT_EQ(r.first, 36);
    EXPECT_TRUE(r.click);
    const QPoint edge =
        QPoint(keyRect(36).left() + 2, keyRect(36).center().y()) - kKeyboardArea.topLeft();
    const QColor lit = widget.grab().toImage().pixelColor(edge);
    clock.advance(101);
    widget.refreshFlash();
    EXPECT_FALSE(widget.flash().isLit(36));
    const QColor dark = widget.grab().toImage().pixelColor(edge);
    EXPECT_LT(lit.lightness(), dark.lightness()) << "the flash draws a dark border";
}

} // namespace
} // namespace tpx
