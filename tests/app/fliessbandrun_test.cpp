/*
 * Plays the conveyor-belt game through the whole program. The title page picks the group and
 * child, exercise 5 opens the game, and each frame is driven by advancing the test clock 15 ms and
 * calling bildTakt. After a new game, the first group's letters are typed off its stones and the
 * score checked. The game then runs behind the help window until Blink, and the stored high score
 * must show in the game and in the statistics window.
 */
#include "programruntesting.h"

#include "forms/picturebuttonwidget.h"
#include "games/conveyorbeltwindow.h"
#include "records/kinderkonto.h"
#include "records/sharedstate.h"
#include "shell/kontowindow.h"
#include "support/typing.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace tpx;
using namespace tpx::testing;

namespace {

using Phase = ConveyorBelt::Phase;

// The whole program's windows; a new group's settings release every exercise.
class FliessbandRun : public ProgramRunTest {
  protected:
    void SetUp() override
    {
        ProgramRunTest::SetUp();
        // The title page chooses group and child itself.
        lauf().AktuelleGruppe.clear();
        lauf().AktuellesKonto.clear();
    }
};

TEST_F(FliessbandRun, aGroupTypedAndTheBeltRunOutStoreTheHighScoreTheAccountShows)
{
    // Stops here if the helper's own checks failed, since every later step needs the open game
    // window.
    ASSERT_NO_FATAL_FAILURE(uebungWaehlen(5));
    auto *game = registry->window<ConveyorBeltWindow>(QStringLiteral("Fließband"));
    ASSERT_TRUE(game->isLoaded());
    EXPECT_EQ(registry->mainWindow(), game);
    EXPECT_EQ(game->lblName()->text(), QStringLiteral("Lena"));
    EXPECT_EQ(game->lblKlasse()->text(), QStringLiteral("3a/"));
    EXPECT_EQ(game->lblLektion()->text(), QStringLiteral("Lektion 1 (Stufe 1)"));
    EXPECT_EQ(game->lblHigh()->text(), QStringLiteral("0"));

    QTest::mouseClick(game->cmdNeuesSpiel(), Qt::LeftButton);
    // Let the belt carry the group a while, then type its letters off the stones.
    for (int frame = 0; frame < 200; ++frame) {
        clock.advance(15);
        game->bildTakt();
    }
    // After 200 frames of 15 ms, the first stone's left edge stands at 528; the score below is
    // worked from that place.
    const float left = game->game().stones()[0].left;
    EXPECT_EQ(left, 543 - 15);
    for (const auto &stone : game->game().stones())
        test::typeText(game->form(), QString(stone.letter));
    EXPECT_EQ(game->game().groupsFinished(), 1);
    // ⌊(0 + 528 − 13) / 100⌋ = 5
    EXPECT_EQ(game->lblPunkte()->text(), QStringLiteral("5"));

    // The help window opens over the game, which runs on behind it.
    QTest::mouseClick(game->imgHilfe(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(registry->window(QStringLiteral("Hilfe"))->isLoaded());
    // Ends only once the belt has run out into the Blink phase.
    while (game->game().phase() != Phase::Blink) {
        clock.advance(15);
        game->bildTakt();
    }
    // The high score is already stored at Blink, before the 2000 ms that bring back the new-game
    // button.
    EXPECT_TRUE(konto().lies(Kontosatz::KontoHighFliessband).sameAs(Satzwert::fromSingle(5)));
    clock.advance(2000);
    game->bildTakt();
    EXPECT_TRUE(game->cmdNeuesSpiel()->isVisible());
    EXPECT_EQ(game->lblHigh()->text(), QStringLiteral("5"));

    // Leaving through the end picture leads to the statistics window, which reads the same account
    // record.
    KontoWindow *kontoWindow = statisticsAfterLeaving(game->imgEnde());
    ASSERT_TRUE(kontoWindow->isLoaded());
    EXPECT_EQ(kontoWindow->lblHighFliessband()->text(), QStringLiteral("5"));
}

} // namespace
