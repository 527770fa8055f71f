#include "course/levelprogress.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <ostream>

namespace tpx {
namespace {

struct AccuracyCase {
    const char *name;
    std::optional<double> stored; // record 36; nothing for an empty record
    int lesson;
    int cell;
    int errors;
    double expected;
    const char *shown;
};

void PrintTo(const AccuracyCase &c, std::ostream *os)
{
    *os << c.name;
}

class AccuracyTest : public testing::TestWithParam<AccuracyCase> {};

TEST_P(AccuracyTest, updatesAndShowsAsTheRuleSays)
{
    const AccuracyCase &c = GetParam();
    const double updated =
        accuracyAfterKey(accuracyFromRecord(c.stored), c.lesson, c.cell, c.errors);
    EXPECT_DOUBLE_EQ(updated, c.expected);
    EXPECT_EQ(accuracyText(updated), QString::fromUtf8(c.shown));
}

INSTANTIATE_TEST_SUITE_P(
    Table, AccuracyTest,
    testing::Values(
        // One-line window: the error at cell 4 is counted before the update.
        AccuracyCase{"errorAtCellFourInLessonOne", 100.0, 1, 4, 1, 87.5, "87,50 %"},
        AccuracyCase{"correctKeyInLessonTwoStaysUnrounded", 90.0, 2, 10, 0, 280.0 / 3.0,
                     "93,33 %"},
        AccuracyCase{"emptyRecordCountsAsHundred", std::nullopt, 3, 1, 0, 100.0, "100,00 %"},
        AccuracyCase{"newAccountsIntegerZeroCountsAsHundred", 0.0, 3, 1, 0, 100.0, "100,00 %"},
        AccuracyCase{"negativeResultIsStoredAsTheFloor", 0.01, 1, 2, 5, 0.01, "0,01 %"},
        // (50 × 1 + 100 × (2 − 3) / 2) / 2 is exactly 0, which would read
        // back as an empty record, that is as 100 %.
        AccuracyCase{"exactZeroIsStoredAsTheFloorToo", 50.0, 1, 2, 3, 0.01, "0,01 %"},
        AccuracyCase{"lessonThirtyMovesByOneThirtyFirst", 100.0, 30, 5, 5, 3000.0 / 31.0,
                     "96,77 %"}),
    [](const testing::TestParamInfo<AccuracyCase> &info) { return info.param.name; });

TEST(AccuracyText, roundsHalvesUpWithGermanDigitsAndNoGrouping)
{
    EXPECT_EQ(accuracyText(0.125), QStringLiteral("0,13 %"));
    EXPECT_EQ(accuracyText(98.74), QStringLiteral("98,74 %"));
    EXPECT_EQ(accuracyText(1234.5), QStringLiteral("1234,50 %"));
}

TEST(AccuracyFromRecord, keepsAStoredValueAndTakesNoNumberAsEmpty)
{
    EXPECT_DOUBLE_EQ(accuracyFromRecord(57.25), 57.25);
    EXPECT_DOUBLE_EQ(accuracyFromRecord(std::numeric_limits<double>::quiet_NaN()), 100.0);
}

TEST(AccuracyAfterKey, aCellBelowOneChangesNothing)
{
    EXPECT_DOUBLE_EQ(accuracyAfterKey(80.0, 1, 0, 0), 80.0);
}

RecordNumber integer(int v)
{
    return RecordNumber::integer(qint16(v));
}

RecordNumber longValue(int v)
{
    return RecordNumber::longValue(v);
}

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
    EXPECT_EQ(after.lesson.kind(), c.after.lesson.kind());
    EXPECT_EQ(after.level.kind(), c.after.level.kind());
    EXPECT_EQ(isCourseFinished(after.lessonNumber()), c.finished);
}

INSTANTIATE_TEST_SUITE_P(
    Table, AdvanceTest,
    testing::Values(
        AdvanceCase{"levelWithinTheLesson", {integer(3), integer(5)}, 12, {integer(3), integer(6)},
                    false},
        AdvanceCase{"lastLevelOpensTheNextLesson", {integer(3), integer(12)}, 12,
                    {integer(4), integer(1)}, false},
        AdvanceCase{"lastLevelOfLessonThirtyFinishesTheCourse", {integer(30), integer(12)}, 12,
                    {integer(31), integer(1)}, true},
        AdvanceCase{"longsStayLongs", {longValue(3), longValue(5)}, 12,
                    {longValue(3), longValue(6)}, false},
        // The lesson is raised as read; the level starts again as Integer 1.
        AdvanceCase{"resetLevelIsIntegerOne", {longValue(7), longValue(9)}, 9,
                    {longValue(8), integer(1)}, false},
        AdvanceCase{"singleStaysSingle",
                    {integer(2), RecordNumber(4, NumberKind::Single)},
                    9,
                    {integer(2), RecordNumber(5, NumberKind::Single)},
                    false},
        // A level that already lies beyond the lesson does not count up
        // through levels that do not exist.
        AdvanceCase{"levelBeyondTheLessonMovesOn", {integer(3), integer(14)}, 12,
                    {integer(4), integer(1)}, false},
        AdvanceCase{"oneLevelLessons", {integer(5), integer(1)}, 1, {integer(6), integer(1)},
                    false}),
    [](const testing::TestParamInfo<AdvanceCase> &info) { return info.param.name; });

TEST(PlaceToPlay, levelAboveTheLessonIsTheFirstLevelOfTheNextLesson)
{
    const LevelPlace stored{longValue(3), integer(14)};
    const LevelPlace played = placeToPlay(stored, 12);
    EXPECT_EQ(played.lessonNumber(), 4);
    EXPECT_EQ(played.lesson.kind(), NumberKind::Long);
    EXPECT_EQ(played, (LevelPlace{longValue(4), integer(1)}));
    // The next advance, with L of lesson 4, stores what was played.
    EXPECT_EQ(placeAfterLevel(played, 8), (LevelPlace{longValue(4), integer(2)}));
}

TEST(PlaceToPlay, levelWithinTheLessonStays)
{
    const LevelPlace stored{integer(3), integer(12)};
    EXPECT_EQ(placeToPlay(stored, 12), stored);
}

TEST(RecordNumber, emptyOrZeroCountsAsIntegerOne)
{
    EXPECT_EQ(RecordNumber::countFromRecord(std::nullopt, NumberKind::Long), integer(1));
    EXPECT_EQ(RecordNumber::countFromRecord(0.0, NumberKind::Long), integer(1));
    EXPECT_EQ(RecordNumber::countFromRecord(7.0, NumberKind::Long), longValue(7));
}

TEST(RecordNumber, integerThatWouldOverflowBecomesLong)
{
    EXPECT_EQ(integer(32767).raised(), RecordNumber(32768, NumberKind::Long));
    EXPECT_EQ(integer(12).raised(), integer(13));
}

TEST(LevelTexts, lessonLabelAndCourseEnd)
{
    EXPECT_EQ(lessonAndLevelText(3, 5), QStringLiteral("Lektion 3 (Stufe 5)"));
    EXPECT_FALSE(isCourseFinished(30));
    EXPECT_TRUE(isCourseFinished(31));
}

TEST(RoundedSeconds, halvesRoundUp)
{
    EXPECT_EQ(roundedSeconds(0), 0);
    EXPECT_EQ(roundedSeconds(499), 0);
    EXPECT_EQ(roundedSeconds(500), 1);
    EXPECT_EQ(roundedSeconds(45400), 45);
    EXPECT_EQ(roundedSeconds(54500), 55);
}

} // namespace
} // namespace tpx
