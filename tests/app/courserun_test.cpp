#include "programruntesting.h"

#include "course/coursehomewindow.h"
#include "course/onelinelevelwindow.h"
#include "records/gruppeneinstellungen.h"
#include "records/kinderkonto.h"
#include "records/satzspeicher.h"
#include "records/sharedstate.h"
#include "shell/titlepagewindow.h"
#include "support/typing.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace tpx;
using namespace tpx::testing;

namespace {

// The whole program's windows on a data folder with the real lessons; the
// title page chooses the child itself.
using OneLineLevelRun = TitlePageRunTest;

TEST_F(OneLineLevelRun, threeFlawlessPassesFromTheTitlePageStoreTheNextLevel)
{
    ASSERT_NO_FATAL_FAILURE(uebungWaehlen(1));

    auto *home = registry->window<CourseHomeWindow>(CourseHomeWindow::Name);
    ASSERT_TRUE(home->isLoaded());
    EXPECT_EQ(home->lblStufe()->text(), QStringLiteral("Stufe 1 von 12"));
    QTest::mouseClick(home->cmdNeuesSpiel(), Qt::LeftButton);
    settle();

    auto *level = registry->window<OneLineLevelWindow>(OneLineLevelWindow::Name);
    ASSERT_TRUE(level->isLoaded());
    EXPECT_EQ(level->lblLektion()->text(), QStringLiteral("Lektion 1 (Stufe 1)"));
    // The new account asks for three passes without error.
    EXPECT_EQ(level->lblErfolg()->text(), QStringLiteral("0 / 3"));
    const QString line = level->level()->line();
    ASSERT_FALSE(line.isEmpty());
    for (int pass = 1; pass <= 2; ++pass) {
        test::typeText(level->form(), line + QStringLiteral("\r"));
        EXPECT_EQ(level->lblErfolg()->text(), QStringLiteral("%1 / 3").arg(pass));
        EXPECT_EQ(level->lblDurchgang()->text(), QString::number(pass + 1));
    }
    // Nothing but the accuracy is stored before the level is done.
    EXPECT_EQ(konto().lies(Kontosatz::KontoStufe).number().value_or(-1), 0);
    test::typeText(level->form(), line + QStringLiteral("\r"));
    settle();

    EXPECT_FALSE(level->isLoaded());
    ASSERT_TRUE(home->isLoaded());
    EXPECT_EQ(registry->mainWindow(), home);
    // Lesson 1 written again, level 2 raised from the Integer read, the
    // accuracy of flawless typing as a Double.
    EXPECT_TRUE(konto().lies(Kontosatz::KontoLektion).sameAs(Satzwert::fromInteger(1)));
    EXPECT_TRUE(konto().lies(Kontosatz::KontoStufe).sameAs(Satzwert::fromInteger(2)));
    EXPECT_TRUE(konto().lies(Kontosatz::KontoGenau).sameAs(Satzwert::fromDouble(100)));
    EXPECT_EQ(home->lblLektion()->text(), QStringLiteral("Lektion 1"));
    EXPECT_EQ(home->lblStufe()->text(), QStringLiteral("Stufe 2 von 12"));
    EXPECT_TRUE(player.files().endsWith(QStringLiteral("typewriterding.wav")));
}

} // namespace
