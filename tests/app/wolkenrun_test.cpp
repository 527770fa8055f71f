#include "forms/picturebuttonwidget.h"
#include "games/cloudshootingwindow.h"
#include "games/scriptedrandom.h"
#include "programruntesting.h"
#include "records/kinderkonto.h"
#include "records/lektionsplan.h"
#include "shell/kontowindow.h"
#include "support/typing.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace tpx;
using namespace tpx::testing;

namespace {

using Phase = CloudShooting::Phase;

// The whole program's windows with a chance source that the test scripts;
// a new group's settings release every exercise.
class WolkenRun : public ProgramRunTest {
  protected:
    void SetUp() override
    {
        ProgramRunTest::SetUp();
        // The title page chooses group and child itself.
        lauf().AktuelleGruppe.clear();
        lauf().AktuellesKonto.clear();
    }
    void registerWindows() override { registerProgramWindows(*registry, clock, scripted); }

    // r for which Int(r × n + 1) is v.
    static double unitFor(int v, int n) { return (v - 0.5) / n; }
    // Drawn once a script is used up: the drift picks cloud 3 and steps 0.
    static constexpr double kStill = 0.5;

    void frame(CloudShootingWindow *w)
    {
        clock.advance(50);
        w->bildTakt();
    }

    ScriptedRandom scripted{kStill};
};

TEST_F(WolkenRun, oneHitAndTheEndAfterAMinuteStoreTheHighScoreTheAccountShows)
{
    // The letters come from lesson 1, level 1: its first character for the
    // left tree, the first other one for the right tree.
    const LektionsplanErgebnis level = lektionsstufeLesen(data.root(), 1, 1);
    ASSERT_TRUE(level);
    const QString text = level->StufeText;
    const int n = int(text.size());
    int other = 1;
    while (text.at(other) == text.at(0) || text.at(other) == u' ')
        ++other;
    const double left = unitFor(1, n);
    const double right = unitFor(other + 1, n);
    const auto value = [](int v) { return unitFor(v, 5); };
    const auto place = [](int x) { return unitFor(x, 800); };
    // Cloud 1, worth 3, right above the figure's beam at 516; the others aside.
    scripted.script({left, right, value(3), place(500), value(1), place(120), value(1), place(130),
                     value(1), place(140), value(1), place(150), kStill});

    ASSERT_NO_FATAL_FAILURE(uebungWaehlen(3));
    auto *game = registry->window<CloudShootingWindow>(QStringLiteral("Tastatur3"));
    ASSERT_TRUE(game->isLoaded());
    EXPECT_EQ(registry->mainWindow(), game);
    EXPECT_EQ(game->lblName()->text(), QStringLiteral("Lena"));
    EXPECT_EQ(game->lblUeb()->text(), QStringLiteral("Spiel: Wolken treffen"));
    EXPECT_EQ(game->lblLektion()->text(), QStringLiteral("Lektion 1 (Stufe 1)"));
    EXPECT_EQ(game->lblLinks()->text(), QString(text.at(0)));
    EXPECT_EQ(game->lblRechts()->text(), QString(text.at(other)));
    EXPECT_EQ(game->lblHigh()->text(), QStringLiteral("0"));

    QTest::mouseClick(game->cmdNeuesSpiel(), Qt::LeftButton);
    // After the hit: a new place and value for cloud 1 and the letters swapped.
    scripted.script({place(333), value(4), right, left, kStill});
    test::typeText(game->form(), QStringLiteral(" "));
    ASSERT_EQ(game->game().phase(), Phase::Beam);
    while (game->game().phase() != Phase::Running)
        frame(game);
    EXPECT_EQ(game->lblPunkte()->text(), QStringLiteral("3"));
    EXPECT_EQ(game->lblLinks()->text(), QString(text.at(other)));

    // The ticks run every 50 ms from the end of the rising value; the one at
    // 59.5 s ends the game. The set-up after the blink draws new letters.
    while (clock.msecs() < 59450)
        frame(game);
    ASSERT_EQ(game->game().phase(), Phase::Running);
    EXPECT_EQ(game->lblZeit()->text(), QStringLiteral("1"));
    scripted.script({kStill, kStill, left, right, kStill});
    frame(game);
    ASSERT_EQ(game->game().phase(), Phase::Blink);
    EXPECT_EQ(game->lblZeit()->text(), QStringLiteral("0"));
    EXPECT_TRUE(konto().lies(Kontosatz::KontoHighWolken).sameAs(Satzwert::fromLong(3)));
    EXPECT_TRUE(player.files().endsWith(QStringLiteral("typewriterding.wav")));
    clock.advance(2000);
    game->bildTakt();
    EXPECT_TRUE(game->cmdNeuesSpiel()->isVisible());
    EXPECT_EQ(game->lblHigh()->text(), QStringLiteral("3"));
    EXPECT_EQ(game->lblZeit()->text(), QStringLiteral("60"));
    EXPECT_EQ(game->lblPunkte()->text(), QStringLiteral("0"));

    KontoWindow *kontoWindow = statisticsAfterLeaving(game->imgEnde());
    ASSERT_TRUE(kontoWindow->isLoaded());
    EXPECT_EQ(kontoWindow->lblHighWolken()->text(), QStringLiteral("3"));
}

} // namespace
