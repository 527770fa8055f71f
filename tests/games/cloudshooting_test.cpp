#include "forms/sounds.h"
#include "games/cloudshooting.h"
#include "games/gameletters.h"
#include "scriptedrandom.h"
#include "support/accounttesting.h"

#include <QFile>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>

namespace tpx {
namespace {

using Phase = CloudShooting::Phase;
using tpx::testing::ScriptedRandom;

// r for which Int(r × n + 1) is v.
constexpr double unitFor(int v, int n)
{
    return (v - 0.5) / n;
}
constexpr double value(int v)
{
    return unitFor(v, CloudShooting::kClouds);
}
constexpr double place(int x)
{
    return unitFor(x, CloudShooting::kWindowWidth);
}
// The letters of the level text "ab": 'a' in the left tree, 'b' in the right.
constexpr double kA = unitFor(1, 2);
constexpr double kB = unitFor(2, 2);
// Drawn again and again once a script is used up: the drift picks cloud 3
// and steps 0, so nothing moves.
constexpr double kStill = 0.5;
// The figure's beam at its start: 476 + 40.
constexpr int kBeamX = CloudShooting::kFigureStartLeft + CloudShooting::kFigureWidth / 2;

using Lefts = std::array<int, CloudShooting::kClouds>;
// Far left of the beam at 516.
constexpr Lefts kAside{120, 130, 140, 150, 160};

QStringList soundsOf(const GameEvents &events)
{
    QStringList files;
    for (const GameEvent &e : events) {
        if (e.kind == GameEvent::Kind::Sound)
            files << e.text;
    }
    return files;
}

// The game on a level text of its own, with a clock and chance of the test's.
// Unless a fixture puts a real account in place, the account is a stand-in
// whose high score is the one shown, and a score above it counts as beaten.
template <class Base> class CloudGame : public Base {
  protected:
    CloudGame() { setup.levelText = QStringLiteral("ab"); }

    // Asked at every call, so that a fixture may put a real account in place.
    GameFiles files()
    {
        GameFiles f;
        f.setUp = [this] { return account ? account->setUp() : setup; };
        f.gameOver = [this](const Satzwert &score, const Satzwert &shown) {
            timeAtGameOver = game.timeText();
            if (account)
                return account->gameOver(score, shown);
            const bool beaten = score > shown.number().value_or(0);
            return HighScoreResult(HighScore{beaten ? score : shown, beaten});
        };
        return f;
    }

    // The set-up draws: the two letters, then value and place of each cloud.
    void loadWith(const Lefts &lefts, const Lefts &values = {1, 2, 3, 4, 5})
    {
        random.script({kA, kB, value(values[0]), place(lefts[0]), value(values[1]), place(lefts[1]),
                       value(values[2]), place(lefts[2]), value(values[3]), place(lefts[3]),
                       value(values[4]), place(lefts[4]), kStill});
        events = game.load();
    }

    void startAt(qint64 ms)
    {
        clock.set(ms);
        events = game.start();
    }

    GameEvents type(const QString &keys)
    {
        GameEvents all;
        for (const QChar c : keys) {
            const GameEvents more = c == u'^' ? game.keyRelease() : game.keyPress(c);
            all.insert(all.end(), more.begin(), more.end());
        }
        return all;
    }

    // Moves the figure with the tree letters "a" and "b" of the set-up.
    void moveTo(int left)
    {
        while (game.figureLeft() != left)
            ASSERT_FALSE(
                type(game.figureLeft() > left ? QStringLiteral("a^") : QStringLiteral("b^"))
                    .empty());
    }

    GameEvents after(qint64 ms)
    {
        clock.advance(ms);
        return game.advance();
    }

    ManualClock clock;
    ScriptedRandom random{kStill};
    GameSetup setup;
    std::optional<GameFiles> account;
    QString timeAtGameOver;
    GameEvents events;
    CloudShooting game{clock, random, files()};
};

using CloudShootingTest = CloudGame<::testing::Test>;

TEST_F(CloudShootingTest, setUpDrawsLettersAndCloudsAndWaitsWithTheFigureAtItsPlace)
{
    loadWith({107, 200, 300, 400, 635}, {5, 4, 3, 2, 1});
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(game.leftLetter(), QStringLiteral("a"));
    EXPECT_EQ(game.rightLetter(), QStringLiteral("b"));
    const auto &clouds = game.clouds();
    EXPECT_EQ(clouds[0], (CloudShooting::Cloud{107, 5, 266}));
    EXPECT_EQ(clouds[4], (CloudShooting::Cloud{635, 1, 98}));
    EXPECT_TRUE(game.startShown());
    EXPECT_FALSE(game.timerOn());
    EXPECT_FALSE(game.beam());
    EXPECT_EQ(game.timeText(), QStringLiteral("60"));
    EXPECT_EQ(game.score().toText(QLocale::c()), QStringLiteral("0"));
    EXPECT_EQ(game.figureLeft(), 476);
}

TEST_F(CloudShootingTest, keysBeforeStartDoNothing)
{
    loadWith(Lefts{120, 130, 490, 150, 160});
    EXPECT_TRUE(type(QStringLiteral("ab ^a b")).empty());
    EXPECT_EQ(game.figureLeft(), 476);
    EXPECT_FALSE(game.beam());
    EXPECT_FALSE(game.latched());

    startAt(1000);
    EXPECT_EQ(soundsOf(events), QStringList{sounds::Knopf});
    EXPECT_EQ(game.startzeit(), 1000);
    EXPECT_FALSE(game.startShown());
    EXPECT_EQ(soundsOf(type(QStringLiteral("b"))), QStringList{sounds::Knopf});
    EXPECT_EQ(game.figureLeft(), 496);
}

struct MoveCase {
    const char *name;
    QString text; // the level text; its first character goes left, its second right
    int from;     // the figure's Left before the key
    QChar key;
    int to; // the figure's Left after it; a move plays a click and latches
};

void PrintTo(const MoveCase &c, std::ostream *os)
{
    *os << c.name;
}

class MoveTest : public CloudShootingTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MoveTest, movesTwentyPixelsWithinTheTrees)
{
    const MoveCase &c = GetParam();
    setup.levelText = c.text;
    loadWith(kAside);
    startAt(0);
    // To the starting place with the letters the set-up drew.
    while (game.figureLeft() != c.from) {
        const QString letter = game.figureLeft() > c.from ? game.leftLetter() : game.rightLetter();
        ASSERT_FALSE(type(letter + u'^').empty());
    }
    const GameEvents moved = type(QString(c.key));
    EXPECT_EQ(game.figureLeft(), c.to);
    const bool moves = c.to != c.from;
    EXPECT_EQ(soundsOf(moved), moves ? QStringList{sounds::Knopf} : QStringList{});
    EXPECT_EQ(game.latched(), moves);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MoveTest,
    ::testing::Values(MoveCase{"leftTreeLetterMovesLeft", QStringLiteral("ab"), 476, u'a', 456},
                      MoveCase{"rightTreeLetterMovesRight", QStringLiteral("ab"), 476, u'b', 496},
                      MoveCase{"noMovePastTheLeftTree", QStringLiteral("ab"), 116, u'a', 116},
                      MoveCase{"backFromTheLeftTree", QStringLiteral("ab"), 116, u'b', 136},
                      MoveCase{"noMovePastTheRightTree", QStringLiteral("ab"), 596, u'b', 596},
                      MoveCase{"backFromTheRightTree", QStringLiteral("ab"), 596, u'a', 576},
                      MoveCase{"capitalNotAnsweredBySmallLetter", QStringLiteral("Ab"), 476, u'a',
                               476},
                      MoveCase{"capitalAnsweredByCapital", QStringLiteral("Ab"), 476, u'A', 456},
                      MoveCase{"otherCharacterDoesNothing", QStringLiteral("ab"), 476, u'x', 476}),
    [](const ::testing::TestParamInfo<MoveCase> &info) { return std::string(info.param.name); });

struct ShotCase {
    const char *name;
    Lefts lefts;
    int hit;     // index of the cloud hit, −1 for none
    int beamTop; // the beam's upper end
};

void PrintTo(const ShotCase &c, std::ostream *os)
{
    *os << c.name;
}

class ShotTest : public CloudShootingTest, public ::testing::WithParamInterface<ShotCase> {};

TEST_P(ShotTest, beamStopsAtTheLowestCloudInLine)
{
    const ShotCase &c = GetParam();
    loadWith(c.lefts, {1, 2, 3, 4, 5});
    startAt(0);
    EXPECT_EQ(soundsOf(type(QStringLiteral(" "))), QStringList{sounds::Schieben});
    EXPECT_EQ(game.beam(), (CloudShooting::Beam{kBeamX, c.beamTop, 462}));
    EXPECT_EQ(game.phase(), Phase::Beam);
    EXPECT_TRUE(game.latched());

    // The new place, value and letters of a cloud hit.
    random.script({place(333), value(4), kB, kA, kStill});
    const GameEvents beamOver = after(CloudShooting::kBeamMs);
    EXPECT_FALSE(game.beam());
    if (c.hit < 0) {
        EXPECT_TRUE(beamOver.empty());
        EXPECT_EQ(game.phase(), Phase::Running);
        EXPECT_EQ(game.leftLetter(), QStringLiteral("a"));
        EXPECT_EQ(game.rightLetter(), QStringLiteral("b"));
        EXPECT_TRUE(game.score().sameAs(Satzwert::fromInteger(0)));
        EXPECT_EQ(game.clouds()[0].left, c.lefts[0]);
        return;
    }
    EXPECT_EQ(soundsOf(beamOver), QStringList{sounds::Zahlenklotz});
    EXPECT_EQ(game.phase(), Phase::Rising);
    // The trees are emptied while the value rises.
    EXPECT_EQ(game.leftLetter(), QString());
    EXPECT_EQ(game.rightLetter(), QString());

    after(1000);
    EXPECT_EQ(game.phase(), Phase::Running);
    // The value of the cloud hit, a Long from the first hit on.
    EXPECT_TRUE(game.score().sameAs(Satzwert::fromLong(c.hit + 1)));
    const CloudShooting::Cloud &hit = game.clouds()[std::size_t(c.hit)];
    EXPECT_EQ(hit, (CloudShooting::Cloud{333, 4, CloudShooting::cloudTop(c.hit)}));
    EXPECT_EQ(game.leftLetter(), QStringLiteral("b"));
    EXPECT_EQ(game.rightLetter(), QStringLiteral("a"));
}

INSTANTIATE_TEST_SUITE_P(
    Table, ShotTest,
    ::testing::Values(
        ShotCase{"noCloudInLineReachesUpToTen", kAside, -1, 10},
        ShotCase{"oneCloudInLine", {120, 130, 490, 150, 160}, 2, 182 + 32},
        ShotCase{"ofTwoInLineTheLowerIsHit", {120, 500, 140, 470, 160}, 1, 224 + 32},
        ShotCase{"beamOnTheLeftEdgeMisses", {516, 130, 140, 150, 160}, -1, 10},
        ShotCase{"beamOnTheRightEdgeMisses", {464, 130, 140, 150, 160}, -1, 10},
        ShotCase{"beamJustInsideTheLeftEdgeHits", {515, 130, 140, 150, 160}, 0, 266 + 32},
        ShotCase{"beamJustInsideTheRightEdgeHits", {465, 130, 140, 150, 160}, 0, 266 + 32},
        ShotCase{"highestCloud", {120, 130, 140, 150, 500}, 4, 98 + 32}),
    [](const ::testing::TestParamInfo<ShotCase> &info) { return std::string(info.param.name); });

struct RiseCase {
    const char *name;
    int cloud; // index
    int steps; // until the first Top below 0
};

void PrintTo(const RiseCase &c, std::ostream *os)
{
    *os << c.name;
}

class RiseTest : public CloudShootingTest, public ::testing::WithParamInterface<RiseCase> {};

TEST_P(RiseTest, valueRisesTenPixelsEveryHundredthUntilAboveTheWindow)
{
    const RiseCase &c = GetParam();
    Lefts lefts = kAside;
    lefts[std::size_t(c.cloud)] = 500;
    loadWith(lefts, {3, 3, 3, 3, 3});
    startAt(0);
    type(QStringLiteral(" "));
    random.script({place(333), value(4), kB, kA, kStill});
    const int top = CloudShooting::cloudTop(c.cloud);
    after(CloudShooting::kBeamMs);
    // The first step at once.
    EXPECT_EQ(game.clouds()[std::size_t(c.cloud)].valueTop, top - 10);
    after(10 * (c.steps - 1));
    EXPECT_EQ(game.clouds()[std::size_t(c.cloud)].valueTop, top - 10 * c.steps);
    EXPECT_LT(top - 10 * c.steps, 0);
    EXPECT_GE(top - 10 * (c.steps - 1), 0);
    EXPECT_EQ(game.phase(), Phase::Rising);
    // The last step waits its hundredth too before the hit counts.
    after(9);
    EXPECT_EQ(game.phase(), Phase::Rising);
    after(1);
    EXPECT_EQ(game.phase(), Phase::Running);
    EXPECT_EQ(game.clouds()[std::size_t(c.cloud)].valueTop, top);
    EXPECT_TRUE(game.score().sameAs(Satzwert::fromLong(3)));
}

INSTANTIATE_TEST_SUITE_P(Table, RiseTest,
                         ::testing::Values(RiseCase{"lowestCloud", 0, 27},
                                           RiseCase{"highestCloud", 4, 10}),
                         [](const ::testing::TestParamInfo<RiseCase> &info) {
                             return std::string(info.param.name);
                         });

struct LatchCase {
    const char *name;
    QString keys; // "^" releases a key; no release between two presses is a held key
    int left;     // the figure's place after the keys
    int shots;
};

void PrintTo(const LatchCase &c, std::ostream *os)
{
    *os << c.name;
}

class LatchTest : public CloudShootingTest, public ::testing::WithParamInterface<LatchCase> {};

TEST_P(LatchTest, aHeldKeyActsOnceUntilAnyKeyIsReleased)
{
    const LatchCase &c = GetParam();
    loadWith(kAside);
    startAt(0);
    int shots = 0;
    for (const QChar key : c.keys) {
        shots += int(soundsOf(type(QString(key))).count(sounds::Schieben));
        // A shot's beam is over before the next key.
        after(CloudShooting::kBeamMs);
    }
    EXPECT_EQ(game.figureLeft(), c.left);
    EXPECT_EQ(shots, c.shots);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LatchTest,
    ::testing::Values(LatchCase{"heldLetterMovesOnce", QStringLiteral("bbb"), 496, 0},
                      LatchCase{"releaseLetsTheHeldLetterMoveAgain", QStringLiteral("bbb^b"), 516,
                                0},
                      LatchCase{"eachStrokeMoves", QStringLiteral("b^b^b^"), 536, 0},
                      LatchCase{"heldSpaceShootsOnce", QStringLiteral("   "), 476, 1},
                      LatchCase{"releaseLetsSpaceShootAgain", QStringLiteral("  ^ "), 476, 2},
                      LatchCase{"aMoveLatchesSpace", QStringLiteral("b ^ "), 496, 1},
                      LatchCase{"aShotLatchesTheLetters", QStringLiteral(" b^b"), 496, 1},
                      LatchCase{"anIgnoredKeyLeavesTheLatchClear", QStringLiteral("xb"), 496, 0}),
    [](const ::testing::TestParamInfo<LatchCase> &info) { return std::string(info.param.name); });

TEST_F(CloudShootingTest, timeCountsDownWithTheTenthsAndTurnsRedAtTen)
{
    loadWith(kAside);
    startAt(5000);
    struct Step {
        qint64 ms; // after START
        const char *text;
        bool red;
    };
    // The display follows the tenths, so the rounded second shows late:
    // "60" at 0.5 s still, as 0.49 s already gave the tenths "0.5".
    const Step steps[] = {{490, "60", false},   {500, "60", false},  {550, "59", false},
                          {49400, "11", false}, {49500, "10", true}, {59450, "1", true}};
    for (const Step &s : steps) {
        clock.set(5000 + s.ms);
        EXPECT_TRUE(game.tick().empty()) << s.ms;
        EXPECT_EQ(game.timeText(), QString::fromLatin1(s.text)) << s.ms;
        EXPECT_EQ(game.timeRed(), s.red) << s.ms;
        EXPECT_EQ(game.phase(), Phase::Running) << s.ms;
    }
}

TEST_F(CloudShootingTest, gameEndsAtFiftyNineAndAHalfSecondsShowingZeroFirst)
{
    // The second start lies 10 s before a midnight of the original's clock,
    // which counted seconds since midnight and so never ended such a game.
    for (const qint64 start : {qint64(5000), qint64(86390000)}) {
        loadWith(kAside);
        startAt(start);
        clock.set(start + 59449);
        game.tick();
        EXPECT_EQ(game.phase(), Phase::Running) << start;
        EXPECT_TRUE(game.timeRed()) << start;

        clock.set(start + 59500);
        timeAtGameOver.clear();
        random.script({kStill, kStill, kA, kB, value(1), place(200), kStill});
        const GameEvents end = game.tick();
        EXPECT_EQ(timeAtGameOver, QStringLiteral("0")) << start;
        EXPECT_EQ(soundsOf(end), QStringList{sounds::Falsch}) << start;
        // Waiting again: black "60", a new set-up, the figure where it was.
        EXPECT_TRUE(game.startShown()) << start;
        EXPECT_FALSE(game.timerOn()) << start;
        EXPECT_EQ(game.timeText(), QStringLiteral("60")) << start;
        EXPECT_FALSE(game.timeRed()) << start;
        EXPECT_EQ(game.startzeit(), 0) << start;
        EXPECT_EQ(game.clouds()[0].left, 200) << start;
    }
}

TEST_F(CloudShootingTest, levelTextWithoutTwoLettersSaysSoOncePerLoadAndNeverStarts)
{
    setup.levelText = QStringLiteral("aa a");
    setup.problem = letterProblem(setup.levelText, LetterRule::TwoDifferent, 1, 1);
    ASSERT_FALSE(setup.problem.isEmpty());
    loadWith(kAside);
    EXPECT_EQ(events, GameEvents{GameEvent::message(setup.problem)});
    // Nothing to draw from: the trees stay empty rather than drawing for ever.
    EXPECT_EQ(game.leftLetter(), QString());
    EXPECT_EQ(game.rightLetter(), QString());
    EXPECT_FALSE(game.canStart());
    EXPECT_TRUE(game.start().empty());
    EXPECT_TRUE(type(QStringLiteral("a ")).empty());
    EXPECT_TRUE(game.startShown());
    EXPECT_TRUE(game.startaufstellung().empty());
    EXPECT_EQ(game.load(), GameEvents{GameEvent::message(setup.problem)});
}

TEST_F(CloudShootingTest, restartKeepsARedSixtyAndTheFigure)
{
    loadWith(kAside);
    startAt(0);
    type(QStringLiteral("b^b^"));
    clock.set(55000);
    game.tick();
    ASSERT_TRUE(game.timeRed());
    // A new window load starts from the design: the figure at 476, the time black.
    loadWith(kAside);
    EXPECT_EQ(game.figureLeft(), 476);
    EXPECT_FALSE(game.timeRed());
    startAt(60000);
    type(QStringLiteral("b^b^"));
    // Not 55000: the tenths shown last would be the same, and nothing is shown.
    clock.set(60000 + 55100);
    game.tick();
    random.script({kA, kB, value(1), place(200), kStill});
    game.startaufstellung();
    EXPECT_EQ(game.timeText(), QStringLiteral("60"));
    EXPECT_TRUE(game.timeRed());
    EXPECT_EQ(game.figureLeft(), 516);
    EXPECT_TRUE(game.startShown());
}

struct HeldCase {
    const char *name;
    QString keys; // typed while the value rises
    int left;
};

void PrintTo(const HeldCase &c, std::ostream *os)
{
    *os << c.name;
}

class HeldKeysTest : public CloudShootingTest, public ::testing::WithParamInterface<HeldCase> {};

TEST_P(HeldKeysTest, keysOfTheRisingValueAreHandledAfterwardsInOrder)
{
    const HeldCase &c = GetParam();
    loadWith({500, 130, 140, 150, 160});
    startAt(0);
    clock.set(1000);
    game.advance();
    ASSERT_EQ(game.timeText(), QStringLiteral("59"));
    type(QStringLiteral(" "));
    // After the hit the trees swap their letters: "a" moves to the right.
    random.script({place(333), value(4), kB, kA, kStill});
    after(150);
    ASSERT_EQ(game.phase(), Phase::Rising);
    const int drawsBefore = random.draws;
    EXPECT_TRUE(type(c.keys).empty());
    EXPECT_EQ(game.figureLeft(), 476);
    // Far into the pause: no tick runs, nothing drifts, the time stands.
    clock.set(1250);
    EXPECT_TRUE(game.advance().empty());
    EXPECT_EQ(random.draws, drawsBefore);

    clock.set(1370);
    const GameEvents afterwards = game.advance();
    EXPECT_EQ(game.phase(), Phase::Running);
    EXPECT_EQ(game.figureLeft(), c.left);
    EXPECT_EQ(soundsOf(afterwards), c.left != 476 ? QStringList{sounds::Knopf} : QStringList{});
    EXPECT_FALSE(game.latched());
    // The game's time ran on through the pause.
    EXPECT_EQ(game.startzeit(), 0);
    clock.set(1600);
    game.advance();
    EXPECT_EQ(game.timeText(), QStringLiteral("58"));
}

INSTANTIATE_TEST_SUITE_P(
    Table, HeldKeysTest,
    ::testing::Values(HeldCase{"releaseThenLetterMoves", QStringLiteral("^a^"), 496},
                      HeldCase{"letterBeforeTheReleaseMeetsTheLatch", QStringLiteral("a^"), 476}),
    [](const ::testing::TestParamInfo<HeldCase> &info) { return std::string(info.param.name); });

struct PlaceCase {
    const char *name;
    int draws[3]; // three places drawn for cloud 1
    int left;
};

void PrintTo(const PlaceCase &c, std::ostream *os)
{
    *os << c.name;
}

class PlaceTest : public CloudShootingTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(PlaceTest, placeIsDrawnAgainUntilBetweenTheTrees)
{
    const PlaceCase &c = GetParam();
    random.script({kA, kB, value(1), place(c.draws[0]), place(c.draws[1]), place(c.draws[2]),
                   value(2), place(300), value(3), place(300), value(4), place(300), value(5),
                   place(300), kStill});
    game.load();
    EXPECT_EQ(game.clouds()[0].left, c.left);
    EXPECT_EQ(game.clouds()[1].left, 300);
}

INSTANTIATE_TEST_SUITE_P(Table, PlaceTest,
                         ::testing::Values(PlaceCase{"leftBound", {106, 636, 107}, 107},
                                           PlaceCase{"rightBound", {1, 800, 635}, 635}),
                         [](const ::testing::TestParamInfo<PlaceCase> &info) {
                             return std::string(info.param.name);
                         });

struct DriftCase {
    const char *name;
    int left;    // cloud 1 before the tick
    double step; // the draw of the step: −5, 0 or +5
    int after;
};

constexpr double kMinus = 1.0 / 6, kZero = 0.5, kPlus = 5.0 / 6;

void PrintTo(const DriftCase &c, std::ostream *os)
{
    *os << c.name;
}

class DriftTest : public CloudShootingTest, public ::testing::WithParamInterface<DriftCase> {};

TEST_P(DriftTest, driftStaysBetweenTheTrees)
{
    const DriftCase &c = GetParam();
    loadWith({c.left, 200, 300, 400, 500});
    startAt(0);
    random.script({value(1), c.step, kStill});
    clock.set(50);
    game.tick();
    EXPECT_EQ(game.clouds()[0].left, c.after);
    EXPECT_EQ(game.clouds()[1].left, 200);
}

INSTANTIATE_TEST_SUITE_P(Table, DriftTest,
                         ::testing::Values(DriftCase{"leftInside", 112, kMinus, 107},
                                           DriftCase{"leftOntoTheTree", 111, kMinus, 111},
                                           DriftCase{"leftAtTheTree", 107, kMinus, 107},
                                           DriftCase{"rightInside", 628, kPlus, 633},
                                           DriftCase{"rightOntoTheTree", 629, kPlus, 629},
                                           DriftCase{"pastTheTreeOnlyLeft", 635, kMinus, 630},
                                           DriftCase{"pastTheTreeNotRight", 635, kPlus, 635},
                                           DriftCase{"stepZero", 300, kZero, 300}),
                         [](const ::testing::TestParamInfo<DriftCase> &info) {
                             return std::string(info.param.name);
                         });

// The game on a real account: record 37 as the file holds it.
class CloudShootingGameOverTest : public CloudGame<tpx::testing::AccountTest> {
  protected:
    void SetUp() override
    {
        AccountTest::SetUp();
        account = GameFiles::ofAccount(pfad(), data.root(), games::Wolken);
    }

    QByteArray record37() const
    {
        QFile f(pfad());
        if (!f.open(QIODevice::ReadOnly) || !f.seek(36 * 128))
            return {};
        return f.read(128);
    }

    // Scores `points` with one hit on cloud 1, then plays the game to its end.
    GameEvents playAndScore(int points)
    {
        loadWith({500, 130, 140, 150, 160}, {qMax(points, 1), 1, 1, 1, 1});
        startAt(0);
        if (points > 0) {
            type(QStringLiteral(" ^"));
            random.script({place(333), value(4), kB, kA, kStill});
            after(1000);
        }
        // The last tick's drift, then the next set-up's letters.
        random.script({kStill, kStill, kA, kB, kStill});
        clock.set(59500);
        return game.tick();
    }
};

TEST_F(CloudShootingGameOverTest, beatenHighScoreIsStoredAsALongAndBlinks)
{
    const GameEvents end = playAndScore(3);
    EXPECT_EQ(soundsOf(end), QStringList{sounds::Ding});
    const QByteArray stored = record37();
    ASSERT_EQ(stored.size(), 128);
    EXPECT_EQ(stored.at(0), 3); // type tag Long
    EXPECT_EQ(stored.at(1), 0);
    EXPECT_TRUE(konto().lies(Kontosatz::KontoHighWolken).sameAs(Satzwert::fromLong(3)));

    // The blink pauses the end: "0" stands, keys wait.
    EXPECT_EQ(game.phase(), Phase::Blink);
    EXPECT_EQ(game.core().highScoreColour(), GameCore::kBlinkColour);
    EXPECT_EQ(game.timeText(), QStringLiteral("0"));
    EXPECT_TRUE(type(QStringLiteral(" ^b")).empty());
    after(1999);
    EXPECT_EQ(game.phase(), Phase::Blink);
    EXPECT_TRUE(after(1).empty());
    EXPECT_TRUE(game.startShown());
    EXPECT_EQ(game.timeText(), QStringLiteral("60"));
    EXPECT_FALSE(game.timeRed());
    EXPECT_EQ(game.core().highScore().toText(QLocale::c()), QStringLiteral("3"));
    EXPECT_EQ(game.core().highScoreColour(), QColor(Qt::black));
    // The keys of the blink met the waiting game.
    EXPECT_EQ(game.figureLeft(), 476);
    EXPECT_FALSE(game.latched());
}

TEST_F(CloudShootingGameOverTest, equalOrLowerScoreWritesNothing)
{
    struct Case {
        const char *name;
        Satzwert stored;
        int points;
    };
    const Case cases[] = {{"equal", Satzwert::fromLong(3), 3},
                          {"lower", Satzwert::fromInteger(5), 3},
                          {"noHitOnNewAccount", Satzwert::fromInteger(0), 0}};
    for (const Case &c : cases) {
        ASSERT_TRUE(konto().schreibe(Kontosatz::KontoHighWolken, c.stored).ok());
        const QByteArray before = record37();
        const GameEvents end = playAndScore(c.points);
        EXPECT_EQ(soundsOf(end), QStringList{sounds::Falsch}) << c.name;
        EXPECT_EQ(record37(), before) << c.name;
        EXPECT_TRUE(game.startShown()) << c.name;
    }
}

TEST_F(CloudShootingGameOverTest, restartAndEndOfAGameStoreNothingButTheEnd)
{
    loadWith({500, 130, 140, 150, 160}, {4, 1, 1, 1, 1});
    const QByteArray before = record37();
    startAt(0);
    type(QStringLiteral(" ^"));
    random.script({place(333), value(4), kB, kA, kStill});
    after(1000);
    ASSERT_TRUE(game.score().sameAs(Satzwert::fromLong(4)));
    random.script({kA, kB, kStill});
    EXPECT_TRUE(soundsOf(game.startaufstellung()).isEmpty());
    EXPECT_EQ(record37(), before);
    EXPECT_TRUE(game.score().sameAs(Satzwert::fromInteger(0)));
    EXPECT_TRUE(game.startShown());
}

} // namespace
} // namespace tpx
