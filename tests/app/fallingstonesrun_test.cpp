// The fixture needs QLabel complete for its clicks on the group labels.
#include <QLabel>

#include "programruntesting.h"

#include "forms/picturebuttonwidget.h"
#include "games/fallingstoneswindow.h"
#include "records/kinderkonto.h"
#include "records/sharedstate.h"
#include "shell/kontowindow.h"
#include "support/cyclingrandom.h"
#include "support/typing.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <vector>

using namespace tpx;
using namespace tpx::testing;

namespace {

using Phase = FallingStonesGame::Phase;

// Lesson 1, level 1 of the real lessons begins "aaa df": every piece a
// square, the left letter "a", the right letter "d" (the first piece, then at
// every landing the two letters and the next piece).
class FallingStonesRun : public ProgramRunTest {
  protected:
    void registerWindows() override { registerProgramWindows(*registry, clock, chance); }
    void SetUp() override
    {
        ProgramRunTest::SetUp();
        // The title page chooses group and child itself.
        lauf().AktuelleGruppe.clear();
        lauf().AktuellesKonto.clear();
    }

    static constexpr int kLevelTextLength = 55; // "aaa df ad sa fa asdf fdsa dsa sd sss fa sd ddd sd ad sa"
    CyclingRandom chance{{0.0, 0.0, 4.5 / kLevelTextLength}};
};

TEST_F(FallingStonesRun, squaresDroppedUntilTheShaftIsFullStoreTheHighScoreTheAccountShows)
{
    ASSERT_NO_FATAL_FAILURE(uebungWaehlen(4));
    auto *game = registry->window<FallingStonesWindow>(QStringLiteral("Tetris"));
    ASSERT_TRUE(game->isLoaded());
    EXPECT_EQ(registry->mainWindow(), game);
    EXPECT_EQ(game->lblName()->text(), QStringLiteral("Lena"));
    EXPECT_EQ(game->lblKlasse()->text(), QStringLiteral("3a/"));
    EXPECT_EQ(game->lblLektion()->text(), QStringLiteral("Lektion 1 (Stufe 1)"));
    EXPECT_EQ(game->lblHigh()->text(), QStringLiteral("0"));
    EXPECT_TRUE(game->cmdNeuesSpiel()->isVisible());

    test::typeText(game->form(), u" ");
    EXPECT_FALSE(game->cmdNeuesSpiel()->isVisible());
    clock.advance(1000);
    game->bildTakt();
    EXPECT_EQ(game->lblLinks()->text(), QStringLiteral("a"));
    EXPECT_EQ(game->lblRechts()->text(), QStringLiteral("d"));

    // Each square dropped as it comes in scores 19; eleven fill rows 1 to
    // 22 on columns 5 and 6, the twelfth rests above them, the thirteenth
    // has no room.
    int squares = 0;
    for (int n = 0; n < 2000 && game->game().phase() == Phase::Running; ++n) {
        if (game->game().board().figurY() == 25 && game->game().board().figurtyp() == 1) {
            test::typeText(game->form(), u"\r");
            ++squares;
        }
        clock.advance(15);
        game->bildTakt();
    }
    EXPECT_EQ(squares, 12);
    ASSERT_EQ(game->game().phase(), Phase::Blink);
    EXPECT_EQ(game->lblScore()->text(), QStringLiteral("228"));
    const Satzwert stored = konto().lies(Kontosatz::KontoHighSteine);
    EXPECT_EQ(stored.kind(), Satzwert::Kind::Integer);
    EXPECT_EQ(stored.number(), 228);
    clock.advance(2000);
    game->bildTakt();
    EXPECT_TRUE(game->cmdNeuesSpiel()->isVisible());
    EXPECT_EQ(game->lblHigh()->text(), QStringLiteral("228"));
    EXPECT_EQ(game->lblScore()->text(), QStringLiteral("0"));

    KontoWindow *kontoWindow = statisticsAfterLeaving(game->imgEnde());
    ASSERT_TRUE(kontoWindow->isLoaded());
    EXPECT_EQ(kontoWindow->lblHighTetris()->text(), QStringLiteral("228"));
}

} // namespace
