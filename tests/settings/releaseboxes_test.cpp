/*
 * Checks how stored release records become the five picture boxes of the settings mode, and what a
 * click on a box does. A record shows as 1 or 2 only when it is a number with exactly that value;
 * anything else shows as 0. A click swaps 0 and 1 and leaves a grayed box (2) as it is.
 */
#include "settings/releaseboxes.h"

#include <gtest/gtest.h>

using namespace tpx;

namespace {

TEST(ReleaseBoxes, aRecordShowsAsItsBoxValueOnlyWhenABoxCanShowIt)
{
    struct Case {
        const char *what;
        Satzwert record;
        qint16 box;
    };
    // Integer, Long and Double records all map by value, while 3, -1, a fraction and text all fall
    // back to an unchecked box.
    const Case cases[] = {
        {"empty", Satzwert{}, 0},
        {"Integer 0", Satzwert::fromInteger(0), 0},
        {"Integer 1", Satzwert::fromInteger(1), 1},
        {"Integer 2 (grayed)", Satzwert::fromInteger(2), 2},
        {"Long 1", Satzwert::fromLong(1), 1},
        {"Double 2", Satzwert::fromDouble(2.0), 2},
        {"Integer 3", Satzwert::fromInteger(3), 0},
        {"Integer -1", Satzwert::fromInteger(-1), 0},
        {"Single 0.5", Satzwert::fromSingle(0.5f), 0},
        {"Text 1", Satzwert::fromText("1"), 0},
        {"Text ja", Satzwert::fromText("ja"), 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(releaseBoxValue(c.record), c.box) << c.what;
}

TEST(ReleaseBoxes, theFirstFiveRecordsGiveTheBoxesAndMissingOnesShowUnchecked)
{
    const std::vector<Satzwert> saetze = {Satzwert::fromInteger(1), Satzwert{},
                                          Satzwert::fromInteger(2)};
    // Three records fill the first three boxes, and the two boxes with no record are padded with
    // 0.
    EXPECT_EQ(releaseBoxValues(saetze), (ReleaseValues{1, 0, 2, 0, 0}));
}

TEST(ReleaseBoxes, aPictureTogglesReleasedAndWithheldAndLeavesAGrayedBox)
{
    EXPECT_EQ(toggledReleaseBox(0), 1);
    EXPECT_EQ(toggledReleaseBox(1), 0);
    EXPECT_EQ(toggledReleaseBox(2), 2);
}

} // namespace
