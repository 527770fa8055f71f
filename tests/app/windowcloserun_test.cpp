// Closing or minimising a window through the window system (the close
// request Alt+F4 or the window menu's "Close" send, "Iconify"): an exercise
// window ends the exercise as its end button does, and no window leaves the
// grey cover alone.
#include "programruntesting.h"

#include "course/coursehomewindow.h"
#include "course/lessonpicturewidget.h"
#include "forms/exerciseframewindow.h"
#include "forms/programend.h"
#include "forms/sounds.h"
#include "settings/settingsframewindow.h"
#include "settings/settingswindows.h"
#include "shell/titlepagewindow.h"
#include "texttyping/evaluationsheetwindow.h"

#include <QAction>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <functional>

using namespace tpx;
using namespace tpx::testing;

namespace {

using WindowCloseRun = TitlePageRunTest;

TEST_F(WindowCloseRun, closingAnyExerciseWindowEndsItOnTheTitlePageAndItStartsAgain)
{
    struct Case {
        // Name of the window that the close request goes to.
        const char *fenster;
        // The title page button that starts the exercise.
        int uebung;
        // The lesson the account stands at; a level window opens from the
        // course home by the lesson's kind.
        int lektion = 1;
        // Set where the named window is a level window, opened by the course home's new-game
        // button.
        bool stufe = false;
        // Set where the evaluation sheet is shown beside the window; it has to be unloaded with
        // it.
        bool auswertung = false;
    };
    // Tastatur1 and Tastatur2 both start from exercise 1; lesson 1 or 5 decides which level window
    // opens.
    const Case cases[] = {
        {"Tastatur0", 1},
        {"Tastatur1", 1, 1, true},
        {"Tastatur2", 1, 5, true},
        {"Textübung0", 2, 1, false, true},
        {"Tastatur3", 3},
        {"Tetris", 4},
        {"Fließband", 5},
    };
    auto *page = registry->window<TitlePageWindow>(QStringLiteral("Lern1"));
    auto *home = registry->window<CourseHomeWindow>(CourseHomeWindow::Name);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fenster);
        const QString name = QString::fromUtf8(c.fenster);
        // The account is set to the case's lesson before each case opens its exercise.
        ASSERT_NO_FATAL_FAILURE(stelle(c.lektion, 1));
        ASSERT_NO_FATAL_FAILURE(openExercise(c.uebung));
        if (c.stufe) {
            ASSERT_TRUE(home->isLoaded());
            QTest::mouseClick(home->cmdNeuesSpiel(), Qt::LeftButton);
            settle();
        }
        auto *window = registry->window<Uebungsrahmen>(name);
        ASSERT_TRUE(window->isLoaded());
        // The sheet is fetched in every case, so cases without it still check that it ends
        // unloaded.
        FormWindow *sheet = registry->window(EvaluationSheetWindow::Name);
        if (c.auswertung) {
            sheet->show();
            window->form()->activateWindow();
            settle();
            ASSERT_TRUE(sheet->isLoaded());
        }
        const QStringList soundsBefore = sounds();

        // Closing the window handle sends the request Alt+F4 sends; true means the window took it.
        ASSERT_TRUE(window->form()->windowHandle()->close());
        settle();

        EXPECT_FALSE(window->isLoaded());
        EXPECT_FALSE(sheet->isLoaded());
        ASSERT_TRUE(page->isLoaded());
        // The title page is the main window again and the only visible page, and the close adds
        // exactly one button sound.
        EXPECT_EQ(registry->mainWindow(), page);
        EXPECT_EQ(visiblePages(), std::vector<QWidget *>{page->form()});
        EXPECT_EQ(sounds(), soundsBefore + QStringList{sounds::Knopf});

        // The child starts the same exercise again from the title page.
        ASSERT_NO_FATAL_FAILURE(openExercise(c.uebung));
        // A level case reopens on the course home, so that window is checked and ended by its end
        // picture.
        const QString opened = c.stufe ? CourseHomeWindow::Name : name;
        EXPECT_TRUE(registry->window(opened)->isLoaded());
        QTest::mouseClick(registry->window<Uebungsrahmen>(opened)->imgEnde(), Qt::LeftButton);
        settle();
        // Each case must end on the loaded title page for the next one.
        ASSERT_TRUE(page->isLoaded());
    }
}

TEST_F(WindowCloseRun, closingTheTitlePageAsksTheEndQuestionAsItsEndPictureDoes)
{
    auto *page = registry->window<TitlePageWindow>(QStringLiteral("Lern1"));
    // The grey cover is shown before the page, as it lies behind every window of the run.
    registry->cover().show();
    page->show();
    settle();
    int ends = 0;
    // The scoped hook counts program ends instead of ending; the count must stay zero.
    const ScopedProgrammEnde ende([&] { ++ends; });
    const QStringList soundsBefore = sounds();

    // The page refuses the close, so close() returns false, and shows its end question instead.
    EXPECT_FALSE(page->form()->windowHandle()->close()) << "the page turns the close down";
    settle();

    ASSERT_TRUE(page->isLoaded());
    EXPECT_TRUE(page->form()->isVisible());
    // The end question's frame replaces the group frame.
    EXPECT_TRUE(page->rahmen(TitlePageWindow::Rahmen::Ende)->isVisible());
    EXPECT_FALSE(page->rahmen(TitlePageWindow::Rahmen::Klasse)->isVisible());
    EXPECT_EQ(sounds(), soundsBefore + QStringList{sounds::Knopf});
    EXPECT_EQ(ends, 0);

    // A second close while the question is open leaves it open.
    EXPECT_FALSE(page->form()->windowHandle()->close());
    settle();
    EXPECT_TRUE(page->rahmen(TitlePageWindow::Rahmen::Ende)->isVisible());
    EXPECT_EQ(ends, 0);

    auto *nein = page->form()->findChild<QWidget *>(QStringLiteral("cmdNein"));
    ASSERT_NE(nein, nullptr);
    // Answering no hides the question and shows the group frame again.
    QTest::mouseClick(nein, Qt::LeftButton, {}, nein->rect().center());
    settle();
    EXPECT_FALSE(page->rahmen(TitlePageWindow::Rahmen::Ende)->isVisible());
    EXPECT_TRUE(page->rahmen(TitlePageWindow::Rahmen::Klasse)->isVisible());
}

TEST_F(WindowCloseRun, closingAnyOtherWindowLeavesAWindowInFrontOfTheCover)
{
    auto *page = registry->window<TitlePageWindow>(QStringLiteral("Lern1"));
    auto *home = registry->window<CourseHomeWindow>(CourseHomeWindow::Name);
    auto *frame = registry->window<SettingsFrameWindow>(einst::Rahmen);
    // Switches from the title page straight to the settings frame through Fensterwechsel, without
    // the keypad.
    const auto einstellungen = [&] {
        page->show();
        settle();
        Fensterwechsel(*page, *frame);
        settle();
        ASSERT_TRUE(frame->isLoaded());
    };
    struct Case {
        const char *fenster;
        // Opens the window from the title page; it is closed next.
        std::function<void()> oeffnen;
        // The main window in front afterwards, and whether the closed one stays.
        QString vorne;
        // Set only for frmTemp, the one window that stays loaded and visible after the close.
        bool bleibt = false;
    };
    const Case cases[] = {
        {"frmTemp", [&] { page->show(); }, QStringLiteral("Lern1"), true},
        {"Konto",
         [&] {
             ASSERT_NO_FATAL_FAILURE(lenaWaehlen());
             QTest::mouseClick(page->cmdKonto(), Qt::LeftButton);
         },
         QStringLiteral("Lern1")},
        {"Hilfe",
         [&] {
             ASSERT_NO_FATAL_FAILURE(openExercise(3));
             QTest::mouseClick(registry->window<Uebungsrahmen>(QStringLiteral("Tastatur3"))
                                   ->imgHilfe(),
                               Qt::LeftButton);
         },
         QStringLiteral("Tastatur3")},
        {"HilfeFehlerbericht",
         [&] {
             ASSERT_NO_FATAL_FAILURE(openExercise(2));
             // Showing the evaluation sheet loads HilfeFehlerbericht, the window this case closes,
             // with Textübung0 left in front.
             registry->window(EvaluationSheetWindow::Name)->show();
         },
         QStringLiteral("Textübung0")},
        {"frmAbbildung",
         [&] {
             ASSERT_NO_FATAL_FAILURE(openExercise(1));
             QTest::mouseClick(home->imgAbbildung(), Qt::LeftButton);
         },
         CourseHomeWindow::Name},
        {"einst0", einstellungen, QStringLiteral("Lern1")},
        {"frmPfad",
         [&] {
             ASSERT_NO_FATAL_FAILURE(einstellungen());
             // The frame's data-folder action opens frmPfad inside the settings frame, which stays
             // the main window.
             frame->datenablage()->trigger();
         },
         einst::Rahmen},
    };
    int ends = 0;
    // Program ends are counted across all cases; no close may end the program.
    const ScopedProgrammEnde ende([&] { ++ends; });
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fenster);
        // The cover is shown again before each case, so its check after the close means something.
        registry->cover().show();
        ASSERT_NO_FATAL_FAILURE(c.oeffnen());
        settle();
        const QString name = QString::fromUtf8(c.fenster);
        FormWindow *window = registry->window(name);
        ASSERT_TRUE(window->isLoaded());
        ASSERT_TRUE(window->form()->isVisible());

        // The return value is left unchecked because one case keeps its window.
        window->form()->windowHandle()->close();
        settle();

        EXPECT_EQ(window->isLoaded(), c.bleibt);
        EXPECT_EQ(window->isLoaded() && window->form()->isVisible(), c.bleibt);
        // Whatever closed, a main window must be in front, visible and not minimised, with the
        // cover still up behind it.
        FormWindow *main = registry->mainWindow();
        ASSERT_NE(main, nullptr);
        EXPECT_EQ(main->name(), c.vorne);
        EXPECT_TRUE(main->form()->isVisible());
        EXPECT_FALSE(main->form()->isMinimized());
        EXPECT_TRUE(registry->cover().isLoaded() && registry->cover().form()->isVisible());
        EXPECT_EQ(ends, 0);

        // Back to the title page for the next case.
        if (main != page) {
            // The frame goes back through its own close request; exercise windows go through their
            // end picture.
            if (main == frame)
                frame->form()->windowHandle()->close();
            else
                QTest::mouseClick(registry->window<Uebungsrahmen>(main->name())->imgEnde(),
                                  Qt::LeftButton);
            settle();
        }
        ASSERT_TRUE(page->isLoaded());
    }
}

TEST_F(WindowCloseRun, closingASettingsWindowInsideTheFrameLeavesTheFrame)
{
    auto *page = registry->window<TitlePageWindow>(QStringLiteral("Lern1"));
    auto *frame = registry->window<SettingsFrameWindow>(einst::Rahmen);
    registry->cover().show();
    page->show();
    settle();
    Fensterwechsel(*page, *frame);
    settle();
    // Both child windows open inside the frame's MDI area, each in its own QMdiSubWindow.
    for (const QString &name : {einst::Klassen, einst::Code}) {
        SCOPED_TRACE(name.toStdString());
        frame->oeffnen(name);
        settle();
        FormWindow *child = registry->window(name);
        ASSERT_TRUE(child->isLoaded());
        auto *sub = qobject_cast<QMdiSubWindow *>(child->form()->parentWidget());
        ASSERT_NE(sub, nullptr);

        // Closing the sub-window unloads the child but leaves the frame as the main window.
        sub->close();
        settle();

        EXPECT_FALSE(child->isLoaded());
        ASSERT_EQ(registry->mainWindow(), frame);
        EXPECT_TRUE(frame->form()->isVisible());
    }
}

TEST_F(WindowCloseRun, activatingTheCoverBringsAMinimisedMainWindowBack)
{
    struct Case {
        const char *fenster;
        // Zero means the title page itself is the window under test, with no exercise opened.
        int uebung = 0;
        // Set where a level window is opened from the course home's new-game button.
        bool stufe = false;
    };
    const Case cases[] = {
        {"Lern1"},
        {"Tastatur1", 1, true},
        {"Textübung0", 2},
        {"Tastatur3", 3},
    };
    auto *page = registry->window<TitlePageWindow>(QStringLiteral("Lern1"));
    auto *home = registry->window<CourseHomeWindow>(CourseHomeWindow::Name);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fenster);
        registry->cover().show();
        page->show();
        settle();
        if (c.uebung != 0) {
            // The account is put at lesson 1, so exercise 1 with the new-game button opens
            // Tastatur1.
            ASSERT_NO_FATAL_FAILURE(stelle(1, 1));
            ASSERT_NO_FATAL_FAILURE(openExercise(c.uebung));
        }
        if (c.stufe) {
            QTest::mouseClick(home->cmdNeuesSpiel(), Qt::LeftButton);
            settle();
        }
        FormWindow *window = registry->window(QString::fromUtf8(c.fenster));
        ASSERT_TRUE(window->isLoaded());
        // The window must be the registry's main window before it is minimised.
        ASSERT_EQ(registry->mainWindow(), window);

        // Iconify from the window menu: the window system minimises the
        // window, and the click on the grey cover behind it activates the cover.
        window->form()->setWindowState(window->form()->windowState() | Qt::WindowMinimized);
        settle();
        ASSERT_TRUE(window->form()->isMinimized());
        // requestActivate stands for the click on the cover behind the minimised window.
        registry->cover().form()->windowHandle()->requestActivate();
        settle();

        // Activating the cover brings the main window back unminimised, focused and active, and
        // leaves the cover disabled.
        EXPECT_FALSE(window->form()->isMinimized());
        EXPECT_TRUE(window->form()->isVisible());
        EXPECT_EQ(QGuiApplication::focusWindow(), window->form()->windowHandle());
        EXPECT_EQ(registry->activeWindow(), window);
        EXPECT_FALSE(registry->cover().isEnabled());

        // Exercise windows are left by their end picture so the next case starts on the title
        // page.
        if (window != page) {
            QTest::mouseClick(registry->window<Uebungsrahmen>(window->name())->imgEnde(),
                              Qt::LeftButton);
            settle();
        }
        ASSERT_TRUE(page->isLoaded());
    }
}

} // namespace
