#include "forms/centring.h"

#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

using namespace tpx;

namespace {

struct CentringCase {
    const char *name;
    QRect screen;
    QSize inner;
    QMargins frame;
    QPoint corner; // where the frame's top left corner goes
};

// Every window is centred by its frame: a caption bar counts, so a framed
// window does not sit a caption bar low over the window below it.
TEST(Centring, placesTheFrameInTheMiddleOfTheWholeScreen)
{
    const CentringCase cases[] = {
        {"borderlessExercise", QRect(0, 0, 1024, 768), QSize(800, 600), QMargins(), QPoint(112, 84)},
        {"exerciseOnASmallScreenIsNotClamped", QRect(0, 0, 640, 480), QSize(800, 600), QMargins(),
         QPoint(-80, -60)},
        {"helpWithCaptionBar", QRect(0, 0, 1024, 768), QSize(610, 473), QMargins(4, 24, 4, 4),
         QPoint(203, 133)},
        {"oddRestRoundsDown", QRect(0, 0, 1025, 769), QSize(610, 473), QMargins(4, 24, 4, 4),
         QPoint(203, 134)},
        {"secondScreen", QRect(1280, 0, 1024, 768), QSize(800, 600), QMargins(), QPoint(1392, 84)},
    };
    for (const CentringCase &c : cases) {
        EXPECT_EQ(zentriert(c.screen, c.inner, c.frame), c.corner) << c.name;
        EXPECT_EQ(zentriert(c.screen, c.inner.grownBy(c.frame)), c.corner) << c.name;
    }
}

TEST(Centring, aWindowWithoutFrameStandsCentredWithItsInnerArea)
{
    QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint);
    window.resize(400, 300);
    zentrieren(window);
    window.show();
    const QRect screen = window.screen()->geometry();
    EXPECT_EQ(window.frameGeometry().center(), screen.center());
}

} // namespace
