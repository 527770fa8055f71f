/*
 * Table-driven tests of the level-progress rules. They cover how the accuracy in record 36 changes
 * after one key and how it is shown, and how a level place advances while keeping the number kinds
 * it was read with. They also cover which place is played when the stored level lies beyond its
 * lesson, and how account records become a level setup. Each parameterised suite prints and names
 * its cases by their name field only.
 */
#include "course/levelprogress.h"
#include "platform/clock.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <ostream>

namespace tpx {
namespace {

// stored is the raw record as read; expected is the accuracy after the one key, and shown is its
// display text.
struct AccuracyCase {
    const char *name;
    Satzwert stored; // record 36
    int lesson;
    int cell;
    int errors;
    double expected;
    const char *shown;
};

// Lets gtest show a failing case by its name rather than its raw bytes.
void PrintTo(const AccuracyCase &c, std::ostream *os)
{
    *os << c.name;
}

class AccuracyTest : public testing::TestWithParam<AccuracyCase> {};

TEST_P(AccuracyTest, updatesAndShowsAsTheRuleSays)
{
    const AccuracyCase &c = GetParam();
    // The record is first turned into an accuracy, so the empty and Integer-zero records go in as
    // 100.
    const double updated =
        accuracyAfterKey(accuracyFromRecord(c.stored), c.lesson, c.cell, c.errors);
    EXPECT_DOUBLE_EQ(updated, c.expected);
    EXPECT_EQ(accuracyText(updated), QString::fromUtf8(c.shown));
}

// The cases fit the form given in the comment below: 100 stored, lesson 1, cell 4, 1 error gives
// (100 × 1 + 100 × 3/4) / 2 = 87.5. Likewise 90 in lesson 2 at cell 10 gives (90 × 2 + 100) / 3 =
// 280/3, and 100 in lesson 30 with every key wrong gives 3000/31. Results at or below zero are
// stored as 0.01.
INSTANTIATE_TEST_SUITE_P(
    Table, AccuracyTest,
    testing::Values(
        // One-line window: the error at cell 4 is counted before the update.
        AccuracyCase{"errorAtCellFourInLessonOne", Satzwert::fromDouble(100), 1, 4, 1, 87.5,
                     "87,50 %"},
        AccuracyCase{"correctKeyInLessonTwoStaysUnrounded", Satzwert::fromDouble(90), 2, 10, 0,
                     280.0 / 3.0, "93,33 %"},
        AccuracyCase{"emptyRecordCountsAsHundred", Satzwert(), 3, 1, 0, 100.0, "100,00 %"},
        AccuracyCase{"newAccountsIntegerZeroCountsAsHundred", Satzwert::fromInteger(0), 3, 1, 0,
                     100.0, "100,00 %"},
        AccuracyCase{"negativeResultIsStoredAsTheFloor", Satzwert::fromDouble(0.01), 1, 2, 5, 0.01,
                     "0,01 %"},
        // (50 × 1 + 100 × (2 − 3) / 2) / 2 is exactly 0, which would read
        // back as an empty record, that is as 100 %.
        AccuracyCase{"exactZeroIsStoredAsTheFloorToo", Satzwert::fromDouble(50), 1, 2, 3, 0.01,
                     "0,01 %"},
        AccuracyCase{"lessonThirtyMovesByOneThirtyFirst", Satzwert::fromInteger(100), 30, 5, 5,
                     3000.0 / 31.0, "96,77 %"}),
    [](const testing::TestParamInfo<AccuracyCase> &info) { return info.param.name; });

TEST(AccuracyText, roundsHalvesUpWithGermanDigitsAndNoGrouping)
{
    // 0.125 shows as 0,13, so a half rounds up, and 1234.5 shows with no thousands separator.
    EXPECT_EQ(accuracyText(0.125), QStringLiteral("0,13 %"));
    EXPECT_EQ(accuracyText(98.74), QStringLiteral("98,74 %"));
    EXPECT_EQ(accuracyText(1234.5), QStringLiteral("1234,50 %"));
}

TEST(AccuracyFromRecord, keepsAStoredValueAndTakesNoNumberAsEmpty)
{
    EXPECT_DOUBLE_EQ(accuracyFromRecord(Satzwert::fromDouble(57.25)), 57.25);
    // A text record and a NaN double both read as 100, just like an empty record.
    EXPECT_DOUBLE_EQ(accuracyFromRecord(Satzwert::fromText(QStringLiteral("viel"))), 100.0);
    EXPECT_DOUBLE_EQ(
        accuracyFromRecord(Satzwert::fromDouble(std::numeric_limits<double>::quiet_NaN())), 100.0);
}

TEST(AccuracyAfterKey, aCellBelowOneChangesNothing)
{
    // At cell 0 the stored 80 comes back unchanged.
    EXPECT_DOUBLE_EQ(accuracyAfterKey(80.0, 1, 0, 0), 80.0);
}

// Makes an Integer-kind record, narrowing the value to qint16.
Satzwert integer(int v)
{
    return Satzwert::fromInteger(qint16(v));
}

// Makes a Long-kind record, for the cases that check that a kind is kept.
Satzwert longValue(int v)
{
    return Satzwert::fromLong(v);
}

// finished is whether kursBeendet holds for the lesson of the place after the advance.
struct AdvanceCase {
    const char *name;
    LevelPlace before;
    int levelCount;
    LevelPlace after;
    bool finished;
};

void PrintTo(const AdvanceCase &c, std::ostream *os)
{
    *os << c.name;
}

class AdvanceTest : public testing::TestWithParam<AdvanceCase> {};

TEST_P(AdvanceTest, nextPlaceKeepsTheKindsItRead)
{
    const AdvanceCase &c = GetParam();
    const LevelPlace after = placeAfterLevel(c.before, c.levelCount);
    EXPECT_EQ(after.lessonNumber(), c.after.lessonNumber());
    EXPECT_EQ(after.levelNumber(), c.after.levelNumber());
    EXPECT_TRUE(after == c.after);
    EXPECT_EQ(kursBeendet(after.lessonNumber()), c.finished);
}

// Level 12 of 12 in lesson 3 moves to lesson 4, level 1. Lesson 30's last level moves to lesson
// 31, which kursBeendet counts as finished. Integer level 32767 of 40000 steps to 32768, stored as
// a Long.
INSTANTIATE_TEST_SUITE_P(
    Table, AdvanceTest,
    testing::Values(
        AdvanceCase{
            "levelWithinTheLesson", {integer(3), integer(5)}, 12, {integer(3), integer(6)}, false},
        AdvanceCase{"lastLevelOpensTheNextLesson",
                    {integer(3), integer(12)},
                    12,
                    {integer(4), integer(1)},
                    false},
        AdvanceCase{"lastLevelOfLessonThirtyFinishesTheCourse",
                    {integer(30), integer(12)},
                    12,
                    {integer(31), integer(1)},
                    true},
        AdvanceCase{"longsStayLongs",
                    {longValue(3), longValue(5)},
                    12,
                    {longValue(3), longValue(6)},
                    false},
        // The lesson is raised as read; the level starts again as Integer 1.
        AdvanceCase{"resetLevelIsIntegerOne",
                    {longValue(7), longValue(9)},
                    9,
                    {longValue(8), integer(1)},
                    false},
        AdvanceCase{"singleStaysSingle",
                    {integer(2), Satzwert::fromSingle(4)},
                    9,
                    {integer(2), Satzwert::fromSingle(5)},
                    false},
        // A level that already lies beyond the lesson does not count up
        // through levels that do not exist.
        AdvanceCase{"levelBeyondTheLessonMovesOn",
                    {integer(3), integer(14)},
                    12,
                    {integer(4), integer(1)},
                    false},
        AdvanceCase{"integerThatWouldOverflowBecomesLong",
                    {integer(1), integer(32767)},
                    40000,
                    {integer(1), longValue(32768)},
                    false},
        AdvanceCase{
            "oneLevelLessons", {integer(5), integer(1)}, 1, {integer(6), integer(1)}, false}),
    [](const testing::TestParamInfo<AdvanceCase> &info) { return info.param.name; });

TEST(PlaceToPlay, levelAboveTheLessonIsTheFirstLevelOfTheNextLesson)
{
    const LevelPlace stored{longValue(3), integer(14)};
    // Stored level 14 lies above lesson 3's 12 levels, so lesson 4 level 1 is played; the lesson
    // keeps its Long kind and the level restarts as Integer.
    const LevelPlace played = placeToPlay(stored, 12);
    EXPECT_EQ(played.lessonNumber(), 4);
    EXPECT_TRUE(played == (LevelPlace{longValue(4), integer(1)}));
    // The next advance, with L of lesson 4, stores what was played.
    EXPECT_TRUE(placeAfterLevel(played, 8) == (LevelPlace{longValue(4), integer(2)}));
}

TEST(PlaceToPlay, levelWithinTheLessonStays)
{
    const LevelPlace stored{integer(3), integer(12)};
    EXPECT_TRUE(placeToPlay(stored, 12) == stored);
}

TEST(MakeLevelSetup, optionsSwitchOnAsTheirRecordsSay)
{
    Kontostand stand;
    // Each record is set so that its option's rule shows: durchgang 1 gives strict passes and
    // balken 2 switches the time option on.
    stand.vorlage = Satzwert::fromInteger(2);
    stand.durchgang = Satzwert::fromInteger(1);
    stand.balken = Satzwert::fromInteger(2);
    stand.wdh = Satzwert::fromLong(3);
    stand.speed = Satzwert::fromLong(15);
    stand.genau = Satzwert::fromDouble(87.5);
    const LevelPlace place{integer(4), integer(1)};
    const LevelSetup setup = makeLevelSetup(stand, place, 9, QStringLiteral("asdf"));
    EXPECT_FALSE(setup.booklet); // only 1 is the booklet mode
    EXPECT_TRUE(setup.strict);
    EXPECT_TRUE(setup.timeOption); // any value but 0
    EXPECT_EQ(setup.requiredPasses, 3);
    EXPECT_DOUBLE_EQ(setup.pace, 15.0);
    EXPECT_DOUBLE_EQ(setup.accuracy, 87.5);
    EXPECT_EQ(setup.lesson(), 4);
    EXPECT_EQ(setup.levelCount, 9);
    EXPECT_EQ(setup.levelText, QStringLiteral("asdf"));

    // An empty balken record switches the time option off, and an empty level text is accepted.
    stand.balken = Satzwert();
    stand.vorlage = Satzwert::fromInteger(1);
    const LevelSetup plain = makeLevelSetup(stand, place, 9, QString());
    EXPECT_FALSE(plain.timeOption);
    EXPECT_TRUE(plain.booklet);
}

TEST(LevelTexts, lessonLabelAndCourseEnd)
{
    EXPECT_EQ(lessonAndLevelText(3, 5), QStringLiteral("Lektion 3 (Stufe 5)"));
    EXPECT_FALSE(kursBeendet(30));
    EXPECT_TRUE(kursBeendet(31));
}

TEST(RoundedSeconds, halvesRoundUp)
{
    // Milliseconds to whole seconds: 499 gives 0, 500 gives 1, and 54500 gives 55.
    EXPECT_EQ(roundedSeconds(0), 0);
    EXPECT_EQ(roundedSeconds(499), 0);
    EXPECT_EQ(roundedSeconds(500), 1);
    EXPECT_EQ(roundedSeconds(45400), 45);
    EXPECT_EQ(roundedSeconds(54500), 55);
}

} // namespace
} // namespace tpx
