/*
 * Tests the rules of a pop-up window opened over a main window: it closes when another window of
 * the program becomes active, stays open while another program or its own message box has the
 * focus, unloads by its caption's close button and is built afresh when shown again. The fixture
 * registers a StubPopup under "Konto", shows the opener and then the pop-up, settling after each,
 * so every test begins with the pop-up loaded and active. StubPopup counts its activations, which
 * tells a real window change from a mere return of the focus. A second suite checks activation
 * reports that arrive late.
 */
#include "forms/popupwindow.h"
#include "support/windowtesting.h"

#include <QGuiApplication>
#include <QMessageBox>

using namespace tpx;
using namespace tpx::testing;

namespace {

// A pop-up whose form is a bare window named after it; activations counts each call of
// formActivate.
class StubPopup final : public PopupWindow {
  public:
    explicit StubPopup(QString name) : PopupWindow(std::move(name)) {}
    int activations = 0;

  protected:
    QWidget *createForm() override
    {
        // No parent and Qt::Window: the form is a top-level window of its own, so activating it is
        // a window change the platform reports.
        auto *form = new QWidget(nullptr, Qt::Window);
        form->setObjectName(name());
        form->resize(300, 200);
        return form;
    }
    void formActivate() override { ++activations; }
};

class PopupRules : public WindowTest {
  protected:
    // The opener is shown and settled before the pop-up, so the pop-up's activation is reported
    // last; the asserts stop any test that would start from another state.
    void SetUp() override
    {
        WindowTest::SetUp();
        main = stub(QStringLiteral("Lern1"));
        registry->registerWindow(QStringLiteral("Konto"), [] {
            return std::make_unique<StubPopup>(QStringLiteral("Konto"));
        });
        popup = registry->window<StubPopup>(QStringLiteral("Konto"));
        main->show();
        settle();
        popup->show();
        settle();
        ASSERT_TRUE(popup->isLoaded());
        ASSERT_EQ(registry->activeWindow(), popup);
    }

    // Activation arrives as events from the window system, so settle runs them before the test
    // looks.
    void activate(QWidget *w)
    {
        w->activateWindow();
        settle();
    }

    StubMainWindow *main = nullptr;
    StubPopup *popup = nullptr;
};

TEST_F(PopupRules, closesWhenAnotherWindowOfTheProgramBecomesActive)
{
    // Read first, since the set-up already activated the opener once.
    const int mainActivations = main->activations;
    QPointer<QWidget> form = popup->form();

    activate(main->form());

    EXPECT_FALSE(popup->isLoaded());
    EXPECT_TRUE(form.isNull());
    EXPECT_EQ(main->activations, mainActivations + 1) << "the opener's activation runs again";
}

TEST_F(PopupRules, staysOpenWhileAnotherProgramHasTheFocus)
{
    // The platform reports no window of ours when another program is active.
    emit qGuiApp->focusWindowChanged(nullptr);
    settle();
    EXPECT_TRUE(popup->isLoaded());

    // Back to the pop-up itself: nothing runs, it stays.
    emit qGuiApp->focusWindowChanged(popup->form()->windowHandle());
    settle();
    EXPECT_TRUE(popup->isLoaded());
    // Still the one activation of the set-up: a return from another program is no new activation.
    EXPECT_EQ(popup->activations, 1);

    // Back to the opener: now it closes.
    activate(main->form());
    EXPECT_FALSE(popup->isLoaded());
}

TEST_F(PopupRules, staysOpenWhileItsOwnMessageBoxHasTheFocus)
{
    // Its parent is the pop-up's form, which makes the box the pop-up's own.
    auto *box = new QMessageBox(QMessageBox::Information, QStringLiteral("Hinweis"),
                                QStringLiteral("Text"), QMessageBox::Ok, popup->form());
    // The box deletes itself once closed, so nothing of it outlives the test.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->show();
    activate(box);
    EXPECT_TRUE(popup->isLoaded());

    box->close();
    activate(popup->form());
    EXPECT_TRUE(popup->isLoaded());
    EXPECT_EQ(popup->activations, 1) << "a message box is no window change";
}

TEST_F(PopupRules, captionCloseButtonUnloadsIt)
{
    popup->form()->close();
    settle();
    EXPECT_FALSE(popup->isLoaded());
    // Only the opener's form is left.
    EXPECT_EQ(livingForms(), 1);
}

TEST_F(PopupRules, reopeningBuildsAFreshWindowAndActivatesIt)
{
    QPointer<QWidget> first = popup->form();
    activate(main->form());
    popup->show();
    settle();
    EXPECT_TRUE(first.isNull());
    ASSERT_TRUE(popup->isLoaded());
    // One activation from the set-up's show, one from the rebuilt form.
    EXPECT_EQ(popup->activations, 2);
}

TEST_F(PopupRules, windowSwitchClosesAnOpenPopup)
{
    StubMainWindow *next = stub(QStringLiteral("Tastatur0"));
    Fensterwechsel(*main, *next);
    settle();
    EXPECT_FALSE(popup->isLoaded());
    EXPECT_TRUE(next->isLoaded());
}

} // namespace

namespace {

class LateReports : public WindowTest {};

// Both shows run before any settle, so the opener's activation is reported after the pop-up is up;
// that late report leaves the pop-up open, while a later activation of the opener closes it.
TEST_F(LateReports, aLateReportOfTheOpenerDoesNotClosePopupShownSince)
{
    StubMainWindow *main = stub(QStringLiteral("Lern1"));
    registry->registerWindow(QStringLiteral("Konto"),
                             [] { return std::make_unique<StubPopup>(QStringLiteral("Konto")); });
    auto *popup = registry->window<StubPopup>(QStringLiteral("Konto"));
    // Both shows happen before the window system reports either activation.
    main->show();
    popup->show();
    settle();
    EXPECT_TRUE(popup->isLoaded());
    EXPECT_EQ(main->activations, 1);

    main->form()->activateWindow();
    settle();
    EXPECT_FALSE(popup->isLoaded());
    EXPECT_EQ(main->activations, 2);
}

} // namespace
