/*
 * Tests Satzwert's value rules. Numbers compare by value across kinds, and text compares as the
 * number it spells, if any. Sums move to a wider kind on overflow, and division always gives a
 * Double. The text form follows the given locale, and sameAs compares kind as well as value.
 */
#include "records/satzwert.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace tpx {
namespace {

using Kind = Satzwert::Kind;

TEST(Satzwert, emptyEqualsBothZeroAndEmptyTextWhileIntegerZeroEqualsOnlyZero)
{
    const Satzwert empty;
    const auto zero = Satzwert::fromInteger(0);
    // An empty value equals both 0 and "", while a number, even 0, never equals "".
    EXPECT_TRUE(empty == 0);
    EXPECT_TRUE(empty == QString());
    EXPECT_TRUE(empty == "");
    EXPECT_TRUE(zero == 0);
    EXPECT_FALSE(zero == "");
    EXPECT_TRUE(Satzwert::fromText(QString()) == "");
    EXPECT_FALSE(Satzwert::fromDouble(0.0) == "");
}

TEST(Satzwert, numbersCompareByValueWhateverTheirKinds)
{
    EXPECT_TRUE(Satzwert::fromInteger(3) == 3);
    EXPECT_TRUE(Satzwert::fromLong(3) == 3);
    EXPECT_TRUE(Satzwert::fromDouble(100) == 100);
    EXPECT_TRUE(Satzwert::fromSingle(12.5f) == 12.5);
    EXPECT_TRUE(Satzwert::fromText(QStringLiteral("87")) == 87);
    // A decimal comma and a decimal point both parse, but "1.000" does not equal 1000, so a point
    // is not read as a thousands separator.
    EXPECT_TRUE(Satzwert::fromText(QStringLiteral("87,5")) == 87.5);
    EXPECT_TRUE(Satzwert::fromText(QStringLiteral("87.5")) == 87.5);
    EXPECT_TRUE(Satzwert::fromLong(5) > 4);
    EXPECT_TRUE(Satzwert::fromInteger(-1) < 0);
    EXPECT_TRUE(Satzwert() < 1);
    EXPECT_TRUE(Satzwert::fromText(QStringLiteral("120")) > 99);
}

TEST(Satzwert, aTextThatSpellsNoNumberEqualsNoNumberAndIsUnordered)
{
    const auto word = Satzwert::fromText(QStringLiteral("Test"));
    // Text that is no number behaves unordered: == is false while != is true, and neither < nor >
    // holds.
    EXPECT_FALSE(word == 0);
    EXPECT_TRUE(word != 0);
    EXPECT_FALSE(word < 0);
    EXPECT_FALSE(word > 0);
    EXPECT_FALSE(Satzwert::fromText(QStringLiteral("1.000")) == 1000);
}

TEST(Satzwert, sumsKeepTheWiderKindAndDivisionGivesADouble)
{
    struct Case {
        Satzwert a;
        Satzwert b;
        char op;
        Kind kind;
        double value;
    };
    // An empty value acts as Integer 0. Integer with Single gives Single, but Long with Single
    // gives Double, and a text operand gives Double.
    const Case cases[] = {
        {Satzwert(), Satzwert::fromInteger(1), '+', Kind::Integer, 1},
        {Satzwert::fromInteger(2), Satzwert::fromInteger(3), '+', Kind::Integer, 5},
        {Satzwert::fromLong(2), Satzwert::fromInteger(3), '+', Kind::Long, 5},
        {Satzwert::fromInteger(2), Satzwert::fromSingle(0.5f), '+', Kind::Single, 2.5},
        {Satzwert::fromLong(2), Satzwert::fromSingle(0.5f), '+', Kind::Double, 2.5},
        {Satzwert::fromDouble(1.5), Satzwert::fromInteger(1), '-', Kind::Double, 0.5},
        {Satzwert::fromText(QStringLiteral("87")), Satzwert::fromInteger(2), '*', Kind::Double,
         174},
        {Satzwert::fromInteger(7), Satzwert::fromInteger(2), '/', Kind::Double, 3.5},
        // An Integer that would overflow moves up to a Long, a Long to a Double.
        {Satzwert::fromInteger(32767), Satzwert::fromInteger(1), '+', Kind::Long, 32768},
        {Satzwert::fromInteger(-32768), Satzwert::fromInteger(1), '-', Kind::Long, -32769},
        {Satzwert::fromLong(2147483647), Satzwert::fromInteger(1), '+', Kind::Double, 2147483648.0},
        {Satzwert::fromLong(65536), Satzwert::fromLong(65536), '*', Kind::Double, 4294967296.0},
    };
    for (const auto &c : cases) {
        Satzwert r;
        switch (c.op) {
        case '+':
            r = c.a + c.b;
            break;
        case '-':
            r = c.a - c.b;
            break;
        case '*':
            r = c.a * c.b;
            break;
        default:
            // Every other op, here only '/', divides.
            r = c.a / c.b;
        }
        EXPECT_EQ(r.kind(), c.kind) << c.value;
        EXPECT_TRUE(r == c.value) << c.value;
    }
}

TEST(Satzwert, divisionByZeroGivesAFloatingResultInsteadOfStopping)
{
    // An empty divisor counts as zero, and the result is Double infinity instead of an error.
    const auto r = Satzwert::fromInteger(1) / Satzwert();
    EXPECT_EQ(r.kind(), Kind::Double);
    EXPECT_TRUE(std::isinf(*r.doubleValue()));
}

TEST(Satzwert, textFormFollowsTheLocale)
{
    const QLocale german(QLocale::German);
    const QLocale c = QLocale::c();
    struct Case {
        Satzwert value;
        QString german;
        QString plain;
    };
    // Doubles show no trailing zeros, and 0.1 + 0.2 shows as 0,3, so the form rounds away binary
    // noise; 0.1f likewise shows as 0.1.
    const Case cases[] = {
        {Satzwert(), "", ""},
        {Satzwert::fromInteger(-3), "-3", "-3"},
        {Satzwert::fromLong(123456), "123456", "123456"},
        {Satzwert::fromDouble(97.5), "97,5", "97.5"},
        {Satzwert::fromDouble(100), "100", "100"},
        {Satzwert::fromDouble(1234.25), "1234,25", "1234.25"},
        {Satzwert::fromDouble(0.1 + 0.2), "0,3", "0.3"},
        {Satzwert::fromSingle(12.5f), "12,5", "12.5"},
        {Satzwert::fromSingle(0.1f), "0,1", "0.1"},
        {Satzwert::fromText(QStringLiteral("87")), "87", "87"},
    };
    for (const auto &c2 : cases) {
        EXPECT_EQ(c2.value.toText(german), c2.german);
        EXPECT_EQ(c2.value.toText(c), c2.plain);
    }
}

TEST(Satzwert, sameAsTellsKindsApart)
{
    EXPECT_TRUE(Satzwert::fromInteger(3).sameAs(Satzwert::fromInteger(3)));
    EXPECT_FALSE(Satzwert::fromInteger(3).sameAs(Satzwert::fromLong(3)));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Two NaN Doubles are sameAs each other, so sameAs does not follow IEEE equality.
    EXPECT_TRUE(Satzwert::fromDouble(nan).sameAs(Satzwert::fromDouble(nan)));
}

} // namespace
} // namespace tpx
