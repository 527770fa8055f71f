// Child windows inside a frame's area: they load, unload and take part in the
// activation of the program's windows like top-level windows do.
#include "forms/mdichildwindow.h"
#include "forms/messagedialog.h"
#include "support/windowtesting.h"

#include <QAbstractButton>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

using namespace tpx;
using namespace tpx::testing;

namespace {

// The frame the children open in. Its form is a QMainWindow whose central widget is a QMdiArea,
// and it registers as a main window.
class StubFrame final : public FormWindow {
  public:
    StubFrame() : FormWindow(QStringLiteral("rahmen")) {}
    bool isMainWindow() const override { return true; }
    QMdiArea *mdiArea() const override { return area_; }

  protected:
    QWidget *createForm() override
    {
        auto *form = new QMainWindow;
        form->setObjectName(name());
        area_ = new QMdiArea(form);
        form->setCentralWidget(area_);
        form->resize(800, 600);
        return form;
    }
    // Clearing area_ makes mdiArea return null once the form is unloaded, instead of handing out
    // the area that belonged to the old form.
    void formUnload() override { area_ = nullptr; }

  private:
    QMdiArea *area_ = nullptr;
};

// Counts its activations; its button unloads the child itself.
class StubChild final : public MdiChildWindow {
  public:
    // Every child opens in "rahmen" at (7, 7), the position the sub-window is later expected at.
    explicit StubChild(QString name) : MdiChildWindow(std::move(name), "rahmen", QPoint(7, 7)) {}
    int activations = 0;
    int deactivations = 0;
    bool handlerEnded = false;
    QPointer<QPushButton> button;

  protected:
    QWidget *createForm() override
    {
        auto *form = new QWidget;
        form->setObjectName(name());
        form->setWindowTitle(name());
        form->resize(200, 100);
        button = new QPushButton(QStringLiteral("zu"), form);
        // The child unloads itself from inside its own clicked handler; handlerEnded records
        // whether the window was already unloaded when the handler went on.
        connect(button, &QPushButton::clicked, this, [this] {
            unload();
            // The rest of a handler runs after the window's unload.
            handlerEnded = !isLoaded();
        });
        return form;
    }
    void formActivate() override { ++activations; }
    void formDeactivate() override { ++deactivations; }
};

class ChildWindows : public WindowTest {
  protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // Each name gets a factory; the frame and both children are created through the registry
        // so that it tracks their activation.
        registry->registerWindow("rahmen", [] { return std::make_unique<StubFrame>(); });
        for (const char *name : {"eins", "zwei"})
            registry->registerWindow(name, [name] { return std::make_unique<StubChild>(name); });
        popup = stub("andere");
        frame = registry->window("rahmen");
        eins = registry->window<StubChild>("eins");
        zwei = registry->window<StubChild>("zwei");
        // The frame is shown and settled before every test, so a child always has an area to open
        // into.
        frame->show();
        settle();
    }

    FormWindow *frame = nullptr;
    StubChild *eins = nullptr;
    StubChild *zwei = nullptr;
    StubMainWindow *popup = nullptr;
};

TEST_F(ChildWindows, aChildOpensInsideTheFrameAtItsPlaceWithoutMinimizeOrMaximize)
{
    eins->show();
    settle();
    QMdiSubWindow *sub = frame->mdiArea()->subWindowList().value(0);
    ASSERT_TRUE(sub);
    EXPECT_EQ(sub->widget(), eins->form());
    EXPECT_EQ(sub->pos(), QPoint(7, 7));
    EXPECT_FALSE(sub->windowFlags() &
                 (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    // Equal minimum and maximum sizes mean the sub-window cannot be resized.
    EXPECT_EQ(sub->minimumSize(), sub->maximumSize()) << "a fixed border";
    EXPECT_EQ(registry->activeWindow(), eins);
    EXPECT_EQ(eins->activations, 1);
}

TEST_F(ChildWindows, activationFollowsTheChildrenAndTheTopLevelWindows)
{
    eins->show();
    settle();
    zwei->show();
    settle();
    EXPECT_EQ(eins->deactivations, 1);
    EXPECT_EQ(zwei->activations, 1);

    // The sub-window is the form's parent widget. Activating it through the area, without calling
    // show, must still reach the registry: eins is activated a second time and zwei is
    // deactivated.
    frame->mdiArea()->setActiveSubWindow(
        qobject_cast<QMdiSubWindow *>(eins->form()->parentWidget()));
    settle();
    EXPECT_EQ(registry->activeWindow(), eins);
    EXPECT_EQ(eins->activations, 2);
    EXPECT_EQ(zwei->deactivations, 1);

    // Another top-level window of ours, and back to the frame: the frame's
    // current child is the window that becomes active again.
    popup->show();
    settle();
    // The popup taking activation deactivates the frame's current child, which brings eins to 2
    // deactivations.
    EXPECT_EQ(eins->deactivations, 2);
    frame->form()->activateWindow();
    settle();
    EXPECT_EQ(registry->activeWindow(), eins);
    EXPECT_EQ(eins->activations, 3);
    EXPECT_EQ(popup->deactivations, 1);
}

TEST_F(ChildWindows, aChildMayUnloadItselfInItsOwnHandlerAndLoadAgainAfresh)
{
    eins->show();
    settle();
    QPointer<QWidget> form = eins->form();
    QPointer<QWidget> sub = form->parentWidget();
    QTest::mouseClick(eins->button, Qt::LeftButton);
    settle();
    EXPECT_TRUE(eins->handlerEnded);
    EXPECT_FALSE(eins->isLoaded());
    // Unloading destroys the form and its sub-window, empties the area's list and leaves no active
    // window.
    EXPECT_TRUE(form.isNull());
    EXPECT_TRUE(sub.isNull()) << "the sub-window goes with the form";
    EXPECT_TRUE(frame->mdiArea()->subWindowList().isEmpty());
    EXPECT_EQ(registry->activeWindow(), nullptr);

    eins->show();
    settle();
    // Showing again builds a fresh form in a new sub-window, and that activation is the second one
    // counted.
    EXPECT_EQ(eins->activations, 2);
    EXPECT_EQ(frame->mdiArea()->subWindowList().size(), 1);
}

TEST_F(ChildWindows, closingASubWindowByItsCaptionBarUnloadsTheChild)
{
    eins->show();
    settle();
    QPointer<QWidget> sub = eins->form()->parentWidget();
    // Closing the sub-window is the path a click on its caption bar's close button takes.
    sub->close();
    settle();
    EXPECT_FALSE(eins->isLoaded());
    EXPECT_TRUE(sub.isNull());
}

TEST_F(ChildWindows, theQuestionBoxHasNoIconAndYesAsItsDefault)
{
    QMessageBox *seen = nullptr;
    // frageZeigen blocks in a modal loop, so the checks and the answer are queued with a
    // zero-delay timer that runs inside that loop. Return picks the default button, Yes, which
    // maps to Antwort::Ja.
    QTimer::singleShot(0, [&] {
        seen = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_TRUE(seen);
        EXPECT_EQ(seen->icon(), QMessageBox::NoIcon);
        EXPECT_EQ(seen->windowTitle(), "klasse entfernen?");
        EXPECT_EQ(seen->buttons().size(), 3);
        EXPECT_EQ(seen->defaultButton(), seen->button(QMessageBox::Yes));
        QTest::keyClick(seen, Qt::Key_Return);
    });
    EXPECT_EQ(frageZeigen(frame->form(), "klasse entfernen?", "Soll ...?"), Antwort::Ja);
    ASSERT_TRUE(seen);

    // Escape cancels the box, which maps to Antwort::Abbrechen; an empty title is accepted.
    QTimer::singleShot(0, [] { QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Escape); });
    EXPECT_EQ(frageZeigen(frame->form(), "", "Soll ...?"), Antwort::Abbrechen);
}

} // namespace
