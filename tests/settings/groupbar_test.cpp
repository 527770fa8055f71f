/*
 * Checks the bar that names the chosen group and blinks. Each tick() switches the text colour
 * between black and the background colour. The background is red while no group is chosen and
 * white once one is. Only the exact caption that keineGruppeText() gives counts as no group.
 */
#include "settings/groupbar.h"

#include <gtest/gtest.h>

using namespace tpx;

namespace {

const QColor black(0, 0, 0);
const QColor red(255, 0, 0);
const QColor white(255, 255, 255);

TEST(GroupBar, withoutAGroupTheWarningBlinksRedOnRedStartingBlack)
{
    GroupBar bar;
    EXPECT_EQ(bar.caption(), " keine Gruppe ausgewählt... ");
    // 28 characters: the warning text with one blank on each side.
    EXPECT_EQ(bar.caption().size(), 28);
    EXPECT_FALSE(bar.textColour().isValid()) << "the system's colour until the first tick";
    const QColor expected[] = {black, red, black, red};
    for (const QColor &text : expected) {
        bar.tick();
        EXPECT_EQ(bar.background(), red);
        EXPECT_EQ(bar.textColour(), text);
    }
}

TEST(GroupBar, aChosenGroupBlinksWhiteOnWhiteWithItsTrailingSlashBetweenBlanks)
{
    GroupBar bar;
    bar.tick();
    bar.tick(); // red text on red
    // gruppeText puts one blank before and one after the name and keeps its trailing slash.
    bar.setCaption(GroupBar::gruppeText("Hasengruppe/"));
    EXPECT_EQ(bar.caption(), " Hasengruppe/ ");
    EXPECT_FALSE(bar.keineGruppe());
    const QColor expected[] = {black, white, black};
    for (const QColor &text : expected) {
        bar.tick();
        EXPECT_EQ(bar.background(), white);
        EXPECT_EQ(bar.textColour(), text);
    }
}

TEST(GroupBar, onlyTheExactWarningCountsAsNoGroup)
{
    GroupBar bar;
    // The warning without its surrounding blanks is taken as a group's name, so the bar blinks
    // white.
    bar.setCaption("keine Gruppe ausgewählt...");
    EXPECT_FALSE(bar.keineGruppe());
    bar.tick();
    EXPECT_EQ(bar.background(), white);
    bar.setCaption(GroupBar::keineGruppeText());
    EXPECT_TRUE(bar.keineGruppe());
}

} // namespace
