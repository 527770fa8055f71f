/*
 * Checks how CorrectedTyping judges keys against a text, one test per case. It covers the
 * paragraph mark typed with Enter, a text ending in a line break, Backspace on cell 1 in both
 * modes, the clock restart on cell 1 and keys after the clock stops.
 */
#include "keyboard/correctedtyping.h"
#include "keyboard/keycodes.h"

#include <gtest/gtest.h>

namespace tpx {
namespace {

using JKind = TypingJudgement::Kind;

// Every key is judged at the same time. The last judgement comes back, or a default one when keys
// is empty.
TypingJudgement typeAll(CorrectedTyping &typing, const QString &keys, qint64 at = 0)
{
    TypingJudgement last;
    for (QChar c : keys)
        last = typing.judge(c, at);
    return last;
}

TEST(CorrectedTyping, paragraphMarkIsTypedWithEnterAndTheLineFeedIsSteppedOver)
{
    CorrectedTyping typing(u"ab\r\ncd");
    typeAll(typing, QStringLiteral("ab"));
    // Positions count from 1, so after "ab" the cursor is on cell 3, the \r.
    EXPECT_EQ(typing.position(), 3);
    // The mark shows a dot, but only Enter types it.
    EXPECT_EQ(typing.judge(u'l', 0).kind, JKind::Wrong);
    // Backspace takes back the wrong l, so Enter is judged on the mark again.
    typing.judge(kBackspace, 0);
    EXPECT_EQ(typing.judge(kEnter, 0).kind, JKind::Correct);
    // Enter moves from 3 to 5, past the line feed on cell 4.
    EXPECT_EQ(typing.position(), 5);
    // Back from the new paragraph's first character to the mark.
    typing.judge(kBackspace, 0);
    // Backspace also steps back over the line feed, from 5 to 3.
    EXPECT_EQ(typing.position(), 3);
}

TEST(CorrectedTyping, textEndingInALineBreakCanBeFinished)
{
    CorrectedTyping typing(u"ab\r\n");
    const TypingJudgement last = typeAll(typing, QStringLiteral("ab") + kEnter);
    EXPECT_TRUE(last.finished);
    EXPECT_TRUE(typing.finished());
}

TEST(CorrectedTyping, backspaceOnCellOneCountsOnlyWhereTheWindowSaysSo)
{
    CorrectedTyping level(u"abc");
    typeAll(level, QStringLiteral("a") + kBackspace);
    EXPECT_EQ(level.judge(kBackspace, 0).kind, JKind::Ignored);
    EXPECT_EQ(level.errors(), 0);

    CorrectedTyping exercise(u"abc", CorrectedTyping::FirstCellBackspace::CountsAsError);
    typeAll(exercise, QStringLiteral("a") + kBackspace);
    // In this mode Backspace on cell 1 counts as a wrong key on cell 1. It moves the cursor to 2
    // and leaves an open error.
    const TypingJudgement judged = exercise.judge(kBackspace, 0);
    EXPECT_EQ(judged.kind, JKind::Wrong);
    EXPECT_EQ(judged.cell, 1);
    EXPECT_EQ(exercise.position(), 2);
    EXPECT_TRUE(exercise.errorOpen());
}

TEST(CorrectedTyping, clockStartsAtEveryCorrectKeyOnCellOne)
{
    CorrectedTyping typing(u"abc");
    EXPECT_TRUE(typing.judge(u'a', 100).clockStarted);
    EXPECT_EQ(typing.clockStart(), 100);
    EXPECT_FALSE(typing.judge(u'b', 200).clockStarted);
    // Two Backspaces at 300 go back to cell 1, so the correct a at 400 starts the clock again.
    typeAll(typing, QString(2, kBackspace), 300);
    EXPECT_TRUE(typing.judge(u'a', 400).clockStarted);
    EXPECT_EQ(typing.clockStart(), 400);
}

TEST(CorrectedTyping, stoppedClockCountsNoMoreWrongKeys)
{
    CorrectedTyping typing(u"abc");
    typing.judge(u'a', 0);
    typing.stopClock();
    // After stopClock a wrong key is ignored, and the error count stays 0.
    EXPECT_EQ(typing.judge(u'x', 0).kind, JKind::Ignored);
    EXPECT_EQ(typing.errors(), 0);
}

} // namespace
} // namespace tpx
