/*
 * Drives FlowingTextLevel directly, without widgets, through a ManualClock and a scripted account
 * that hands out the fixture's LevelSetup. The tests check the events, cell colours, cursor
 * position, countdown and scroll state that the model reports. Each test edits setup before
 * calling open(), because the account supplies the setup only when the model asks for it. Keys go
 * in through keyPress or the type helpers. Time moves only when a test sets the clock, so tick()
 * and countdown() see exactly the instants the test chooses.
 */
#include "course/flowingtextlevel.h"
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
using Colour = FlowingCellColour;

class FlowingTextLevelTest : public testing::Test {
  protected:
    FlowingTextLevelTest()
    {
        // Twenty letters with no repeats, so each cell's right key is unique and typeUpTo can
        // slice the text by cell number.
        setup.levelText = QStringLiteral("abcdefghijklmnopqrst"); // 20 characters
    }

    LevelEvents type(const QString &keys) { return test::typeKeys(model, keys); }

    // The characters from the cursor to cell `to` (exclusive), typed right.
    LevelEvents typeUpTo(int to)
    {
        // Cells are numbered from 1, so the cursor's cell p is text index p - 1; from cell 1 with
        // to = 5 this types mid(0, 4), "abcd", and leaves the cursor on cell 5.
        return type(setup.levelText.mid(model.position() - 1, to - model.position()));
    }

    static int count(const LevelEvents &events, Kind kind)
    {
        return int(std::count_if(events.begin(), events.end(),
                                 [kind](const LevelEvent &e) { return e.kind == kind; }));
    }

    // Declared before model, so the clock, setup and account already exist when model is
    // constructed from them.
    ManualClock clock;
    LevelSetup setup;
    int reads = 0;
    // Counts each setup request and returns the setup as it stands at that moment, so fields set
    // in a test body before open() take effect.
    test::ScriptedAccount account{[this] {
        ++reads;
        return SetupResult(setup);
    }};
    FlowingTextLevel model{clock, account};
};

TEST_F(FlowingTextLevelTest, wrongFirstKeyIsOnlyFlashed)
{
    model.open();
    // The clock waits for the first correct key, which is why this wrong key costs no error and
    // plays no sound.
    EXPECT_EQ(model.keyPress(u'x'), LevelEvents{LevelEvent::flash(u'x')});
    EXPECT_EQ(model.position(), 1);
    EXPECT_EQ(model.errors(), 0);
    EXPECT_FALSE(model.clockRunning());
    EXPECT_EQ(model.cellColour(1), Colour::Cursor);
    // Backspace on cell 1 does nothing either.
    EXPECT_EQ(model.keyPress(kBackspace), LevelEvents{LevelEvent::flash(kBackspace)});
}

TEST_F(FlowingTextLevelTest, wrongKeyAtCellFiveIsTakenBackWithBackspace)
{
    model.open();
    // The cursor is now on cell 5, whose right key is 'e'.
    typeUpTo(5);
    // The update leaves this error out: e is the count before it.
    EXPECT_EQ(model.keyPress(u'x'),
              (LevelEvents{LevelEvent::flash(u'x'), LevelEvent::accuracy(5, 0),
                           LevelEvent::sound(sounds::Falsch)}));
    // A wrong key still moves the cursor on, leaving cell 5 red behind it.
    EXPECT_EQ(model.errors(), 1);
    EXPECT_TRUE(model.errorOpen());
    EXPECT_EQ(model.position(), 6);
    EXPECT_EQ(model.cellColour(5), Colour::Red);
    EXPECT_EQ(model.cellColour(6), Colour::Cursor);

    // While the error is open the right keys of cell 5 and 6 are ignored.
    EXPECT_EQ(model.keyPress(u'e'), LevelEvents{LevelEvent::flash(u'e')});
    EXPECT_EQ(model.keyPress(u'f'), LevelEvents{LevelEvent::flash(u'f')});
    EXPECT_EQ(model.position(), 6);

    EXPECT_EQ(model.keyPress(kBackspace),
              (LevelEvents{LevelEvent::flash(kBackspace), LevelEvent::sound(sounds::Knopf)}));
    EXPECT_FALSE(model.errorOpen());
    EXPECT_EQ(model.position(), 5);
    EXPECT_EQ(model.cellColour(6), Colour::White);
    EXPECT_EQ(model.cellColour(5), Colour::Cursor);

    // Retyping cell 5 makes it green, but the error total stays at 1 and the accuracy event now
    // includes it.
    EXPECT_EQ(model.keyPress(u'e'),
              (LevelEvents{LevelEvent::flash(u'e'), LevelEvent::accuracy(5, 1),
                           LevelEvent::sound(sounds::Knopf)}));
    EXPECT_EQ(model.cellColour(5), Colour::Green);
    EXPECT_EQ(model.position(), 6);
    EXPECT_EQ(model.errors(), 1);
}

TEST_F(FlowingTextLevelTest, backspaceWithoutAnErrorStepsBackAndWhitens)
{
    model.open();
    // The cursor is on cell 4, with cells 1 to 3 green.
    typeUpTo(4);
    EXPECT_EQ(model.keyPress(kBackspace),
              (LevelEvents{LevelEvent::flash(kBackspace), LevelEvent::sound(sounds::Knopf)}));
    EXPECT_EQ(model.position(), 3);
    EXPECT_EQ(model.cellColour(4), Colour::White);
    EXPECT_EQ(model.cellColour(3), Colour::Cursor);
    EXPECT_EQ(model.cellColour(2), Colour::Green);
    // The cell reached has to be typed again.
    EXPECT_EQ(count(model.keyPress(u'c'), Kind::Accuracy), 1);
    EXPECT_EQ(model.position(), 4);
}

TEST_F(FlowingTextLevelTest, correctKeyAtCellOneAfterBackspaceStartsTheClockAgain)
{
    setup.timeOption = true;
    setup.pace = 10; // 20 seconds
    model.open();
    type(QStringLiteral("ab"));
    // The clock started at 0 with the first correct key 'a', so 8 s later 20 - 8 = 12 remain.
    clock.set(8000);
    EXPECT_EQ(model.countdown().text, QStringLiteral("12"));
    // Two Backspaces take the cursor back to cell 1 while the clock keeps running.
    type(QString(2, kBackspace));
    EXPECT_EQ(model.position(), 1);
    // A wrong key at cell 1 counts while the clock runs.
    EXPECT_EQ(count(model.keyPress(u'x'), Kind::Accuracy), 1);
    model.keyPress(kBackspace);
    // A correct key at cell 1 restarts the count from the full limit, even though the clock still
    // reads 8000.
    model.keyPress(u'a');
    EXPECT_EQ(model.countdown().text, QStringLiteral("20"));
}

TEST_F(FlowingTextLevelTest, fourLineTextScrollsOneLineAndBack)
{
    QString text;
    for (int i = 0; i < 60; ++i)
        text += QStringLiteral("wort ");
    setup.levelText = text.trimmed();
    model.open();
    ASSERT_GE(model.layout().lineCount(), 4);
    // Line numbers are zero-based, so firstOfLine(3) is the first cell of the fourth line.
    auto firstOfLine = [this](int line) {
        int p = 1;
        while (model.layout().cell(p).line < line)
            ++p;
        return p;
    };

    EXPECT_TRUE(model.tick().empty());
    EXPECT_EQ(model.scrolledLines(), 0);
    typeUpTo(firstOfLine(3) - 1);
    model.tick(); // the third line is the last one in view
    EXPECT_EQ(model.scrolledLines(), 0);
    // One more character moves the cursor onto the fourth line. The scroll follows on the next
    // tick and moves the strip by one line pitch of 32 pixels.
    typeUpTo(firstOfLine(3));
    model.tick();
    EXPECT_EQ(model.scrolledLines(), 1);
    EXPECT_EQ(model.scrollOffset(), 32);
    // A second tick with the cursor unchanged does not scroll further.
    model.tick();
    EXPECT_EQ(model.scrolledLines(), 1);

    // Backspace until the cursor is back in the first line, which is out of view.
    while (model.position() >= firstOfLine(1))
        model.keyPress(kBackspace);
    model.tick();
    EXPECT_EQ(model.scrolledLines(), 0);
    EXPECT_EQ(model.scrollOffset(), 0);
}

TEST_F(FlowingTextLevelTest, countdownTurnsRedInItsLastTenSecondsAndRunsOut)
{
    // 37 characters at pace 15 are expected to give 55 s, matching 37 × 15 / 10 = 55.5 rounded
    // down; likewise, twenty characters at pace 10 give 20 s.
    setup.levelText = QString(37, u'j');
    setup.timeOption = true;
    setup.pace = 15;
    model.open();
    EXPECT_EQ(model.timeLimit(), 55);
    Countdown shown = model.countdown();
    EXPECT_TRUE(shown.shown);
    EXPECT_EQ(shown.text, QStringLiteral("55"));
    EXPECT_FALSE(shown.red);

    type(QStringLiteral("jj"));
    // The clock started with the first 'j' at 0, so 44.4 s gone leaves 10.6 s, shown as 11 and not
    // yet red.
    clock.set(44400);
    EXPECT_TRUE(model.tick().empty());
    shown = model.countdown();
    EXPECT_EQ(shown.text, QStringLiteral("11"));
    EXPECT_FALSE(shown.red);
    EXPECT_TRUE(shown.figureVisible);

    // At 45.4 s, 9.6 s are left and show as 10; from here the figure is red and blinks, hidden at
    // this instant and shown again 200 ms later.
    clock.set(45400);
    shown = model.countdown();
    EXPECT_EQ(shown.text, QStringLiteral("10"));
    EXPECT_TRUE(shown.red);
    EXPECT_FALSE(shown.figureVisible); // blinking
    clock.set(45600);
    EXPECT_TRUE(model.countdown().figureVisible);

    // With 0.6 s left the figure still shows 1; at 54.5 s the time is already up, the tick reports
    // it once, and later ticks report nothing.
    clock.set(54400);
    EXPECT_TRUE(model.tick().empty());
    EXPECT_EQ(model.countdown().text, QStringLiteral("1"));
    clock.set(54500);
    EXPECT_EQ(model.tick(),
              (LevelEvents{LevelEvent::sound(sounds::Falsch), LevelEvent::simple(Kind::TimeUp)}));
    shown = model.countdown();
    EXPECT_TRUE(shown.newTry);
    EXPECT_EQ(shown.text, QStringLiteral("0"));
    EXPECT_TRUE(model.timeUp());
    EXPECT_TRUE(model.tick().empty());

    // Every key is ignored, without even a flash.
    EXPECT_TRUE(type(QStringLiteral("jx") + kBackspace).empty());
    // The cursor stays on cell 3, where "jj" left it.
    EXPECT_EQ(model.position(), 3);

    // newTry restarts the same pass: the pass number stays 1, the cursor goes back to cell 1, and
    // the countdown is full again.
    EXPECT_EQ(model.newTry(),
              (LevelEvents{LevelEvent::sound(sounds::Knopf), LevelEvent::simple(Kind::PassSetUp)}));
    EXPECT_EQ(model.passNumber(), 1);
    EXPECT_EQ(model.position(), 1);
    EXPECT_FALSE(model.timeUp());
    EXPECT_EQ(model.countdown().text, QStringLiteral("55"));
}

TEST_F(FlowingTextLevelTest, keyAfterAMissedTickFindsTheTimeUp)
{
    setup.timeOption = true;
    setup.pace = 10;
    model.open();
    // The clock started at 0 with 'a', and 19.6 s later no tick has run to notice the 20 s limit.
    type(QStringLiteral("a"));
    clock.set(19600);
    EXPECT_EQ(model.keyPress(u'b'),
              (LevelEvents{LevelEvent::sound(sounds::Falsch), LevelEvent::simple(Kind::TimeUp)}));
    EXPECT_EQ(model.position(), 2);
}

TEST_F(FlowingTextLevelTest, withoutTheTimeOptionThereIsNoCountdownAndNoBlink)
{
    model.open();
    type(QStringLiteral("abc"));
    clock.set(1000000);
    EXPECT_TRUE(model.tick().empty());
    EXPECT_FALSE(model.countdown().shown);
    EXPECT_EQ(model.cellColour(4), Colour::Cursor);
    clock.advance(200);
    EXPECT_EQ(model.cellColour(4), Colour::Cursor);
    EXPECT_EQ(count(type(QStringLiteral("d")), Kind::Accuracy), 1);
}

TEST_F(FlowingTextLevelTest, cursorBlinksWithTheTimeOption)
{
    setup.timeOption = true;
    model.open();
    EXPECT_EQ(model.cellColour(1), Colour::Cursor);
    // With the time option the cursor alternates every 200 ms, even before any key.
    clock.set(200);
    EXPECT_EQ(model.cellColour(1), Colour::CursorLight);
    clock.set(400);
    EXPECT_EQ(model.cellColour(1), Colour::Cursor);
}

TEST_F(FlowingTextLevelTest, levelAdvancesAfterRFinishedPasses)
{
    setup.levelText = QStringLiteral("abc");
    setup.requiredPasses = 3;
    model.open();
    EXPECT_EQ(model.passText(), QStringLiteral("1 / 3"));
    // A finished pass ends with the last key's accuracy and sound, then Ding, a successful
    // passEnded and the setup of the next pass.
    const LevelEvents first = type(QStringLiteral("abc"));
    EXPECT_EQ(LevelEvents(first.end() - 5, first.end()),
              (LevelEvents{LevelEvent::accuracy(3, 0), LevelEvent::sound(sounds::Knopf),
                           LevelEvent::sound(sounds::Ding), LevelEvent::passEnded(true),
                           LevelEvent::simple(Kind::PassSetUp)}));
    EXPECT_EQ(model.passText(), QStringLiteral("2 / 3"));
    EXPECT_EQ(model.position(), 1);
    EXPECT_EQ(model.cellColour(2), Colour::White);
    // Errors taken back do not matter.
    EXPECT_EQ(
        count(type(QStringLiteral("ax") + kBackspace + QStringLiteral("bc")), Kind::LevelDone), 0);
    // The third pass ends the level, so LevelDone comes last, no next pass is set up, and the
    // counter shows one past the required passes.
    const LevelEvents third = type(QStringLiteral("abc"));
    EXPECT_EQ(third.back(), LevelEvent::simple(Kind::LevelDone));
    EXPECT_EQ(count(third, Kind::PassSetUp), 0);
    EXPECT_TRUE(model.levelDone());
    EXPECT_EQ(model.passText(), QStringLiteral("4 / 3"));
    // One setup read for open() and one for each PassSetUp, none after LevelDone.
    EXPECT_EQ(reads, 3);
    EXPECT_TRUE(type(QStringLiteral("a")).empty());
}

TEST_F(FlowingTextLevelTest, emptyLevelTextIsRefused)
{
    setup.levelText = QString();
    // With no text, open() answers with a single Failed event and leaves the model closed.
    const LevelEvents events = model.open();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, Kind::Failed);
    EXPECT_TRUE(events[0].text.contains(QStringLiteral("keinen Text")));
    EXPECT_FALSE(model.isOpen());
    EXPECT_TRUE(model.keyPress(u'a').empty());
    EXPECT_TRUE(model.tick().empty());
}

TEST_F(FlowingTextLevelTest, timeLimitIsAtLeastOneSecond)
{
    setup.levelText = QStringLiteral("a");
    setup.timeOption = true;
    setup.pace = 5; // half a second for the one character
    model.open();
    // The half second is raised to the minimum of one second.
    EXPECT_EQ(model.timeLimit(), 1);
}

TEST_F(FlowingTextLevelTest, wrongKeyOnTheLastCharacterWaitsAtTheEndCell)
{
    setup.levelText = QStringLiteral("ab");
    model.open();
    // The wrong 'x' on the last character moves the cursor to cell 3, one past the text, where the
    // open error waits for Backspace.
    type(QStringLiteral("ax"));
    EXPECT_EQ(model.position(), 3);
    EXPECT_TRUE(model.errorOpen());
    model.keyPress(kBackspace);
    EXPECT_EQ(count(type(QStringLiteral("b")), Kind::PassEnded), 1);
}

} // namespace
} // namespace tpx
