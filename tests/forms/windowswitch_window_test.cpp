/*
 * Tests the switch between main windows: a stub's button switches to the window named as its
 * second name, which unloads the old window and loads the next behind a full-screen, frameless
 * grey cover that is enabled while loading and disabled afterwards. A window object outlives its
 * unloads and keeps its fields, while its form and controls are rebuilt on each load. Unloading
 * stops the form's timers and blocks their signals at once, but the form is deleted only once
 * events are settled. A switch to a name with no registered window leaves everything as it was.
 */
#include "support/windowtesting.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

using namespace tpx;
using namespace tpx::testing;

namespace {

class WindowSwitch : public WindowTest {};

TEST_F(WindowSwitch, switchFromTheWindowsOwnClickLeavesExactlyOnePage)
{
    // A and B name each other, so each one's button switches to the other.
    StubMainWindow *a = stub(QStringLiteral("A"), QStringLiteral("B"));
    StubMainWindow *b = stub(QStringLiteral("B"), QStringLiteral("A"));
    // The cover is up before the switch, so the checks below see it kept visible and disabled.
    registry->cover().show();
    a->show();
    QPointer<QWidget> oldForm = a->form();

    QTest::mouseClick(a->button, Qt::LeftButton);
    settle();

    EXPECT_FALSE(a->isLoaded());
    // The switch runs inside the old form's own click handler, yet settle is enough to have that
    // form deleted.
    EXPECT_TRUE(oldForm.isNull()) << "the old window must be gone once the handler returned";
    ASSERT_TRUE(b->isLoaded());
    const auto pages = visiblePages();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages.front(), b->form());
    EXPECT_EQ(livingForms(), 1);
    EXPECT_TRUE(registry->cover().form()->isVisible());
    EXPECT_FALSE(registry->cover().isEnabled());
    EXPECT_EQ(registry->mainWindow(), b);
}

TEST_F(WindowSwitch, twoSwitchesInARowReloadTheWindowAndKeepItsInstanceVariables)
{
    StubMainWindow *a = stub(QStringLiteral("A"), QStringLiteral("B"));
    StubMainWindow *b = stub(QStringLiteral("B"), QStringLiteral("A"));
    a->show();
    // A field of the window object, not of its form, so it outlives the unload.
    a->kept = 42;
    QPointer<PictureButtonWidget> firstButton = a->button;

    QTest::mouseClick(a->button, Qt::LeftButton);
    settle();
    QTest::mouseClick(b->button, Qt::LeftButton);
    settle();

    EXPECT_EQ(a->loads, 2);
    EXPECT_EQ(b->loads, 1);
    EXPECT_EQ(a->kept, 42);
    EXPECT_TRUE(firstButton.isNull()) << "controls are rebuilt on every load";
    ASSERT_FALSE(a->button.isNull());
    EXPECT_FALSE(b->isLoaded());
    const auto pages = visiblePages();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages.front(), a->form());
    EXPECT_EQ(livingForms(), 1);
}

TEST_F(WindowSwitch, nextWindowLoadsBehindTheEnabledCoverAfterTheOldOneWent)
{
    StubMainWindow *a = stub(QStringLiteral("A"), QStringLiteral("B"));
    StubMainWindow *b = stub(QStringLiteral("B"));
    a->show();
    bool coverEnabled = false;
    bool coverVisible = false;
    bool oldUnloaded = false;
    // Runs during B's load and records the state at that moment: the cover enabled and shown, A
    // already unloaded.
    b->onLoad = [&] {
        coverEnabled = registry->cover().isEnabled();
        coverVisible = registry->cover().form()->isVisible();
        oldUnloaded = !a->isLoaded();
    };

    // No settle here: the whole switch, load included, runs inside the click.
    QTest::mouseClick(a->button, Qt::LeftButton);

    EXPECT_TRUE(coverEnabled);
    EXPECT_TRUE(coverVisible);
    EXPECT_TRUE(oldUnloaded);
    EXPECT_FALSE(registry->cover().isEnabled()) << "the cover is disabled again after the switch";
    QWidget *cover = registry->cover().form();
    EXPECT_EQ(cover->geometry(), cover->screen()->geometry());
    EXPECT_TRUE(cover->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(cover->palette().color(QPalette::Window), QColor(224, 224, 224));
    // Lets the deletion of A's form run before the fixture ends.
    settle();
}

TEST_F(WindowSwitch, switchToAWindowThatDoesNotExistYetChangesNothing)
{
    // No window is registered as "Tastatur0" in this fixture.
    StubMainWindow *a = stub(QStringLiteral("A"), QStringLiteral("Tastatur0"));
    a->show();

    QTest::mouseClick(a->button, Qt::LeftButton);
    settle();

    EXPECT_TRUE(a->isLoaded());
    EXPECT_TRUE(a->form()->isVisible());
    EXPECT_EQ(a->loads, 1);
    // The cover was never loaded: the switch gave up before covering.
    EXPECT_FALSE(registry->cover().isLoaded());
}

TEST_F(WindowSwitch, unloadedWindowStopsItsTimersAndSendsNoSignals)
{
    StubMainWindow *a = stub(QStringLiteral("A"));
    a->show();
    // A child of the form, so it goes when the form is deleted.
    auto *timer = new QTimer(a->form());
    timer->start(1000);
    int ticks = 0;
    QObject::connect(timer, &QTimer::timeout, [&] { ++ticks; });
    QPointer<QTimer> watched = timer;

    a->unload();
    // Right after unload the form still exists: its timer is stopped and silenced, and only settle
    // deletes it.
    ASSERT_FALSE(watched.isNull());
    EXPECT_FALSE(watched->isActive());
    EXPECT_TRUE(watched->signalsBlocked());
    settle();

    EXPECT_EQ(ticks, 0);
    EXPECT_TRUE(watched.isNull());
}

TEST_F(WindowSwitch, activatingTheDisabledCoverBringsTheCurrentWindowBack)
{
    StubMainWindow *a = stub(QStringLiteral("A"), QStringLiteral("B"));
    StubMainWindow *b = stub(QStringLiteral("B"));
    a->show();
    QTest::mouseClick(a->button, Qt::LeftButton);
    settle();
    const int activations = b->activations;

    // The window system hands the focus to the cover, which passes it on to the current window.
    registry->cover().form()->windowHandle()->requestActivate();
    settle();

    EXPECT_EQ(QGuiApplication::focusWindow(), b->form()->windowHandle());
    EXPECT_EQ(b->activations, activations) << "coming back from the cover is no new activation";
    EXPECT_EQ(registry->activeWindow(), b);
}

TEST_F(WindowSwitch, showingALoadedWindowOnlyBringsItToTheFront)
{
    StubMainWindow *a = stub(QStringLiteral("A"));
    a->show();
    QPointer<QWidget> form = a->form();
    // A second show of a loaded window keeps its form and counts neither a load nor an activation.
    a->show();
    EXPECT_EQ(a->loads, 1);
    EXPECT_EQ(a->form(), form.data());
    EXPECT_EQ(a->activations, 1);
}

} // namespace
