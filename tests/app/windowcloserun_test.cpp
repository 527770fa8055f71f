// Closing an exercise window through the window system (its close request,
// as Alt+F4 sends it) ends the exercise as its end button does.
#include "programruntesting.h"

#include "course/coursehomewindow.h"
#include "forms/exerciseframewindow.h"
#include "forms/sounds.h"
#include "shell/titlepagewindow.h"
#include "texttyping/evaluationsheetwindow.h"

#include <QPushButton>
#include <QTest>
#include <QWindow>

using namespace tpx;
using namespace tpx::testing;

namespace {

using WindowCloseRun = TitlePageRunTest;

TEST_F(WindowCloseRun, closingAnyExerciseWindowEndsItOnTheTitlePageAndItStartsAgain)
{
    struct Case {
        const char *fenster;
        int uebung;
        // The lesson the account stands at; a level window opens from the
        // course home by the lesson's kind.
        int lektion = 1;
        bool stufe = false;
        bool auswertung = false;
    };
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
        ASSERT_NO_FATAL_FAILURE(stelle(c.lektion, 1));
        ASSERT_NO_FATAL_FAILURE(openExercise(c.uebung));
        if (c.stufe) {
            ASSERT_TRUE(home->isLoaded());
            QTest::mouseClick(home->cmdNeuesSpiel(), Qt::LeftButton);
            settle();
        }
        auto *window = registry->window<Uebungsrahmen>(name);
        ASSERT_TRUE(window->isLoaded());
        FormWindow *sheet = registry->window(EvaluationSheetWindow::Name);
        if (c.auswertung) {
            sheet->show();
            window->form()->activateWindow();
            settle();
            ASSERT_TRUE(sheet->isLoaded());
        }
        const QStringList soundsBefore = sounds();

        ASSERT_TRUE(window->form()->windowHandle()->close());
        settle();

        EXPECT_FALSE(window->isLoaded());
        EXPECT_FALSE(sheet->isLoaded());
        ASSERT_TRUE(page->isLoaded());
        EXPECT_EQ(registry->mainWindow(), page);
        EXPECT_EQ(visiblePages(), std::vector<QWidget *>{page->form()});
        EXPECT_EQ(sounds(), soundsBefore + QStringList{sounds::Knopf});

        // The child starts the same exercise again from the title page.
        ASSERT_NO_FATAL_FAILURE(openExercise(c.uebung));
        const QString opened = c.stufe ? CourseHomeWindow::Name : name;
        EXPECT_TRUE(registry->window(opened)->isLoaded());
        QTest::mouseClick(registry->window<Uebungsrahmen>(opened)->imgEnde(), Qt::LeftButton);
        settle();
        ASSERT_TRUE(page->isLoaded());
    }
}

} // namespace
