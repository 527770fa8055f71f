/*
 * Tests how the games read and write a child's account. gameSetUp takes the lesson place and the
 * high score of one game kind from the account and the lesson plan. highScoreAtGameOver stores a
 * score that beats the record. GameCore turns a game's end into a sound, a blink and a guard on
 * the next start. The fixture supplies a real data folder with one account. The run's shared state
 * (lauf) decides which account GameFiles::ofRun reads.
 */
#include "forms/sounds.h"
#include "games/gamecore.h"
#include "games/gamesetup.h"
#include "platform/clock.h"
#include "records/fileseams.h"
#include "records/gruppeneinstellungen.h"
#include "records/kinderkonto.h"
#include "records/lektionsplan.h"
#include "records/safefiles.h"
#include "records/sharedstate.h"
#include "support/accounttesting.h"

#include <QFile>
#include <cerrno>
#include <gtest/gtest.h>
#include <limits>

namespace tpx {
namespace {

using K = Kontosatz;

using testing::shown;

// Lena's account on the real lessons, as the games read and write it.
class GameAccountTest : public testing::AccountTest {
  protected:
    // Both place fields go in one write, and the test stops at once if the write fails, so later
    // cases never run on a stale place.
    void stelle(const Satzwert &lektion, const Satzwert &stufe) const
    {
        ASSERT_TRUE(konto().schreibe({{K::KontoLektion, lektion}, {K::KontoStufe, stufe}}).ok());
    }
    // Fliessband is the default because the high-score tests below read and write its record.
    GameSetup setUp(const GameKind &kind = games::Fliessband) const
    {
        return gameSetUp(konto(), data.root(), kind);
    }
    // The level is read straight from the lesson plan to give the expected values. On a read
    // failure the test fails with the reader's message, and a default Lektionsstufe comes back so
    // the caller's expectations fail rather than crash.
    Lektionsstufe stufe(int lektion, int stufe) const
    {
        const LektionsplanErgebnis gelesen = lektionsstufeLesen(data.root(), lektion, stufe);
        EXPECT_TRUE(gelesen) << gelesen.message().toStdString();
        return gelesen ? gelesen.value() : Lektionsstufe{};
    }
};

using GameSetUp = GameAccountTest;

TEST_F(GameSetUp, aNewAccountPlaysLessonOneLevelOneWithHighScoreZero)
{
    // All three game kinds must agree on the starting place and the zero high score.
    for (const GameKind *kind : {&games::Wolken, &games::Tetris, &games::Fliessband}) {
        const GameSetup setup = setUp(*kind);
        EXPECT_TRUE(setup.playable()) << setup.problem.toStdString();
        EXPECT_EQ(setup.lessonText(), QStringLiteral("Lektion 1 (Stufe 1)"));
        EXPECT_EQ(setup.levelText, stufe(1, 1).StufeText);
        EXPECT_EQ(shown(setup.highScore), shown(Satzwert::fromInteger(0)));
    }
}

TEST_F(GameSetUp, playsWhereTheCourseWouldAndTheLastLevelAfterTheCourse)
{
    // This is the level count of lesson 30, which the cases take as the course's last lesson.
    const int last = stufe(30, 1).StufenAnzahl;
    const int levelsOfOne = stufe(1, 1).StufenAnzahl;
    struct Case {
        const char *name;
        Satzwert lektion, stufe;
        int playedLesson, playedLevel;
    };
    // A level one past the lesson's count moves on to level 1 of the next lesson. Lesson 31, or
    // lesson 30 past its last level, falls back to lesson 30 at its last level.
    const Case cases[] = {
        {"a place inside the course", Satzwert::fromLong(7), Satzwert::fromInteger(3), 7, 3},
        {"a level above the lesson's count", Satzwert::fromInteger(1),
         Satzwert::fromInteger(qint16(levelsOfOne + 1)), 2, 1},
        {"the course done", Satzwert::fromInteger(31), Satzwert::fromInteger(1), 30, last},
        {"the course done at its last level", Satzwert::fromInteger(30),
         Satzwert::fromInteger(qint16(last + 1)), 30, last},
    };
    for (const Case &c : cases) {
        stelle(c.lektion, c.stufe);
        const GameSetup setup = setUp();
        EXPECT_TRUE(setup.playable()) << c.name << ": " << setup.problem.toStdString();
        EXPECT_EQ(setup.lessonText(), lessonAndLevelText(c.playedLesson, c.playedLevel)) << c.name;
        EXPECT_EQ(setup.levelText, stufe(c.playedLesson, c.playedLevel).StufeText) << c.name;
    }
    // The games store no place.
    EXPECT_TRUE(konto().lies(K::KontoLektion).sameAs(Satzwert::fromInteger(30)));
}

TEST_F(GameSetUp, aMissingOrUnusableLessonGivesAMessageAndCreatesNothing)
{
    const QString fuenf = lektionsplanPfad(data.root(), 5);
    ASSERT_TRUE(QFile::remove(fuenf));
    // The place is set after the file is removed, so set-up has to meet the missing lesson itself.
    stelle(Satzwert::fromInteger(5), Satzwert::fromInteger(1));
    const GameSetup missing = setUp();
    EXPECT_FALSE(missing.playable());
    // The problem is the plan reader's own message, and the lesson text still names the requested
    // place so the child sees where it failed.
    EXPECT_EQ(missing.problem, lektionsstufeLesen(data.root(), 5, 1).message());
    EXPECT_FALSE(missing.problem.isEmpty());
    EXPECT_FALSE(QFile::exists(fuenf));
    EXPECT_EQ(missing.lessonText(), QStringLiteral("Lektion 5 (Stufe 1)"));

    // A level text of spaces only, and one block cut short after its marker.
    QFile file(fuenf);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("2\r\nEinzeiler\r\nLeer\r\nUnterstufe1\r\nNur Leerzeichen\r\n    \r\nHinweis\r\n"
               "Unterstufe2\r\nKurz\r\n");
    file.close();
    // The place is still lesson 5, level 1 from above, so this reads the level of spaces only. The
    // reader accepts it, and the letter check rejects it.
    const GameSetup spaces = setUp();
    EXPECT_FALSE(spaces.playable());
    EXPECT_TRUE(spaces.problem.contains(QStringLiteral("kein Zeichen außer Leerzeichen")))
        << spaces.problem.toStdString();
    stelle(Satzwert::fromInteger(5), Satzwert::fromInteger(2));
    const GameSetup cut = setUp();
    EXPECT_FALSE(cut.playable());
    // For the cut block the reader's message is passed on unchanged.
    EXPECT_EQ(cut.problem, lektionsstufeLesen(data.root(), 5, 2).message());
}

TEST_F(GameSetUp, readsTheHighScoreInItsKindAndNoNumberAsZero)
{
    struct Case {
        Satzwert stored;
        Satzwert highScore;
    };
    // Values that are not a usable number come back as an Integer 0. Finite numbers keep their
    // kind, so a Single 12 stays a Single.
    const Case cases[] = {
        {Satzwert(), Satzwert::fromInteger(0)},
        {Satzwert::fromSingle(0), Satzwert::fromInteger(0)},
        {Satzwert::fromText(QString()), Satzwert::fromInteger(0)},
        {Satzwert::fromText(QStringLiteral("viel")), Satzwert::fromInteger(0)},
        // No score could ever beat these.
        {Satzwert::fromSingle(std::numeric_limits<float>::quiet_NaN()), Satzwert::fromInteger(0)},
        {Satzwert::fromDouble(std::numeric_limits<double>::infinity()), Satzwert::fromInteger(0)},
        {Satzwert::fromSingle(-std::numeric_limits<float>::infinity()), Satzwert::fromInteger(0)},
        {Satzwert::fromSingle(12), Satzwert::fromSingle(12)},
        {Satzwert::fromLong(70000), Satzwert::fromLong(70000)},
        {Satzwert::fromInteger(-3), Satzwert::fromInteger(-3)},
    };
    for (const Case &c : cases) {
        setze(K::KontoHighFliessband, c.stored);
        EXPECT_EQ(shown(setUp().highScore), shown(c.highScore)) << shown(c.stored);
        // Each game reads its own record only.
        EXPECT_EQ(shown(setUp(games::Tetris).highScore), shown(Satzwert::fromInteger(0)));
    }
}

using HighScoreAtGameOver = GameAccountTest;

TEST_F(HighScoreAtGameOver, storesABeatenHighScoreInTheScoresKind)
{
    struct Case {
        const char *name;
        Satzwert score;
        Satzwert shown;  // the high score shown since the set-up
        Satzwert stored; // H, the record as it is at the end
        bool written;
        bool beaten;
    };
    const Satzwert zero = Satzwert::fromInteger(0);
    // The "shown" column is the high score the window showed since set-up. A tie or a negative
    // score writes nothing. A Long is compared with an Integer across kinds. NaN and infinite
    // records are replaced by any positive score, but a score of 0 leaves even them untouched.
    const Case cases[] = {
        {"score 0 on high score 0", zero, zero, zero, false, false},
        {"a negative score", Satzwert::fromInteger(-10), zero, zero, false, false},
        {"a first group's Single", Satzwert::fromSingle(4), zero, zero, true, true},
        {"equal to the high score", Satzwert::fromSingle(5), Satzwert::fromSingle(5),
         Satzwert::fromSingle(5), false, false},
        {"a Long above an Integer", Satzwert::fromLong(120), Satzwert::fromInteger(100),
         Satzwert::fromInteger(100), true, true},
        {"the record grew elsewhere, still below", Satzwert::fromSingle(8), Satzwert::fromSingle(5),
         Satzwert::fromInteger(6), true, true},
        {"the record grew elsewhere, above", Satzwert::fromSingle(7), Satzwert::fromSingle(5),
         Satzwert::fromSingle(9), true, false},
        {"a NaN record", Satzwert::fromInteger(3), zero,
         Satzwert::fromSingle(std::numeric_limits<float>::quiet_NaN()), true, true},
        {"an infinite record", Satzwert::fromLong(1), zero,
         Satzwert::fromDouble(std::numeric_limits<double>::infinity()), true, true},
        {"score 0 on a NaN record keeps it", zero, zero,
         Satzwert::fromDouble(std::numeric_limits<double>::quiet_NaN()), false, false},
    };
    for (const Case &c : cases) {
        setze(K::KontoHighFliessband, c.stored);
        const HighScoreResult high =
            highScoreAtGameOver(konto(), K::KontoHighFliessband, c.score, c.shown);
        ASSERT_TRUE(high) << c.name;
        EXPECT_EQ(high->beaten, c.beaten) << c.name;
        // When written, the record ends as the score; otherwise the stored record is left as it
        // was.
        const Satzwert expected = c.written ? c.score : c.stored;
        EXPECT_EQ(shown(konto().lies(K::KontoHighFliessband)), shown(expected)) << c.name;
        EXPECT_EQ(shown(high->shown), shown(c.written ? c.score : c.shown)) << c.name;

        // The same end as the games meet it: the sound, and the blink only
        // for a beaten high score.
        setze(K::KontoHighFliessband, c.stored);
        ManualClock clock;
        GameFiles files;
        // This set-up stub only hands the core the high score the case says was shown.
        files.setUp = [&c] {
            GameSetup setup;
            setup.highScore = c.shown;
            return setup;
        };
        files.gameOver = [this](const Satzwert &score, const Satzwert &shownBefore) {
            return highScoreAtGameOver(konto(), K::KontoHighFliessband, score, shownBefore);
        };
        GameCore core(clock, files);
        GameEvents events;
        // Set-up first gives the core c.shown as its high score. Clearing the events leaves only
        // the end's events to compare.
        core.setUp(events);
        events.clear();
        const bool blinks = core.gameOver(c.score, events);
        EXPECT_EQ(blinks, c.beaten) << c.name;
        // Exactly one event comes from the end: Ding for a beaten high score, Falsch otherwise.
        EXPECT_EQ(events, GameEvents{GameEvent::sound(c.beaten ? sounds::Ding : sounds::Falsch)})
            << c.name;
        EXPECT_EQ(core.highScoreColour() == GameCore::kBlinkColour, c.beaten) << c.name;
        EXPECT_EQ(shown(konto().lies(K::KontoHighFliessband)), shown(expected)) << c.name;
        EXPECT_EQ(shown(core.highScore()), shown(c.written ? c.score : c.shown)) << c.name;
    }
}

TEST_F(HighScoreAtGameOver, aDeletedAccountGivesAMessageAndIsNotCreated)
{
    // Removing the account's file makes the store fail.
    ASSERT_TRUE(QFile::remove(pfad()));
    const HighScoreResult high = highScoreAtGameOver(
        konto(), K::KontoHighFliessband, Satzwert::fromSingle(4), Satzwert::fromInteger(0));
    EXPECT_FALSE(high);
    EXPECT_FALSE(high.message().isEmpty());
    // The failed store must not leave a new account file behind.
    EXPECT_FALSE(QFile::exists(pfad()));
}

// One game window for the whole run, as the program keeps it: Anna's and
// then Ben's high score can't be stored while the share is away. Each kept
// score goes into its own child's file once the share answers, never into
// the other's, and is never shown as the other's.
TEST_F(GameAccountTest, aKeptHighScoreIsStoredOnlyInTheAccountItWasEarnedIn)
{
    ASSERT_EQ(Kinderkonto::anlegen(data.folder(), "3a/", "Anna").ausgang,
              Kontoanlage::Ausgang::Angelegt);
    ASSERT_EQ(Kinderkonto::anlegen(data.folder(), "3a/", "Ben").ausgang,
              Kontoanlage::Ausgang::Angelegt);
    const Kinderkonto anna(data.folder().kinderkonto("3a/", "Anna").path());
    const Kinderkonto ben(data.folder().kinderkonto("3a/", "Ben").path());
    // Ben starts with a stored record of 2, so his later 5 must replace a real value.
    ASSERT_TRUE(ben.schreibe(K::KontoHighWolken, Satzwert::fromLong(2)).ok());
    // The shared state starts empty here and is set to this group, so ofRun finds the children's
    // files.
    lauf() = SharedState{};
    lauf().Datenablage = data.root();
    lauf().AktuelleGruppe = QStringLiteral("3a/");
    // Each play switches the run to a child and reloads the window before set-up, as a new game in
    // the same window would.
    const auto play = [&](GameCore &core, const QString &child) {
        lauf().AktuellesKonto = child;
        core.loaded();
        GameEvents events;
        core.setUp(events);
    };
    ManualClock clock;
    GameCore core(clock, GameFiles::ofRun(games::Wolken));
    GameEvents events;

    play(core, QStringLiteral("Anna._"));
    // From here on every file access fails, so Anna's 3 can only be kept in memory.
    injectFileFault(EIO);
    // The failed store gives no blink and a single event.
    EXPECT_FALSE(core.gameOver(Satzwert::fromLong(3), events));
    EXPECT_EQ(events.size(), 1U);
    play(core, QStringLiteral("Anna._"));
    // The kept score is shown again for the same child.
    EXPECT_EQ(shown(core.highScore()), shown(Satzwert::fromLong(3)));

    // Ben at the same window, the share still away: Anna's score is not
    // his, and nothing of his could be read: no high score, not even a 0.
    play(core, QStringLiteral("Ben._"));
    // Nothing is shown while Ben's file can't be read, not even Anna's kept 3.
    EXPECT_EQ(shown(core.highScore()), shown(Satzwert()));
    EXPECT_FALSE(core.gameOver(Satzwert::fromLong(5), events));
    play(core, QStringLiteral("Ben._"));
    EXPECT_EQ(shown(core.highScore()), shown(Satzwert::fromLong(5)));

    // Once the fault is cleared, the next set-up alone is enough for both kept scores to reach
    // their own files, as the three checks after it expect.
    clearFileFault();
    play(core, QStringLiteral("Ben._"));
    EXPECT_EQ(shown(ben.lies(K::KontoHighWolken)), shown(Satzwert::fromLong(5)));
    EXPECT_EQ(shown(anna.lies(K::KontoHighWolken)), shown(Satzwert::fromLong(3)));
    EXPECT_EQ(shown(core.highScore()), shown(Satzwert::fromLong(5)));
    // The shared state is emptied again so later tests don't inherit this group and account.
    lauf() = SharedState{};
}

TEST(GameCoreStart, spaceLeavesStartAloneWhenHeldOrInTheSecondAfterAGamesEnd)
{
    struct Case {
        const char *name;
        bool gameEnded;
        qint64 setUpAfterEnd; // the blink of a beaten high score lies between
        qint64 typedAfterSetUp;
        bool repeated;
        bool presses;
    };
    // The guard's length comes from GameCore itself, so the cases stay right if it changes.
    constexpr qint64 guard = GameCore::kStartGuardMs;
    // A held (repeated) Space never starts. In the last case the set-up comes 2000 ms after the
    // end, and half a guard after that set-up still doesn't start, so the blink time doesn't use
    // up the guard.
    const Case cases[] = {
        {"a fresh window", false, 0, 0, false, true},
        {"a held Space on a fresh window", false, 0, 0, true, false},
        {"at once after a game's end", true, 0, 0, false, false},
        {"just inside the second", true, 0, guard - 1, false, false},
        {"a second after", true, 0, guard, false, true},
        {"a held Space long after", true, 0, 10 * guard, true, false},
        {"half a second after a blink's end", true, 2000, guard / 2, false, false},
    };
    for (const Case &c : cases) {
        ManualClock clock;
        GameFiles files;
        files.setUp = [] { return GameSetup{}; };
        // This game-over stub keeps the shown high score and never reports it beaten.
        files.gameOver = [](const Satzwert &, const Satzwert &shown) {
            return HighScoreResult(HighScore{shown, false});
        };
        GameCore core(clock, files);
        core.loaded();
        GameEvents events;
        core.setUp(events);
        // 5000 ms of play lie between the first set-up and the end.
        clock.advance(5000);
        if (c.gameEnded)
            (void)core.gameOver(Satzwert::fromInteger(0), events);
        clock.advance(c.setUpAfterEnd);
        core.setUp(events);
        clock.advance(c.typedAfterSetUp);
        EXPECT_EQ(core.spacePressesStart(c.repeated), c.presses) << c.name;
        // A new load starts afresh.
        core.loaded();
        EXPECT_EQ(core.spacePressesStart(c.repeated), !c.repeated) << c.name;
    }
}

} // namespace
} // namespace tpx
