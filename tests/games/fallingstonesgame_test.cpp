/*
 * Tests the game layer around the falling-stones board: its phases, the fall timer driven by
 * ManualClock, key handling, and the high score kept in a real account file in a temporary
 * directory. makeGame builds each game from two callbacks. The load callback reads the level text
 * and the stored record. The game-over callback hands the final score to highScoreAtGameOver.
 * Tests call load, then start, then frame to move the clock and run advance. played reduces the
 * returned events to sound names so they can be compared as lists.
 */
#include "forms/sounds.h"
#include "games/fallingstonesgame.h"
#include "records/kinderkonto.h"
#include "support/cyclingrandom.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace tpx {
namespace {

using Phase = FallingStonesGame::Phase;
using testing::CyclingRandom;

// Any event that is not a sound becomes the word message, so messages can be counted beside
// sounds.
QStringList played(const GameEvents &events)
{
    QStringList files;
    for (const GameEvent &e : events)
        files << (e.kind == GameEvent::Kind::Sound ? e.text : QStringLiteral("message"));
    return files;
}

// The game on the level text "fj" with a real account for its high score:
// every piece is a square, the left letter "f", the right letter "j":
// at every landing the game draws the two letters, then the next piece.
class FallingStonesGameTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Creates the account file that the load and game-over callbacks read and write.
        ASSERT_TRUE(Kinderkonto::anlegen(kontoPfad).ok());
    }

    std::unique_ptr<FallingStonesGame> makeGame()
    {
        GameFiles files{[this] {
                            GameSetup setup;
                            setup.levelText = levelText;
                            // Read at every load, so a record written before load is the high
                            // score shown.
                            setup.highScore = highScoreFrom(konto().lies(kRecord));
                            setup.problem =
                                letterProblem(levelText, LetterRule::TwoDifferent, 1, 1);
                            return setup;
                        },
                        [this](const Satzwert &score, const Satzwert &shownHigh) {
                            // Called at game over with the score and the high score on show; its
                            // outcome decides the sound and whether the record is written.
                            return highScoreAtGameOver(konto(), kRecord, score, shownHigh);
                        }};
        return std::make_unique<FallingStonesGame>(clock, random, std::move(files));
    }

    Kinderkonto konto() const { return Kinderkonto(kontoPfad); }
    QByteArray kontoBytes() const
    {
        QFile f(kontoPfad);
        // Raw file bytes, compared before and after to show that nothing was written.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    GameEvents frame(qint64 ms)
    {
        clock.advance(ms);
        return game->advance();
    }

    // START, then every square dropped as soon as it comes in, on the same
    // columns, until the stack reaches the top: each scores 19.
    GameEvents playUntilOver()
    {
        EXPECT_EQ(played(game->start()), QStringList{sounds::Knopf});
        GameEvents events;
        // 40 frames bound the loop; the fixture's comment puts the end at the 13th piece.
        for (int n = 0; n < 40 && game->phase() == Phase::Running; ++n) {
            events = frame(game->fallIntervalMs());
            // Enter only while a piece is in; no key is sent once the phase has left Running.
            if (game->phase() == Phase::Running && game->board().figurtyp() > 0) {
                EXPECT_EQ(played(game->keyPress(QChar(13))), QStringList{sounds::Knopf});
                game->keyRelease();
            }
        }
        // The events returned are those of the last frame, the one that ended the game.
        EXPECT_NE(game->phase(), Phase::Running);
        return events;
    }

    static constexpr Kontosatz kRecord = Kontosatz::KontoHighSteine;
    // Dropped squares on two columns: 11 fill rows 1 to 22, the 12th rests
    // on them in rows 23 and 24, the 13th meets it.
    static constexpr int kFinalScore = 12 * 19;

    QTemporaryDir dir;
    // Uses dir, so dir must be declared above it.
    QString kontoPfad = dir.filePath(QStringLiteral("Lena._"));
    QString levelText = QStringLiteral("fj");
    ManualClock clock;
    CyclingRandom random{{0.0, 0.0, 0.5}};
    // Built last, because makeGame uses clock and random, and its callbacks capture this.
    std::unique_ptr<FallingStonesGame> game = makeGame();
};

TEST_F(FallingStonesGameTest, setUpWaitsWithTheFirstPieceInThePreview)
{
    ASSERT_TRUE(konto().schreibe(kRecord, Satzwert::fromInteger(41)).ok());
    EXPECT_TRUE(game->load().empty());
    EXPECT_TRUE(game->startShown());
    EXPECT_EQ(game->core().highScore().number(), 41);
    EXPECT_EQ(game->board().scoreText(), QStringLiteral("0"));
    EXPECT_EQ(game->board().naechsterTyp(), 1);
    // 1000 ms until the first tick, then 10 ms less after each landing.
    EXPECT_EQ(game->fallIntervalMs(), 1000);
    // Nothing falls and no key acts while START waits.
    EXPECT_TRUE(frame(5000).empty());
    EXPECT_TRUE(game->keyPress(u'f').empty());
    EXPECT_EQ(game->board().figurtyp(), 0);
}

TEST_F(FallingStonesGameTest, theFallTimerRunsOnTheClockAndSpeedsUpAtEveryLanding)
{
    (void)game->load();
    (void)game->start();
    (void)frame(999);
    EXPECT_EQ(game->board().figurtyp(), 0) << "the first tick comes after 1000 ms";
    (void)frame(1);
    EXPECT_EQ(game->board().figurtyp(), 1);
    EXPECT_EQ(game->board().lblLinks(), QStringLiteral("f"));
    EXPECT_EQ(game->board().lblRechts(), QStringLiteral("j"));
    EXPECT_EQ(game->fallIntervalMs(), 990);
    (void)frame(989);
    // The piece comes in at row 25 and drops one row per 990 ms interval.
    EXPECT_EQ(game->board().figurY(), 25);
    (void)frame(1);
    EXPECT_EQ(game->board().figurY(), 24);
}

TEST_F(FallingStonesGameTest, theFastestIntervalTicksNoFasterThanTheScreen)
{
    (void)game->load();
    (void)game->start();
    (void)frame(1000);
    // Drop 98 squares side by side; each five fill two rows.
    const int moves[] = {-4, -2, 0, 2, 4};
    // Together with the first tick, 99 landings take the interval from 1000 down to 10 ms.
    for (int n = 0; n < 98; ++n) {
        for (int m = 0; m < std::abs(moves[n % 5]); ++m) {
            (void)game->keyPress(moves[n % 5] < 0 ? u'f' : u'j');
            (void)game->keyRelease();
        }
        (void)game->keyPress(QChar(13));
        (void)game->keyRelease();
        (void)frame(game->fallIntervalMs());
        ASSERT_EQ(game->phase(), Phase::Running) << n;
    }
    EXPECT_EQ(game->board().fallzeit(), 10);
    const int y = game->board().figurY();
    (void)frame(10);
    EXPECT_EQ(game->board().figurY(), y) << "10 ms is less than one screen frame";
    (void)frame(5);
    // The 10 ms and 5 ms frames together make one tick; a further 15 ms makes another.
    EXPECT_EQ(game->board().figurY(), y - 1);
    (void)frame(15);
    EXPECT_EQ(game->board().figurY(), y - 2);
}

TEST_F(FallingStonesGameTest, equalScoreWritesNothingAndPlaysTheWrongSound)
{
    ASSERT_TRUE(konto().schreibe(kRecord, Satzwert::fromInteger(kFinalScore)).ok());
    (void)game->load();
    const QByteArray before = kontoBytes();
    const GameEvents last = playUntilOver();
    // An equal score does not beat the record: the wrong sound plays and nothing is written.
    EXPECT_EQ(played(last), QStringList{sounds::Falsch});
    EXPECT_EQ(kontoBytes(), before);
    EXPECT_TRUE(game->startShown());
    EXPECT_EQ(game->board().scoreText(), QStringLiteral("0"));
    EXPECT_EQ(game->core().highScoreColour(), QColor(Qt::black));
}

TEST_F(FallingStonesGameTest, beatenHighScoreIsStoredAsAnIntegerAndBlinksBeforeTheSetUp)
{
    ASSERT_TRUE(konto().schreibe(kRecord, Satzwert::fromInteger(100)).ok());
    (void)game->load();
    const GameEvents last = playUntilOver();
    EXPECT_EQ(played(last), QStringList{sounds::Ding});
    const Satzwert stored = konto().lies(kRecord);
    EXPECT_EQ(stored.kind(), Satzwert::Kind::Integer);
    EXPECT_EQ(stored.number(), kFinalScore);
    EXPECT_EQ(game->core().highScore().number(), kFinalScore);

    // The blink: the board stays as the game ended, nothing falls, no key acts.
    ASSERT_EQ(game->phase(), Phase::Blink);
    // The blink lasts 2000 ms in all; the high score shows kBlinkColour first and turns black
    // after 100 ms.
    EXPECT_EQ(game->core().highScoreColour(), GameCore::kBlinkColour);
    EXPECT_EQ(game->board().scoreText(), QString::number(kFinalScore));
    EXPECT_TRUE(game->keyPress(u'f').empty());
    EXPECT_TRUE(game->keyPress(u' ').empty());
    EXPECT_TRUE(frame(100).empty());
    EXPECT_EQ(game->core().highScoreColour(), QColor(Qt::black));
    EXPECT_TRUE(frame(1899).empty());
    EXPECT_EQ(game->phase(), Phase::Blink);

    // The 2000th millisecond ends the blink and brings the set-up back.
    EXPECT_TRUE(frame(1).empty());
    EXPECT_TRUE(game->startShown());
    EXPECT_EQ(game->board().scoreText(), QStringLiteral("0"));
    EXPECT_FALSE(game->board().stone(5, 1));
    EXPECT_EQ(game->core().highScore().number(), kFinalScore);
}

TEST_F(FallingStonesGameTest, restartDuringAGameStoresNothing)
{
    (void)game->load();
    const QByteArray before = kontoBytes();
    (void)game->start();
    (void)frame(1000);
    (void)game->keyPress(QChar(13));
    (void)frame(990);
    // One drop at countdown 19.
    ASSERT_EQ(game->board().punktestand().number(), 19);

    EXPECT_TRUE(game->startaufstellung().empty());
    EXPECT_TRUE(game->startShown());
    EXPECT_EQ(kontoBytes(), before);
    // START waits again, and time passes without a tick.
    EXPECT_TRUE(frame(5000).empty());
    EXPECT_EQ(game->board().figurtyp(), 0);
}

TEST_F(FallingStonesGameTest, levelTextWithoutTwoLettersKeepsStartAway)
{
    levelText = QStringLiteral("ff  f");
    game = makeGame();
    const GameEvents events = game->load();
    EXPECT_EQ(played(events), QStringList{QStringLiteral("message")});
    EXPECT_FALSE(game->canStart());
    EXPECT_TRUE(game->start().empty());
    EXPECT_TRUE(game->startShown());
    EXPECT_TRUE(game->startaufstellung().empty()) << "the message comes once per load";
}

} // namespace
} // namespace tpx
