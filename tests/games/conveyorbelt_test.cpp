#include "forms/sounds.h"
#include "games/conveyorbelt.h"
#include "records/fileseams.h"
#include "records/kinderkonto.h"
#include "records/safefiles.h"
#include "scriptedrandom.h"
#include "support/accounttesting.h"

#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>
#include <memory>

namespace tpx {
namespace {

using Phase = ConveyorBelt::Phase;
using testing::ScriptedRandom;

using testing::shown;

std::string shown(const GameEvents &events)
{
    QStringList parts;
    for (const GameEvent &e : events) {
        switch (e.kind) {
        case GameEvent::Kind::Sound:
            parts << e.text;
            break;
        case GameEvent::Kind::ClickAndWait:
            parts << QStringLiteral("wait:") + e.text;
            break;
        case GameEvent::Kind::Message:
            parts << QStringLiteral("message");
            break;
        case GameEvent::Kind::Outage:
            parts << QStringLiteral("outage");
            break;
        }
    }
    return parts.join(QStringLiteral(", ")).toStdString();
}

const QString Fehler = sounds::FliessbandFalsch;

// A belt on a level text of the test's choice, with a real account file for
// its high score, a clock moved by hand and a scripted chance source.
class Belt : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(Kinderkonto::anlegen(kontoPfad).ok());
        newBelt();
    }
    // A belt as a fresh window load makes it: nothing kept from a game before.
    void newBelt()
    {
        GameFiles files{[this] {
                            ++setUps;
                            GameSetup setup;
                            setup.levelText = levelText;
                            setup.highScore = highScoreFrom(konto().lies(record));
                            setup.problem = letterProblem(levelText, LetterRule::OnePerStone, 1, 1);
                            return setup;
                        },
                        [this](const Satzwert &score, const Satzwert &shownHigh) {
                            return highScoreAtGameOver(konto(), record, score, shownHigh);
                        }};
        belt = std::make_unique<ConveyorBelt>(clock, random, std::move(files));
    }
    Kinderkonto konto() const { return Kinderkonto(kontoPfad); }
    QByteArray kontoBytes() const
    {
        QFile f(kontoPfad);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    void startGame()
    {
        (void)belt->load();
        ASSERT_EQ(shown(belt->start()), "knopf.wav");
    }
    QChar due() const { return belt->stones()[std::size_t(belt->currentStone() - 1)].letter; }
    // A right letter with its click played to the end.
    GameEvents typeRight()
    {
        GameEvents events = belt->keyPress(due());
        EXPECT_EQ(belt->phase(), Phase::Click);
        const GameEvents after = belt->clickEnded();
        events.insert(events.end(), after.begin(), after.end());
        return events;
    }
    // Five right letters and the run-back to the right end.
    void finishGroup()
    {
        for (int i = 0; i < ConveyorBelt::kStones; ++i)
            (void)typeRight();
        while (belt->phase() == Phase::SlideOut) {
            clock.advance(GameWindowFrameMs);
            (void)belt->advance();
        }
        ASSERT_EQ(belt->phase(), Phase::Running);
    }
    GameEvents tickUntilOver()
    {
        GameEvents events;
        for (int i = 0; i < 2000 && belt->phase() == Phase::Running; ++i) {
            const GameEvents more = belt->tick();
            events.insert(events.end(), more.begin(), more.end());
        }
        return events;
    }
    float left(int stone) const { return belt->stones()[std::size_t(stone - 1)].left; }

    static constexpr qint64 GameWindowFrameMs = 15;
    const Kontosatz record = Kontosatz::KontoHighFliessband;
    QTemporaryDir dir;
    QString kontoPfad = dir.filePath(QStringLiteral("Lena._"));
    QString levelText = QStringLiteral("asdf jklö");
    int setUps = 0;
    ManualClock clock;
    ScriptedRandom random{0.0, 0.15, 0.3, 0.6, 0.9};
    std::unique_ptr<ConveyorBelt> belt;
};

TEST_F(Belt, startPlacesAGroupAtTheRightEndWithLettersOfTheText)
{
    const GameEvents loaded = belt->load();
    EXPECT_TRUE(loaded.empty());
    EXPECT_TRUE(belt->startShown());
    for (const auto &stone : belt->stones())
        EXPECT_FALSE(stone.visible);
    EXPECT_EQ(shown(belt->start()), "knopf.wav");
    EXPECT_EQ(belt->phase(), Phase::Running);
    QString letters;
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(left(i), 543 + 38 * (i - 1));
        EXPECT_TRUE(belt->stones()[std::size_t(i - 1)].visible);
        letters += belt->stones()[std::size_t(i - 1)].letter;
    }
    // Positions 1, 2, 3, 6 and 9 of "asdf jklö".
    EXPECT_EQ(letters, QStringLiteral("asdjö"));
    EXPECT_EQ(belt->currentStone(), 1);
    EXPECT_EQ(belt->wheelFrame(), 0);
}

TEST_F(Belt, speedsUpByTheTableOfFinishedGroups)
{
    struct Row {
        int groups;
        qint64 intervalMs;
        double step;
    };
    const Row rows[] = {{0, 200, 1}, {1, 190, 1},   {19, 10, 1},
                        {20, 1, 1.1}, {21, 1, 1.2}, {25, 1, 1.6}};
    startGame();
    for (const Row &row : rows) {
        while (belt->groupsFinished() < row.groups)
            finishGroup();
        EXPECT_EQ(belt->beltIntervalMs(), row.intervalMs) << row.groups << " groups";
        EXPECT_NEAR(belt->step(), row.step, 1e-9) << row.groups << " groups";
    }
}

TEST_F(Belt, aBeltOfOneMillisecondTicksNoFasterThanTheOriginalsTimer)
{
    startGame();
    while (belt->groupsFinished() < 20)
        finishGroup();
    const float before = left(1);
    // Ten frames of the screen timer, one tick each, at 1.1 px a tick.
    for (int frame = 0; frame < 10; ++frame) {
        clock.advance(GameWindowFrameMs);
        (void)belt->advance();
    }
    EXPECT_NEAR(before - left(1), 10 * 1.1, 1e-3);
    // A screen that stalled catches up a tenth of a second, no more.
    clock.advance(1000);
    (void)belt->advance();
    EXPECT_NEAR(before - left(1), (10 + 7) * 1.1, 1e-3);
}

TEST_F(Belt, theBonusCountsTheScoreAndTheDistanceFromTheLeftEdge)
{
    struct Case {
        Satzwert score;
        float left;
        Satzwert bonus;
    };
    const Case cases[] = {
        {Satzwert::fromInteger(0), 493, Satzwert::fromSingle(4)},
        {Satzwert::fromSingle(300), 400, Satzwert::fromSingle(6)},
        // Floored towards minus infinity: near the end a negative score loses.
        {Satzwert::fromInteger(-50), 52, Satzwert::fromSingle(-1)},
        {Satzwert::fromInteger(-200), 100, Satzwert::fromSingle(-2)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(shown(ConveyorBelt::bonus(c.score, c.left)), shown(c.bonus))
            << shown(c.score) << " at " << c.left;

    // The first group finished with stone 1 at 493: the score becomes the Single 4.
    startGame();
    for (int i = 0; i < 50; ++i)
        (void)belt->tick();
    ASSERT_EQ(left(1), 493);
    GameEvents events;
    for (int i = 0; i < 5; ++i) {
        const GameEvents more = typeRight();
        events.insert(events.end(), more.begin(), more.end());
    }
    EXPECT_EQ(shown(events), "wait:knopf.wav, wait:knopf.wav, wait:knopf.wav, wait:knopf.wav, "
                             "wait:knopf.wav, typewriterding.wav");
    EXPECT_EQ(shown(belt->score()), shown(Satzwert::fromSingle(4)));
    // The group runs back to the right end before the next one comes.
    EXPECT_EQ(belt->phase(), Phase::SlideOut);
    EXPECT_EQ(left(1), 493 + 5);
    clock.advance(2 * 47);
    (void)belt->advance();
    EXPECT_EQ(belt->phase(), Phase::Running);
    EXPECT_EQ(left(1), 543);
    EXPECT_FALSE(belt->stones()[0].typed);
}

TEST_F(Belt, aWrongKeyPushesTheGroupAndTheNextTickEndsTheGame)
{
    startGame();
    for (int i = 0; i < 543 - 90; ++i)
        (void)belt->tick();
    ASSERT_EQ(left(1), 90);
    const QByteArray before = kontoBytes();
    EXPECT_EQ(shown(belt->keyPress(QLatin1Char('#'))), Fehler.toStdString());
    EXPECT_EQ(left(1), 52);
    EXPECT_EQ(shown(belt->score()), shown(Satzwert::fromInteger(-1)));
    EXPECT_EQ(belt->phase(), Phase::Running);

    EXPECT_EQ(shown(belt->tick()), "falsch.wav");
    // Lined up from the end of the belt, then set up afresh and hidden.
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(left(i), 70 + 38 * (i - 1));
        EXPECT_FALSE(belt->stones()[std::size_t(i - 1)].visible);
    }
    EXPECT_EQ(belt->phase(), Phase::Waiting);
    EXPECT_EQ(shown(belt->score()), shown(Satzwert::fromInteger(0)));
    EXPECT_EQ(kontoBytes(), before);
}

TEST_F(Belt, onlyTheCurrentStonesLetterInItsCaseIsRight)
{
    levelText = QStringLiteral("aAbB");
    // Stones a, A, b, B, a.
    random.script({0.0, 0.25, 0.5, 0.75, 0.0});
    startGame();
    struct Step {
        QChar key;
        const char *events;
        int current;
        int score;
    };
    const Step steps[] = {
        {QLatin1Char('A'), "Fließbandfalsch.wav", 1, -1}, // the other case
        {QLatin1Char('b'), "Fließbandfalsch.wav", 1, -2}, // stone 3's letter
        {QLatin1Char('a'), "wait:knopf.wav", 2, -2},
        {QLatin1Char('a'), "Fließbandfalsch.wav", 2, -3},
        {QLatin1Char('A'), "wait:knopf.wav", 3, -3},
    };
    for (const Step &step : steps) {
        GameEvents events = belt->keyPress(step.key);
        if (belt->phase() == Phase::Click) {
            EXPECT_FALSE(belt->stones()[std::size_t(belt->currentStone() - 1)].typed);
            (void)belt->clickEnded();
            EXPECT_TRUE(belt->stones()[std::size_t(step.current - 2)].typed);
        }
        EXPECT_EQ(shown(events), step.events) << int(step.key.unicode());
        EXPECT_EQ(belt->currentStone(), step.current) << int(step.key.unicode());
        EXPECT_EQ(shown(belt->score()), shown(Satzwert::fromInteger(qint16(step.score))));
    }
}

TEST_F(Belt, fiveEqualLettersTakeFivePressesOneStoneEach)
{
    random.script({0.0});
    startGame();
    for (const auto &stone : belt->stones())
        ASSERT_EQ(stone.letter, QLatin1Char('a'));
    for (int press = 1; press <= 5; ++press) {
        (void)typeRight();
        for (int i = 1; i <= 5; ++i)
            EXPECT_EQ(belt->stones()[std::size_t(i - 1)].typed, i <= press) << press;
    }
    EXPECT_EQ(belt->groupsFinished(), 1);
}

TEST_F(Belt, keysTypedDuringTheClickAreJudgedAfterItInOrderWithTheBeltStanding)
{
    startGame();
    const qint64 started = clock.msecs();
    ASSERT_EQ(shown(belt->keyPress(due())), "wait:knopf.wav");
    const QChar second = belt->stones()[1].letter;
    EXPECT_TRUE(belt->keyPress(QLatin1Char('#')).empty());
    EXPECT_TRUE(belt->keyPress(second).empty());
    EXPECT_TRUE(belt->tick().empty());
    belt->wheelTick();
    clock.advance(1000);
    EXPECT_TRUE(belt->advance().empty());
    EXPECT_EQ(left(1), 543);
    EXPECT_EQ(belt->wheelFrame(), 0);

    // The click ends: stone 1 is typed, then the wrong key, then stone 2's click.
    EXPECT_EQ(shown(belt->clickEnded()), "Fließbandfalsch.wav, wait:knopf.wav");
    EXPECT_TRUE(belt->stones()[0].typed);
    EXPECT_EQ(left(1), 543 - 38);
    EXPECT_EQ(belt->phase(), Phase::Click);
    (void)belt->clickEnded();
    EXPECT_EQ(belt->currentStone(), 3);
    // The belt's first tick comes as late as the click held it.
    clock.set(started + 200 + 1000 - 1);
    (void)belt->advance();
    EXPECT_EQ(left(1), 543 - 38);
    clock.advance(1);
    (void)belt->advance();
    EXPECT_EQ(left(1), 543 - 38 - 1);
    EXPECT_EQ(belt->wheelFrame(), 1);
}

TEST_F(Belt, tenWrongKeysLoseTenPointsAndStoreNothing)
{
    startGame();
    GameEvents events;
    for (int i = 0; i < 10; ++i) {
        const GameEvents more = belt->keyPress(QLatin1Char('#'));
        events.insert(events.end(), more.begin(), more.end());
    }
    EXPECT_EQ(events.size(), 10U);
    EXPECT_EQ(shown(belt->score()), shown(Satzwert::fromInteger(-10)));
    const QByteArray before = kontoBytes();
    EXPECT_EQ(shown(tickUntilOver()), "falsch.wav");
    EXPECT_EQ(kontoBytes(), before);
    EXPECT_EQ(belt->phase(), Phase::Waiting);
}

TEST_F(Belt, aBeatenHighScoreIsStoredAsASingleAndBlinksWhileKeysWait)
{
    startGame();
    finishGroup();
    const int setUpsBefore = setUps;
    EXPECT_EQ(shown(tickUntilOver()), "typewriterding.wav");
    const Satzwert stored = konto().lies(record);
    EXPECT_EQ(stored.kind(), Satzwert::Kind::Single);
    EXPECT_EQ(shown(stored), shown(belt->score()));
    EXPECT_EQ(shown(belt->core().highScore()), shown(belt->score()));

    // Ten times coloured, ten times black, 0.1 s each; the group stands at the end.
    EXPECT_EQ(belt->phase(), Phase::Blink);
    EXPECT_FALSE(belt->startShown());
    EXPECT_TRUE(belt->stones()[0].visible);
    EXPECT_EQ(belt->core().highScoreColour(), GameCore::kBlinkColour);
    clock.advance(100);
    EXPECT_EQ(belt->core().highScoreColour(), QColor(Qt::black));
    clock.advance(1700);
    EXPECT_EQ(belt->core().highScoreColour(), GameCore::kBlinkColour);
    EXPECT_TRUE(belt->keyPress(QLatin1Char('a')).empty());
    EXPECT_TRUE(belt->advance().empty());
    EXPECT_EQ(setUps, setUpsBefore);

    clock.advance(200);
    // Set up afresh; the key of the blink meets the waiting game and does nothing.
    EXPECT_TRUE(belt->advance().empty());
    EXPECT_EQ(setUps, setUpsBefore + 1);
    EXPECT_EQ(belt->phase(), Phase::Waiting);
    EXPECT_EQ(belt->core().highScoreColour(), QColor(Qt::black));
    EXPECT_EQ(shown(belt->score()), shown(Satzwert::fromInteger(0)));
    EXPECT_EQ(shown(belt->core().highScore()), shown(stored));
}

// A beaten high score the data folder can't take: an outage, said once per
// outage by the window, not the message of an account gone; nothing stored.
TEST_F(Belt, aHighScoreTheShareCantTakeIsAnOutageAndAGoneAccountAMessage)
{
    for (const auto &[error, expected] : {std::pair{EIO, "outage"}, std::pair{ENOENT, "message"}}) {
        SCOPED_TRACE(error);
        newBelt();
        startGame();
        finishGroup();
        const QByteArray before = kontoBytes();
        injectFileFault(error);
        const std::string events = shown(tickUntilOver());
        clearFileFault();
        EXPECT_EQ(events, expected);
        EXPECT_EQ(kontoBytes(), before);
        EXPECT_EQ(belt->phase(), Phase::Waiting);
    }
}

// A beaten high score the share could not take is kept and shown, and
// stored by the next START once the share answers; the game after it is
// judged against it as stored.
TEST_F(Belt, aHighScoreTheShareCouldNotTakeIsStoredOnceItAnswers)
{
    startGame();
    finishGroup();
    const Satzwert score = belt->score();
    const QByteArray before = kontoBytes();
    injectFileFault(EIO);
    EXPECT_EQ(shown(tickUntilOver()), "outage");
    EXPECT_EQ(shown(belt->start()), "knopf.wav");
    (void)tickUntilOver();
    clearFileFault();
    EXPECT_EQ(kontoBytes(), before);
    EXPECT_EQ(shown(belt->core().highScore()), shown(score));

    EXPECT_EQ(shown(belt->start()), "knopf.wav");
    EXPECT_EQ(shown(konto().lies(record)), shown(score));
    EXPECT_EQ(shown(belt->core().highScore()), shown(score));
    // This game scores nothing: the "wrong" sound, no blink.
    EXPECT_EQ(shown(tickUntilOver()), sounds::Falsch.toStdString());
    EXPECT_EQ(shown(konto().lies(record)), shown(score));
}

// While the share was away another computer stored a higher high score of
// this child: the kept one never replaces it.
TEST_F(Belt, aKeptHighScoreNeverReplacesAHigherOneStoredMeanwhile)
{
    startGame();
    finishGroup();
    injectFileFault(EIO);
    EXPECT_EQ(shown(tickUntilOver()), "outage");
    clearFileFault();
    const Satzwert higher = Satzwert::fromInteger(5000);
    ASSERT_TRUE(konto().schreibe(record, higher));

    (void)belt->load();
    EXPECT_EQ(shown(belt->start()), "knopf.wav");
    EXPECT_EQ(shown(konto().lies(record)), shown(higher));
    EXPECT_EQ(shown(belt->core().highScore()), shown(higher));
}

} // namespace
} // namespace tpx
