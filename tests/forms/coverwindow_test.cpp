#include "forms/coverwindow.h"
#include "support/windowtesting.h"

#include <QPaintEvent>

using namespace tpx;
using namespace tpx::testing;

namespace {

// The order in which the watched windows receive their paints.
class PaintOrder final : public QObject {
  public:
    void watch(QWidget *window) { window->installEventFilter(this); }
    QStringList order;

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            order.append(watched->objectName());
        return false;
    }
};

class CoverPaint : public WindowTest {
  protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        page = stub(QStringLiteral("Lern1"));
        page->load();
        registry->cover().load();
        paints.watch(page->form());
        paints.watch(registry->cover().form());
    }

    StubMainWindow *page = nullptr;
    PaintOrder paints;
};

// The page a child waits for comes first; the cover, as large as the screen,
// after it, on a platform where the window system can't fill it either.
TEST_F(CoverPaint, aCoverShownBehindAPageIsPaintedOnlyAfterThePage)
{
    registry->cover().showBehind(*page);
    settle();

    ASSERT_FALSE(paints.order.isEmpty());
    EXPECT_EQ(paints.order.first(), QStringLiteral("Lern1")) << paints.order.join(u' ').toStdString();
    EXPECT_TRUE(paints.order.contains(QStringLiteral("frmTemp")))
        << "the cover is never painted: " << paints.order.join(u' ').toStdString();
    EXPECT_TRUE(registry->cover().form()->updatesEnabled());
}

TEST_F(CoverPaint, aCoverShownOnItsOwnIsPaintedAtOnce)
{
    registry->cover().show();
    settle();

    EXPECT_EQ(paints.order, QStringList{QStringLiteral("frmTemp")});
}

// Should the page go before its first paint, the cover is painted all the same.
TEST_F(CoverPaint, aCoverWhosePageGoesBeforeItsPaintIsStillPainted)
{
    registry->cover().showBehind(*page);
    page->unload();
    settle();

    EXPECT_TRUE(paints.order.contains(QStringLiteral("frmTemp")));
}

} // namespace
