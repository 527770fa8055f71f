/*
 * Checks the letter draws of the games against scripted chances. drawPosition turns a unit value r
 * into a 1-based place in a text. fiveLetters and twoLetters draw from a text and redraw on
 * spaces, or on a pair that doesn't differ. letterProblem rejects texts those redraws could never
 * leave. ScriptedRandom repeats its last value, and its draw count shows how often a draw was
 * redone.
 */
#include "games/gameletters.h"
#include "scriptedrandom.h"

#include <gtest/gtest.h>

namespace tpx {
namespace {

using testing::ScriptedRandom;

// The expected places fit truncating r × n + 1 and capping it at n: 0.111 × 9 + 1 = 1.999 gives 1,
// 0.112 × 9 + 1 = 2.008 gives 2, and 0.5 × 9 + 1 = 5.5 gives 5.
TEST(DrawPosition, coversOneToNWithTheWholeRangeOfR)
{
    struct Case {
        double r;
        int n;
        int position;
    };
    const Case cases[] = {
        {0.0, 9, 1}, {0.111, 9, 1}, {0.112, 9, 2}, {0.5, 9, 5}, {0.99999999, 9, 9},
        // An r that rounds to 1 in r × n + 1 still gives a place in the text.
        {1.0 - 1e-17, 9, 9},
        {0.7, 1, 1},
        // An empty text: position 1, the empty letter.
        {0.3, 0, 1},
    };
    for (const Case &c : cases) {
        ScriptedRandom random{c.r};
        EXPECT_EQ(drawPosition(random, c.n), c.position) << "r " << c.r << " n " << c.n;
    }
}

TEST(FiveLetters, drawAgainOnSpacesAndMayRepeatALetter)
{
    // "abcdefgh i": the space is position 9 (r in [0.8, 0.9)).
    const QString text = QStringLiteral("abcdefgh i");
    // Traced with n = 10: 0.85 hits 9, the space, and is redrawn; 0.0 gives a; 0.85 twice more is
    // redrawn twice; 0.95 gives 10, i; 0.0, 0.0 give a, a; 0.35 gives 4, d. That makes five
    // letters from eight draws.
    ScriptedRandom random{0.85, 0.0, 0.85, 0.85, 0.95, 0.0, 0.0, 0.35};
    const auto letters = fiveLetters(text, random);
    ASSERT_TRUE(letters);
    EXPECT_EQ(QString(letters->data(), 5), QStringLiteral("aiaad"));
    EXPECT_EQ(random.draws, 8);
}

TEST(FiveLetters, keepTheCaseOfTheText)
{
    // With n = 2, 0.0 gives position 1 (A) and 0.5 gives position 2 (a), so the case of each
    // letter comes from the text.
    ScriptedRandom random{0.0, 0.5, 0.0, 0.5, 0.0};
    const auto letters = fiveLetters(QStringLiteral("Aa"), random);
    ASSERT_TRUE(letters);
    EXPECT_EQ(QString(letters->data(), 5), QStringLiteral("AaAaA"));
}

TEST(TwoLetters, drawThePairAgainUntilBothDifferAndNeitherIsASpace)
{
    struct Case {
        const char *name;
        QString text;
        std::initializer_list<double> units;
        QString pair;
        int draws;
    };
    // In "ab", 0.0 twice gives a twice, so both letters are drawn again from 0.9 (b) and 0.1 (a).
    // In "a b", 0.5 hits the space at 2, and the whole pair is redrawn, not only its right letter.
    const Case cases[] = {
        {"different at once", QStringLiteral("ab"), {0.0, 0.5}, QStringLiteral("ab"), 2},
        {"the same letter twice, then a pair", QStringLiteral("ab"), {0.0, 0.0, 0.9, 0.1},
         QStringLiteral("ba"), 4},
        {"a space on the right", QStringLiteral("a b"), {0.0, 0.5, 0.9, 0.0}, QStringLiteral("ba"),
         4},
        {"capital and small letter differ", QStringLiteral("Aa"), {0.6, 0.1},
         QStringLiteral("aA"), 2},
    };
    for (const Case &c : cases) {
        ScriptedRandom random(c.units);
        const auto pair = twoLetters(c.text, random);
        ASSERT_TRUE(pair) << c.name;
        EXPECT_EQ(QString(pair->first) + pair->second, c.pair) << c.name;
        EXPECT_EQ(random.draws, c.draws) << c.name;
    }
}

// Texts the rules could draw from for ever are found before any draw.
TEST(LetterProblem, findsTextsWithoutLettersForTheRuleBeforeDrawing)
{
    struct Case {
        QString text;
        bool five;
        bool two;
    };
    const Case cases[] = {
        {QString(), false, false},
        {QStringLiteral("   "), false, false},
        {QStringLiteral("aa a"), true, false},
        {QStringLiteral("Aa"), true, true},
        {QStringLiteral("asdf jklö"), true, true},
    };
    for (const Case &c : cases) {
        const QString name = QStringLiteral("\"%1\"").arg(c.text);
        EXPECT_EQ(letterProblem(c.text, LetterRule::OnePerStone, 3, 5).isEmpty(), c.five)
            << qPrintable(name);
        EXPECT_EQ(letterProblem(c.text, LetterRule::TwoDifferent, 3, 5).isEmpty(), c.two)
            << qPrintable(name);
        ScriptedRandom first{0.0};
        EXPECT_EQ(fiveLetters(c.text, first).has_value(), c.five) << qPrintable(name);
        // After 0.0 this script repeats 0.6; for "aa a" that lands on position 3, the space, so a
        // pair could never finish and the test only ends if twoLetters refuses the text before
        // drawing.
        ScriptedRandom pair{0.0, 0.6};
        EXPECT_EQ(twoLetters(c.text, pair).has_value(), c.two) << qPrintable(name);
    }
    // The message names the lesson and the level given as the third and fourth arguments.
    EXPECT_EQ(letterProblem(QStringLiteral("aa a"), LetterRule::TwoDifferent, 3, 5),
              QStringLiteral("Im Übungstext von Lektion 3, Stufe 5 stehen keine zwei "
                             "verschiedenen Zeichen außer Leerzeichen. Das Spiel kann mit diesem "
                             "Text nicht starten."));
    EXPECT_EQ(letterProblem(QStringLiteral(" "), LetterRule::OnePerStone, 1, 2),
              QStringLiteral("Im Übungstext von Lektion 1, Stufe 2 steht kein Zeichen außer "
                             "Leerzeichen. Das Spiel kann mit diesem Text nicht starten."));
}

} // namespace
} // namespace tpx
