/*
 * Drives TextExercise directly through keyPress and tick with a ManualClock, so time moves only
 * when a test advances it. The strip helper turns the cell colours into one character per cell,
 * and typeKeys feeds a key string while collecting sounds and finish results. Together they let a
 * table of KeyCase rows state the cursor, marks, error count and sounds for each key sequence. The
 * other tests check how tick turns elapsed time and cursor position into the shown seconds and
 * strokes, how a finished run is evaluated and reset, how the strip scrolls, and how the current
 * cell blinks.
 */
#include "texttyping/textexercise.h"

#include "forms/sounds.h"
#include "keyboard/cellcolours.h"
#include "keyboard/keycodes.h"
#include "platform/clock.h"

#include <gtest/gtest.h>

namespace tpx {
namespace {

using namespace Qt::Literals::StringLiterals;

// The strip as one character per cell: "_" the current cell, "." white,
// "+" light green, "-" light red.
QString strip(const TextExercise &exercise)
{
    QString s;
    // Cells are numbered from 1, and the strip has one cell more than the text has characters.
    // That extra end cell is why "abc" shows as "_..." before any key.
    for (int i = 1; i <= exercise.layout().cellCount(); ++i) {
        if (i == exercise.position()) {
            s += u'_';
            continue;
        }
        switch (exercise.cellColour(i)) {
        case cellcolours::Correct:
            s += u'+';
            break;
        case cellcolours::Wrong:
            s += u'-';
            break;
        case cellcolours::White:
            s += u'.';
            break;
        default:
            s += u'?';
        }
    }
    return s;
}

struct Typed {
    QStringList sounds;
    int finished = 0;
    std::optional<Auswertung> last;
};

// Every key is passed on, including one that finishes the text. finished counts such presses and
// last keeps the evaluation of the latest one, so a run that finishes more than once can be
// checked.
Typed typeKeys(TextExercise &exercise, QStringView keys)
{
    Typed run;
    for (QChar key : keys) {
        const TextKeyResult result = exercise.keyPress(key);
        run.sounds += result.sounds;
        if (result.finished) {
            ++run.finished;
            run.last = result.finished;
        }
    }
    return run;
}

// Single letters keep the expected sound lists in the case table short: K for a key taken, F for
// an error, D for the finish.
const QString K = sounds::Knopf;
const QString F = sounds::Falsch;
const QString D = sounds::Ding;

struct KeyCase {
    const char *name;
    QString text;
    QString keys; // "\b" Backspace, "\r" Enter
    QString strip;
    int errors;
    bool errorOpen;
    QStringList sounds;
    int finished = 0;
};

class TextExerciseKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(TextExerciseKeys, moveCursorMarksAndSounds)
{
    const KeyCase &c = GetParam();
    // The clock is never advanced within a case. The cases check only cursor, marks, error state
    // and sounds.
    ManualClock clock;
    TextExercise exercise(clock, c.text);
    const Typed run = typeKeys(exercise, c.keys);
    EXPECT_EQ(strip(exercise), c.strip);
    EXPECT_EQ(exercise.errors(), c.errors);
    EXPECT_EQ(exercise.errorOpen(), c.errorOpen);
    EXPECT_EQ(run.sounds, c.sounds);
    EXPECT_EQ(run.finished, c.finished);
}

// Case names become test names through the closing lambda. Trace of "a\b\b": the first Backspace
// steps back from cell 2 with K. The second, on cell 1 with the clock running, marks cell 1 red
// and moves the cursor to cell 2. In "ab\r\ncd", Enter takes the mark at cell 3 and lands on cell
// 5, leaving the line feed at cell 4 white.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextExerciseKeys,
    ::testing::Values(
        // Before the first correct key nothing counts, Enter and Backspace included.
        KeyCase{"wrongKeysBeforeTheStartAreIgnored", u"abc"_s, u"x\r\b"_s, u"_..."_s, 0,
                false, {}},
        KeyCase{"backspaceOnCellOneWhileTheClockRunsIsAnError", u"abc"_s, u"a\b\b"_s,
                u"-_.."_s, 1, true, {K, K, F}},
        KeyCase{"furtherWrongKeysWhileAnErrorWaitsCountNothing", u"abc"_s, u"axyz\r"_s,
                u"+-_."_s, 1, true, {K, F}},
        KeyCase{"backspaceGoesBackToTheWrongCellWhichIsTypedAgain", u"abc"_s, u"ax\bb"_s,
                u"++_."_s, 1, false, {K, F, K, K}},
        KeyCase{"enterTypesTheParagraphMarkAndStepsOverTheLineFeed", u"ab\r\ncd"_s,
                u"ab\r"_s, u"+++._.."_s, 0, false, {K, K, K}},
        KeyCase{"letterLOnAParagraphMarkIsAnError", u"ab\r\ncd"_s, u"abl"_s, u"++-._.."_s,
                1, true, {K, K, F}},
        KeyCase{"enterOnALetterIsAnError", u"ab"_s, u"a\r"_s, u"+-_"_s, 1, true, {K, F}},
        KeyCase{"backspaceOnANewParagraphStepsOverTheLineFeed", u"ab\r\ncd"_s, u"ab\r\b"_s,
                u"++_...."_s, 0, false, {K, K, K, K}},
        KeyCase{"wrongKeyOnTheLastCharacterBlocksAtTheEndCell", u"ab"_s, u"axy"_s,
                u"+-_"_s, 1, true, {K, F}},
        KeyCase{"lastCharacterTypedAgainAfterBackspaceFinishes", u"ab"_s, u"ax\bb"_s,
                u"_.."_s, 0, false, {K, F, K, K, D}, 1},
        KeyCase{"textEndingInALineBreakIsFinished", u"ab\r\n"_s, u"ab\r"_s, u"_...."_s, 0,
                false, {K, K, K, D}, 1},
        KeyCase{"emptyTextIgnoresEveryKey", QString(), u"a\r\b "_s, u"_"_s, 0, false, {}},
        KeyCase{"oneCharacterTextEndsAtOnce", u"a"_s, u"a"_s, u"_."_s, 0, false, {K, D},
                1}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(TextExercise, finishedRunIsEvaluatedAsTheLastTickShowedIt)
{
    ManualClock clock;
    TextExercise exercise(clock, u"abc"_s);
    // x marks cell 2 red and Backspace returns to it, so one error is counted and the cursor is on
    // position 2 when the tick comes.
    typeKeys(exercise, u"ax\b"_s);
    clock.advance(2400);
    exercise.tick(); // 2 s shown, position 2: Int(2 * 60 / 2)
    // These 2000 ms are never shown by a tick. The evaluation keeps the shown 2 seconds and 60
    // strokes, not the 4.4 s that really passed.
    clock.advance(2000);
    const Typed run = typeKeys(exercise, u"bc"_s);
    ASSERT_TRUE(run.last);
    EXPECT_EQ(run.last->sekunden, 2);
    EXPECT_EQ(run.last->anschlaege, 60);
    EXPECT_EQ(run.last->fehler, 1);
    // The same text is waiting again, with the clock off and the captions at 0.
    EXPECT_FALSE(exercise.clockRunning());
    EXPECT_EQ(exercise.shownSeconds(), 0);
    EXPECT_EQ(exercise.shownStrokes(), 0);
    EXPECT_EQ(exercise.errors(), 0);
}

TEST(TextExercise, evaluationTextHasFiveLinesJoinedByCarriageReturns)
{
    EXPECT_EQ(auswertungsText(Auswertung{87, 132, 3}),
              u"Du hast den Text in 87 Sekunden getippt.\r\r"
              u"Das entspricht einer Tippgeschwindigkeit von 132 Anschlägen pro Minute.\r\r"
              u"Beim Tippen hast du 3 Fehler gemacht."_s);
}

struct ClockCase {
    const char *name;
    qint64 elapsedMs;
    qint64 seconds;
    qint64 strokes;
};

class TextExerciseClock : public ::testing::TestWithParam<ClockCase> {};

// Ten cells typed, the eleventh current, the clock started on the first.
TEST_P(TextExerciseClock, secondsRoundAndStrokesCountTheCellNumber)
{
    const ClockCase &c = GetParam();
    ManualClock clock;
    // Twenty letters leave text after ten keys, with the cursor on cell 11. Strokes are the
    // position times 60 over the shown seconds: 11 * 60 / 5 = 132.
    TextExercise exercise(clock, u"abcdefghijklmnopqrst"_s);
    typeKeys(exercise, u"abcdefghij"_s);
    ASSERT_EQ(exercise.position(), 11);
    clock.advance(c.elapsedMs);
    exercise.tick();
    EXPECT_EQ(exercise.shownSeconds(), c.seconds);
    EXPECT_EQ(exercise.shownStrokes(), c.strokes);
}

// 490 ms rounds to 0 seconds, so no strokes are computed and the 0 shown before stays. 500 ms
// rounds to 1 second and gives 11 * 60 / 1 = 660.
INSTANTIATE_TEST_SUITE_P(Cases, TextExerciseClock,
                         ::testing::Values(ClockCase{"fiveSeconds", 5000, 5, 132},
                                           ClockCase{"justUnderHalfASecondShowsZero", 490, 0, 0},
                                           ClockCase{"halfASecondRoundsUp", 500, 1, 660},
                                           ClockCase{"fourAndAHalfRoundUp", 4500, 5, 132}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(TextExercise, zeroSecondsKeepTheStrokesShown)
{
    ManualClock clock;
    TextExercise exercise(clock, u"abc"_s);
    typeKeys(exercise, u"a"_s);
    clock.advance(1000);
    exercise.tick();
    // One letter puts the cursor on position 2, and one second gives 2 * 60 / 1 = 120.
    ASSERT_EQ(exercise.shownStrokes(), 120);
    // Back to cell 1 and typed again: the clock starts anew and shows 0 seconds.
    typeKeys(exercise, u"\ba"_s);
    // 200 ms rounds to 0 seconds, so no division happens and the previous 120 stays on show.
    clock.advance(200);
    exercise.tick();
    EXPECT_EQ(exercise.shownSeconds(), 0);
    EXPECT_EQ(exercise.shownStrokes(), 120);
}

TEST(TextExercise, clockIsOffUntilTheFirstCorrectKeyAndTicksChangeNothingMeanwhile)
{
    ManualClock clock;
    TextExercise exercise(clock, u"abc"_s);
    // A wrong key before the start is ignored, so the clock stays off and the 5 s that follow are
    // never shown.
    typeKeys(exercise, u"x"_s);
    clock.advance(5000);
    exercise.tick();
    EXPECT_FALSE(exercise.clockRunning());
    EXPECT_EQ(exercise.shownSeconds(), 0);
    typeKeys(exercise, u"a"_s);
    EXPECT_TRUE(exercise.clockRunning());
}

TEST(TextExercise, stripScrollsOneLinePerTickWithTheCursor)
{
    ManualClock clock;
    // Three lines of one word each, then a fourth.
    TextExercise exercise(clock, u"a\r\nb\r\nc\r\nd"_s);
    typeKeys(exercise, u"a\rb\rc\r"_s);
    ASSERT_EQ(exercise.layout().cell(exercise.position()).line, 3);
    exercise.tick();
    EXPECT_EQ(exercise.scrolledLines(), 1);
    exercise.tick();
    EXPECT_EQ(exercise.scrolledLines(), 1);
    // Backspace into the line above the strip brings it back.
    typeKeys(exercise, u"\b\b"_s);
    exercise.tick();
    EXPECT_EQ(exercise.scrolledLines(), 1);
    // Backspace also steps over line feeds, so these five keys move the cursor from cell 7 back to
    // the paragraph mark on the first line. The next tick scrolls the strip back to 0.
    typeKeys(exercise, u"\b\b\b"_s);
    exercise.tick();
    EXPECT_EQ(exercise.scrolledLines(), 0);
}

TEST(TextExercise, currentCellBlinksEveryThreeTenthsOverItsColourAndStartsDarkAfterAKey)
{
    ManualClock clock;
    TextExercise exercise(clock, u"abc"_s);
    EXPECT_EQ(exercise.cellColour(1), cellcolours::Current);
    // cellColour reads the clock itself, so the 300 ms switches between Current and CurrentBlink
    // show without any tick.
    clock.advance(300);
    EXPECT_EQ(exercise.cellColour(1), cellcolours::CurrentBlink);
    clock.advance(300);
    EXPECT_EQ(exercise.cellColour(1), cellcolours::Current);
    // At 900 ms the cell would be in its blink phase. The keys restart the phase, so the new
    // current cell reads dark right after them and blinks 300 ms later.
    clock.advance(300);
    typeKeys(exercise, u"ax"_s); // the error leaves its red cell, the next one blinks
    EXPECT_EQ(exercise.cellColour(2), cellcolours::Wrong);
    EXPECT_EQ(exercise.cellColour(3), cellcolours::Current);
    clock.advance(300);
    EXPECT_EQ(exercise.cellColour(3), cellcolours::CurrentBlink);
}

} // namespace
} // namespace tpx
