/*
 * Tests the one-line level model: how keys are judged cell by cell, how passes are counted toward
 * the required number, the strict-mode pause, and the time bar. Each test sets a LevelSetup that a
 * scripted account returns on every read, opens the model, and then types keys and moves a manual
 * clock. The results are checked through the returned LevelEvents lists and the model's query
 * methods. The model only changes through open, keyPress and tick, and reads the clock when
 * queried, so each step happens at the time the test has set.
 */
#include "course/onelinelevel.h"
#include "forms/sounds.h"
#include "keyboard/keycodes.h"
#include "platform/clock.h"
#include "levelevents.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <ostream>

namespace tpx {

namespace {

using Kind = LevelEvent::Kind;

// A one-line level with a clock of its own and an account that the test
// changes at will; every set-up reads it again.
class OneLineLevelTest : public testing::Test {
  protected:
    // The default text is 9 characters, so the Enter cell is 10 unless a test sets another text
    // before open().
    OneLineLevelTest() { setup.levelText = QStringLiteral("asdf jklö"); }

    LevelEvents open() { return model.open(); }

    // Passes each character of keys to the model and returns the combined events.
    LevelEvents type(const QString &keys) { return test::typeKeys(model, keys); }

    // The whole line and the final Enter, without a fault.
    LevelEvents typeLine() { return type(model.line() + kEnter); }

    // Number of events of one kind, used where order does not matter.
    static int count(const LevelEvents &events, Kind kind)
    {
        return int(std::count_if(events.begin(), events.end(),
                                 [kind](const LevelEvent &e) { return e.kind == kind; }));
    }

    // Keeps the events of one kind in their order, so a test can check their values and ignore the
    // rest.
    static std::vector<LevelEvent> only(const LevelEvents &events, Kind kind)
    {
        std::vector<LevelEvent> found;
        std::copy_if(events.begin(), events.end(), std::back_inserter(found),
                     [kind](const LevelEvent &e) { return e.kind == kind; });
        return found;
    }

    ManualClock clock;
    LevelSetup setup;
    int reads = 0;
    // Each set-up read increments reads and returns a result built from the fixture's current
    // setup. Changes a test makes to setup take effect at the next set-up.
    test::ScriptedAccount account{[this] {
        ++reads;
        return SetupResult(setup);
    }};
    // Declared after clock and account because it is constructed with references to both, and
    // members are initialized in declaration order.
    OneLineLevel model{clock, account};
};

TEST_F(OneLineLevelTest, longTextGivesFiftyFiveCellsWithEnterAtFiftySix)
{
    setup.levelText = QString(60, u'x');
    open();
    // A 60-character text is cut to 55 cells, with Enter in cell 56. endMarkerShown reports that
    // the text continues past the line.
    EXPECT_EQ(model.lineLength(), 55);
    EXPECT_EQ(model.enterCell(), 56);
    EXPECT_TRUE(model.endMarkerShown());
    // Cell 55 shows the last kept character, and the Enter cell shows no template text.
    EXPECT_EQ(model.templateText(55), QStringLiteral("x"));
    EXPECT_EQ(model.templateText(56), QString());

    type(QString(55, u'x'));
    EXPECT_EQ(model.position(), 56);
    // The 56th character of the text is not typed: only Enter is due.
    const LevelEvents events = type(QStringLiteral("x"));
    EXPECT_EQ(events, LevelEvents{LevelEvent::flash(u'x')});
    EXPECT_EQ(count(type(QString(kEnter)), Kind::PassEnded), 1);
}

// A 10-character text fits, so Enter follows in cell 11 and no end marker is shown.
TEST_F(OneLineLevelTest, shortTextEndsInAnEmptyEnterCell)
{
    setup.levelText = QStringLiteral("0123456789");
    open();
    EXPECT_EQ(model.enterCell(), 11);
    EXPECT_FALSE(model.endMarkerShown());
    EXPECT_EQ(model.templateText(11), QString());
}

// A wrong first key is flashed but not counted. The pass clock does not start, and the echo cell
// stays white.
TEST_F(OneLineLevelTest, wrongKeyAtCellOneIsOnlyFlashed)
{
    open();
    EXPECT_EQ(type(QStringLiteral("x")), LevelEvents{LevelEvent::flash(u'x')});
    EXPECT_EQ(model.errors(), 0);
    EXPECT_EQ(model.position(), 1);
    EXPECT_FALSE(model.clockRunning());
    EXPECT_FALSE(model.echoCell(1).red);
}

// A wrong key at the Enter cell is also only flashed and not counted.
TEST_F(OneLineLevelTest, wrongKeyAtTheEnterCellIsOnlyFlashed)
{
    open();
    type(model.line());
    EXPECT_EQ(model.position(), model.enterCell());
    EXPECT_EQ(type(QStringLiteral("a")), LevelEvents{LevelEvent::flash(u'a')});
    EXPECT_EQ(model.errors(), 0);
}

// A text, the correct keys typed first, and one wrong key judged at the next cell.
struct CountedErrorCase {
    const char *name;
    QString text;
    QString before; // typed correctly first
    QChar key;
};

void PrintTo(const CountedErrorCase &c, std::ostream *os)
{
    *os << c.name;
}

class CountedErrorTest : public OneLineLevelTest,
                         public testing::WithParamInterface<CountedErrorCase> {};

// An error at any cell after the first is counted. The position stays at that cell, and the cell
// turns red and empty until the right key comes.
TEST_P(CountedErrorTest, isCountedWithTheErrorInTheAccuracy)
{
    const CountedErrorCase &c = GetParam();
    setup.levelText = c.text;
    open();
    type(c.before);
    // The cell is read before the wrong key, which must not move the position.
    const int cell = model.position();
    const LevelEvents events = model.keyPress(c.key);
    // The counter is raised before the accuracy is updated.
    EXPECT_EQ(events, (LevelEvents{LevelEvent::flash(c.key), LevelEvent::sound(sounds::Falsch),
                                   LevelEvent::accuracy(cell, 1)}));
    EXPECT_EQ(model.errors(), 1);
    EXPECT_EQ(model.position(), cell);
    EXPECT_TRUE(model.echoCell(cell).red);
    EXPECT_EQ(model.echoCell(cell).text, QString());

    // The right key then whitens the cell and shows it.
    const QChar right = c.text.at(cell - 1);
    // When the right key comes, the accuracy event carries the error already counted at that cell:
    // accuracy(cell, 1).
    EXPECT_EQ(only(model.keyPress(right), Kind::Accuracy),
              std::vector<LevelEvent>{LevelEvent::accuracy(cell, 1)});
    EXPECT_FALSE(model.echoCell(cell).red);
    EXPECT_EQ(model.echoCell(cell).text, QString(right));
}

// The rows cover a case mismatch, Enter before the line is done, Backspace as an ordinary key, and
// an error deeper in the line.
INSTANTIATE_TEST_SUITE_P(
    Table, CountedErrorTest,
    testing::Values(CountedErrorCase{"lowerCaseAgainstUpperCase", QStringLiteral("xA"),
                                     QStringLiteral("x"), u'a'},
                    CountedErrorCase{"enterBeforeTheEndOfTheLine", QStringLiteral("abcd"),
                                     QStringLiteral("ab"), kEnter},
                    CountedErrorCase{"backspaceIsJudgedLikeAnyKey", QStringLiteral("abcd"),
                                     QStringLiteral("abc"), kBackspace},
                    CountedErrorCase{"errorAtCellFour", QStringLiteral("abcdef"),
                                     QStringLiteral("abc"), u'x'}),
    [](const testing::TestParamInfo<CountedErrorCase> &info) { return info.param.name; });

// Each correct key reports its own cell and the errors counted so far in the pass. After two
// errors at cell 2, the right key gives accuracy(2, 2).
TEST_F(OneLineLevelTest, correctKeysUpdateTheAccuracyWithTheirCellAndTheErrorsSoFar)
{
    setup.levelText = QStringLiteral("abc");
    open();
    EXPECT_EQ(model.keyPress(u'a'),
              (LevelEvents{LevelEvent::flash(u'a'), LevelEvent::accuracy(1, 0)}));
    type(QStringLiteral("xx")); // two errors at cell 2
    EXPECT_EQ(model.errors(), 2);
    EXPECT_EQ(only(type(QStringLiteral("b")), Kind::Accuracy),
              std::vector<LevelEvent>{LevelEvent::accuracy(2, 2)});
}

// For text "ab", the Enter cell is 3. The final Enter gives a Ding, ends the pass as counted and
// sets up pass 2.
TEST_F(OneLineLevelTest, finalEnterRingsCountsAndSetsUpTheNextPass)
{
    setup.levelText = QStringLiteral("ab");
    setup.requiredPasses = 2;
    open();
    type(QStringLiteral("ab"));
    const LevelEvents events = model.keyPress(kEnter);
    EXPECT_EQ(events, (LevelEvents{LevelEvent::flash(kEnter), LevelEvent::accuracy(3, 0),
                                   LevelEvent::sound(sounds::Ding), LevelEvent::passEnded(true),
                                   LevelEvent::simple(Kind::PassSetUp)}));
    EXPECT_EQ(model.position(), 1);
    EXPECT_EQ(model.passNumber(), 2);
    EXPECT_EQ(model.successes(), 1);
    EXPECT_EQ(model.successText(), QStringLiteral("1 / 2"));
    EXPECT_EQ(model.echoCell(1), EchoCell{});
    // One read at open and one at the set-up after the pass.
    EXPECT_EQ(reads, 2);
}

// With 3 required passes, the pass with an error at cell 2 does not count. The level is done on
// the fourth pass, the third success, and LevelDone is the last event.
TEST_F(OneLineLevelTest, levelAdvancesAfterRSuccessfulPassesCountingOnlyErrorFreeOnes)
{
    setup.levelText = QStringLiteral("abc");
    setup.requiredPasses = 3;
    open();
    // ok, with an error, ok, ok
    EXPECT_EQ(count(typeLine(), Kind::LevelDone), 0);
    EXPECT_EQ(count(type(QStringLiteral("axbc") + kEnter), Kind::LevelDone), 0);
    EXPECT_EQ(model.successes(), 1);
    EXPECT_EQ(count(typeLine(), Kind::LevelDone), 0);
    const LevelEvents last = typeLine();
    EXPECT_EQ(count(last, Kind::LevelDone), 1);
    EXPECT_EQ(last.back(), LevelEvent::simple(Kind::LevelDone));
    EXPECT_TRUE(model.levelDone());
    EXPECT_EQ(model.successes(), 3);
    EXPECT_EQ(model.passNumber(), 4); // raised for the pass after, then lowered again
    // Nothing more is judged once the level is done.
    EXPECT_TRUE(type(QStringLiteral("a")).empty());
}

// R is read again at each set-up. After two successes the set-up reads R = 1, and the third
// success ends the level.
TEST_F(OneLineLevelTest, fewerRequiredPassesSinceTheLastSetUpStillEndTheLevel)
{
    setup.levelText = QStringLiteral("ab");
    setup.requiredPasses = 3;
    open();
    typeLine();
    typeLine();
    // The teacher lowers R meanwhile; the set-up after the third pass reads it.
    setup.requiredPasses = 1;
    EXPECT_EQ(count(typeLine(), Kind::LevelDone), 1);
}

// An R of 0 is treated as 1, both in the "0 / 1" text and in the single pass needed.
TEST_F(OneLineLevelTest, requiredPassesOfZeroCountAsOne)
{
    setup.levelText = QStringLiteral("ab");
    setup.requiredPasses = 0;
    open();
    EXPECT_EQ(model.successText(), QStringLiteral("0 / 1"));
    EXPECT_EQ(count(typeLine(), Kind::LevelDone), 1);
}

// An empty text puts Enter in cell 1. A single error-free pass here sets up the next pass and then
// reports LevelDone.
TEST_F(OneLineLevelTest, emptyLevelTextEndsThePassWithEnterAtCellOne)
{
    setup.levelText = QString();
    open();
    EXPECT_EQ(model.enterCell(), 1);
    EXPECT_EQ(type(QStringLiteral("a")), LevelEvents{LevelEvent::flash(u'a')});
    const LevelEvents events = model.keyPress(kEnter);
    EXPECT_EQ(events, (LevelEvents{LevelEvent::flash(kEnter), LevelEvent::accuracy(1, 0),
                                   LevelEvent::sound(sounds::Ding), LevelEvent::passEnded(true),
                                   LevelEvent::simple(Kind::PassSetUp),
                                   LevelEvent::simple(Kind::LevelDone)}));
}

// Pass 1 succeeds. In pass 2 an error at cell 3 starts a pause in strict mode, so pass 2 does not
// count.
TEST_F(OneLineLevelTest, strictModeStartsANewPassTwoSecondsAfterAnError)
{
    setup.levelText = QStringLiteral("abcd");
    setup.strict = true;
    setup.requiredPasses = 3;
    open();
    typeLine();
    ASSERT_EQ(model.successes(), 1);

    type(QStringLiteral("ab"));
    const LevelEvents error = model.keyPress(u'x');
    EXPECT_EQ(error.back(), LevelEvent::simple(Kind::PauseStarted));
    EXPECT_TRUE(model.paused());
    // The wrong key stays in its red echo cell while the pause runs.
    EXPECT_EQ(model.echoCell(3), (EchoCell{QStringLiteral("x"), true}));

    // Keys of the pause wait; they belong to the new pass.
    EXPECT_TRUE(type(QStringLiteral("ab")).empty());
    clock.advance(2000);
    EXPECT_TRUE(model.tick().empty());
    EXPECT_TRUE(model.paused());
    // The error came at clock 0. At 2000 ms the pause still has 1 ms to run, so it lasts 2001 ms.
    EXPECT_EQ(model.msUntilPauseEnds(), 1);

    clock.advance(1);
    const LevelEvents restart = model.tick();
    // When the pause ends, the new pass is set up first. Then the keys held during the pause are
    // judged in it, in order. "ab" leaves the position at cell 3 with no errors.
    EXPECT_EQ(restart, (LevelEvents{LevelEvent::simple(Kind::PassSetUp), LevelEvent::flash(u'a'),
                                    LevelEvent::accuracy(1, 0), LevelEvent::flash(u'b'),
                                    LevelEvent::accuracy(2, 0)}));
    EXPECT_FALSE(model.paused());
    EXPECT_EQ(model.passNumber(), 3);
    EXPECT_EQ(model.successes(), 1);
    EXPECT_EQ(model.errors(), 0);
    EXPECT_EQ(model.position(), 3);
    EXPECT_EQ(model.echoCell(3), EchoCell{});
}

// Without a tick, the first key after the pause ends it. The held "z" is judged first, as a wrong
// key at cell 1 of pass 2 (only flashed), and then the new "a".
TEST_F(OneLineLevelTest, strictPauseEndsWithTheNextKeyWhenNoTickCame)
{
    setup.levelText = QStringLiteral("abcd");
    setup.strict = true;
    open();
    type(QStringLiteral("ax"));
    // The key of the pause is wrong at cell 1 of the new pass: only flashed.
    type(QStringLiteral("z"));
    clock.advance(5000);
    const LevelEvents events = model.keyPress(u'a');
    EXPECT_EQ(events, (LevelEvents{LevelEvent::simple(Kind::PassSetUp), LevelEvent::flash(u'z'),
                                   LevelEvent::flash(u'a'), LevelEvent::accuracy(1, 0)}));
    EXPECT_EQ(model.passNumber(), 2);
}

// The x of "ax" errs in pass 1. The held "axb" is replayed in pass 2, where its x errs at cell 2
// and starts a second pause. The "b" is kept for pass 3.
TEST_F(OneLineLevelTest, strictErrorAmongThePauseKeysStartsTheNextPause)
{
    setup.levelText = QStringLiteral("abcd");
    setup.strict = true;
    open();
    type(QStringLiteral("ax"));
    type(QStringLiteral("axb")); // the x of these is counted in the next pass
    clock.advance(2001);
    const LevelEvents events = model.tick();
    // The tick at 2001 ms replays the held keys and starts the second pause.
    EXPECT_EQ(count(events, Kind::PauseStarted), 1);
    EXPECT_TRUE(model.paused());
    EXPECT_EQ(model.passNumber(), 2);
    clock.advance(2001);
    // The "b" waited for this second pause and is not right at cell 1.
    EXPECT_EQ(model.tick(),
              (LevelEvents{LevelEvent::simple(Kind::PassSetUp), LevelEvent::flash(u'b')}));
    EXPECT_EQ(model.passNumber(), 3);
}

// Pace 10: the limit is 56 s for 56 cells, so the bar grows by about one cell
// pitch (785 / 56 pixels) a second.
class TimeBarTest : public OneLineLevelTest {
  protected:
    // The 20 characters put the Enter cell at 21, and 5 required passes keep the level open for
    // several passes.
    TimeBarTest()
    {
        setup.levelText = QStringLiteral("abcdefghijklmnopqrst"); // 20 characters
        setup.timeOption = true;
        setup.pace = 10;
        setup.requiredPasses = 5;
    }
};

// The bar starts empty and green. It turns red when its width passes the end of the child's
// current cell, and turns green again when the child gets ahead.
TEST_F(TimeBarTest, barTurnsRedWhenTheChildFallsBehind)
{
    open();
    EXPECT_EQ(model.timeBar().width, 0);
    EXPECT_TRUE(model.timeBar().green);
    type(QStringLiteral("a"));
    // Cell 2 ends at x = 36: the bar passes it after about 2.07 s.
    clock.set(2000);
    EXPECT_TRUE(model.timeBar().green);
    EXPECT_EQ(model.timeBar().text, QStringLiteral("2 sek"));
    clock.set(2200);
    EXPECT_FALSE(model.timeBar().green);
    // At 2.2 s the width is 2.2 × 785 / 56, about 30.8 pixels.
    EXPECT_NEAR(model.timeBar().width, 2.2 * 785.0 / 56.0, 1e-9);
    // Typing on catches up with it.
    type(QStringLiteral("bc"));
    EXPECT_TRUE(model.timeBar().green);
}

// Once the bar passes the Enter cell's right edge, the time is up: the bar is full at kBarWidth,
// red, and labelled with the 56 s limit. The Enter that follows ends the pass uncounted.
TEST_F(TimeBarTest, passEndedAfterTheTimeIsUpDoesNotCount)
{
    open();
    type(model.line());
    // The bar reaches the right edge of the Enter cell after about 21 s.
    clock.set(21000);
    EXPECT_FALSE(model.timeUp());
    clock.set(21100);
    const TimeBar bar = model.timeBar();
    EXPECT_TRUE(model.timeUp());
    EXPECT_TRUE(bar.full);
    EXPECT_EQ(bar.width, OneLineLevel::kBarWidth);
    EXPECT_EQ(bar.text, QStringLiteral("56 sek"));
    EXPECT_FALSE(bar.green);
    const LevelEvents events = model.keyPress(kEnter);
    EXPECT_EQ(only(events, Kind::PassEnded), std::vector<LevelEvent>{LevelEvent::passEnded(false)});
    EXPECT_EQ(model.successes(), 0);
    // The uncounted pass still moves on to pass 2, with no success.
    EXPECT_EQ(model.passNumber(), 2);
    // The next pass starts with an empty green bar.
    EXPECT_TRUE(model.timeBar().green);
    EXPECT_EQ(model.timeBar().width, 0);
}

// The bar is red at 10 s, but typing the rest of the line puts the child ahead again. The green
// colour at the Enter decides, so the pass counts.
TEST_F(TimeBarTest, colourIsJudgedAtTheEnterNotAtAnEarlierTick)
{
    open();
    type(QStringLiteral("a"));
    clock.set(10000);
    EXPECT_FALSE(model.timeBar().green); // behind since 2 s
    type(model.line().mid(1));
    EXPECT_EQ(only(type(QString(kEnter)), Kind::PassEnded),
              std::vector<LevelEvent>{LevelEvent::passEnded(true)});
}

// A 55-character line puts Enter in cell 56. The child already stands at the Enter cell, so the
// bar stays green after the limit and the pass counts.
TEST_F(TimeBarTest, fullLineStaysGreenAtTheEnterCellAfterTheTimeIsUp)
{
    setup.levelText = QString(55, u'f');
    open();
    type(model.line());
    clock.set(60000);
    EXPECT_TRUE(model.timeUp());
    EXPECT_TRUE(model.timeBar().green);
    EXPECT_EQ(only(type(QString(kEnter)), Kind::PassEnded),
              std::vector<LevelEvent>{LevelEvent::passEnded(true)});
}

// Pace 3 on a full line of 55 characters: 16.8 s for the 56 cells. The first
// key starts the bar at 0 s, the rest of the line comes at `lineAt`, the Enter
// at `enterAt`. Once the time is up the bar keeps the colour it had then:
// only a child who already stood at the Enter cell keeps green.
struct LatePassCase {
    const char *name;
    qint64 lineAt;
    qint64 enterAt;
    bool counted;
};

void PrintTo(const LatePassCase &c, std::ostream *os)
{
    *os << c.name;
}

class LatePassTest : public TimeBarTest, public testing::WithParamInterface<LatePassCase> {};

// The bar colour just before the Enter must match whether the pass is counted.
TEST_P(LatePassTest, countsOnlyWhenTheBarWasGreenAtTheEnterOrWhenTheTimeRanOut)
{
    const LatePassCase &c = GetParam();
    setup.pace = 3;
    // Ten characters repeated 6 times give 60, cut to 55, so the line is full and Enter is in cell
    // 56.
    setup.levelText = QStringLiteral("asdf jklö ").repeated(6).left(55);
    open();
    type(model.line().left(1));
    clock.set(c.lineAt);
    type(model.line().mid(1));
    clock.set(c.enterAt);
    // At pace 3 the limit is 16.8 s. Rows 1 and 2 finish the line before 16.8 s and count. Rows 3
    // and 4 finish it at or after 16.9 s and do not count.
    EXPECT_EQ(model.timeBar().green, c.counted);
    EXPECT_EQ(only(type(QString(kEnter)), Kind::PassEnded),
              std::vector<LevelEvent>{LevelEvent::passEnded(c.counted)});
    EXPECT_EQ(model.successes(), c.counted ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    TimeBarTest, LatePassTest,
    testing::Values(LatePassCase{"inTime", 10000, 12000, true},
                    LatePassCase{"atTheEnterCellWhenTheTimeRanOut", 16000, 20000, true},
                    LatePassCase{"reachedTheEnterCellJustAfterTheTimeRanOut", 16900, 16900, false},
                    LatePassCase{"lineFinishedLongAfterTheTimeRanOut", 18000, 30000, false}),
    [](const testing::TestParamInfo<LatePassCase> &info) { return std::string(info.param.name); });

// The error at 1 s starts a pause that ends at 3001 ms. The width stays frozen until then, and the
// new pass starts from 0.
TEST_F(TimeBarTest, barStandsStillDuringTheStrictPause)
{
    setup.strict = true;
    open();
    type(QStringLiteral("a"));
    clock.set(1000);
    type(QStringLiteral("x"));
    const double width = model.timeBar().width;
    clock.set(2500);
    EXPECT_TRUE(model.paused());
    // At 2500 ms the pause is still running, so the width equals the value taken at the error.
    EXPECT_EQ(model.timeBar().width, width);
    clock.set(3001);
    model.tick();
    EXPECT_EQ(model.timeBar().width, 0); // the new pass waits for its first key
}

// At pace 3 the limit of 16.8 s is shown with a decimal comma, while pace 10 shows the whole
// number "56 sek".
TEST_F(TimeBarTest, limitOfAQuickPaceShowsItsDecimals)
{
    setup.pace = 3;
    open();
    type(QStringLiteral("a"));
    clock.set(30000);
    EXPECT_EQ(model.timeBar().text, QStringLiteral("16,8 sek"));
}

// With the time option off, the bar is hidden and the time is never up. Even after 100 s, a pass
// without errors counts.
TEST_F(TimeBarTest, withoutTheTimeOptionOnlyErrorsDecide)
{
    setup.timeOption = false;
    open();
    type(model.line());
    clock.set(100000);
    EXPECT_FALSE(model.timeBar().shown);
    EXPECT_FALSE(model.timeUp());
    EXPECT_EQ(only(type(QString(kEnter)), Kind::PassEnded),
              std::vector<LevelEvent>{LevelEvent::passEnded(true)});
}

// A set-up read that fails gives a single failed event with the account's message. The model stays
// closed and ignores keys.
TEST_F(OneLineLevelTest, setUpThatCannotBeReadStopsTheLevel)
{
    test::ScriptedAccount broken([] { return SetupResult::failure(QStringLiteral("kaputt")); });
    OneLineLevel failing(clock, broken);
    EXPECT_EQ(failing.open(), LevelEvents{LevelEvent::failed(QStringLiteral("kaputt"))});
    EXPECT_FALSE(failing.isOpen());
    EXPECT_TRUE(failing.keyPress(u'a').empty());
}

// The booklet flag is passed through from the set-up as read.
TEST_F(OneLineLevelTest, bookletModeIsShownAsRead)
{
    setup.booklet = true;
    open();
    EXPECT_TRUE(model.booklet());
    EXPECT_EQ(model.lessonText(), QStringLiteral("Lektion 1 (Stufe 1)"));
}

} // namespace
} // namespace tpx
