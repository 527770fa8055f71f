/*
 * Checks KeyFlash, which maps a typed character or a key-down code to the numbers of the keys it
 * lights, and says whether the stroke clicks. Each light is timed against a ManualClock and lasts
 * until the clock reads more than 100 ms past its start. msUntilChange gives the wait until the
 * next light goes out, or nothing when none is lit. Key-downs light Shift and similar keys. Guards
 * stop a held key's auto-repeat, a Shift pressed while another key is held and, in the text
 * exercise, anything before the first key-up.
 */
#include "keyboard/keyflash.h"

#include <gtest/gtest.h>
#include <vector>

namespace tpx {
namespace {

TEST(KeyFlash, typedCharactersFlashTheirKey)
{
    struct Row {
        QChar c;
        int key; // 0: nothing
    };
    const std::vector<Row> rows = {
        {u'a', 30},     {u'A', 30},      {u'§', 4},  {u'³', 4},      {u'3', 4},     {u'€', 18},
        {QChar(8), 14}, {QChar(13), 28}, {u' ', 57}, {u'_', 53},     {u'-', 53},    {u'|', 43},
        {u'l', 38},     {u'"', 0},       {u'µ', 0},  {QChar(27), 0}, {QChar(9), 0}, {QChar(10), 0},
    };
    // A fresh clock and flash per row, so no earlier light shows in litKeys.
    for (const Row &r : rows) {
        SCOPED_TRACE(int(r.c.unicode()));
        ManualClock clock;
        KeyFlash flash(GuidanceForm::OneLine, clock);
        const FlashResult result = flash.tastenLeuchten(r.c);
        EXPECT_EQ(result.first, r.key);
        // Only a lit key clicks: the double quote, the micro sign and the control characters
        // without a key give key 0 and no click.
        EXPECT_EQ(result.click, r.key != 0);
        EXPECT_EQ(flash.litKeys(), r.key ? QList<int>{r.key} : QList<int>{});
    }
}

TEST(KeyFlash, onlyTheOneLineWindowClicks)
{
    ManualClock clock;
    for (auto form :
         {GuidanceForm::OneLine, GuidanceForm::FlowingText, GuidanceForm::TextExercise}) {
        KeyFlash flash(form, clock);
        const FlashResult r = flash.tastenLeuchten(u'k');
        EXPECT_EQ(r.first, 37);
        EXPECT_EQ(r.click, form == GuidanceForm::OneLine);
    }
    EXPECT_EQ(KeyFlash::kKlickDatei, QStringLiteral("knopf.wav"));
}

TEST(KeyFlash, lightLastsATenthOfASecondWithoutWaiting)
{
    ManualClock clock;
    clock.set(5000);
    KeyFlash flash(GuidanceForm::FlowingText, clock);
    EXPECT_FALSE(flash.msUntilChange().has_value());
    flash.tastenLeuchten(u'f');
    EXPECT_TRUE(flash.isLit(33));
    // 101 is the wait until the first reading at which the light is off.
    EXPECT_EQ(flash.msUntilChange(), 101);
    clock.advance(100);
    EXPECT_TRUE(flash.isLit(33)) << "a reading equal to start + 0.1 s does not end it";
    EXPECT_EQ(flash.msUntilChange(), 1);
    clock.advance(1);
    EXPECT_FALSE(flash.isLit(33));
    EXPECT_FALSE(flash.msUntilChange().has_value());
}

TEST(KeyFlash, keysTypedDuringAFlashLightAtOnce)
{
    ManualClock clock;
    KeyFlash flash(GuidanceForm::OneLine, clock);
    flash.tastenLeuchten(u'a');
    clock.advance(40);
    flash.tastenLeuchten(u's');
    // The second light starts 40 ms later with its own time, so both show together.
    EXPECT_EQ(flash.litKeys(), (QList<int>{30, 31}));
    // 61 = 101 − 40, the wait left for the older light; after it only key 31 stays lit.
    EXPECT_EQ(flash.msUntilChange(), 61);
    clock.advance(61);
    EXPECT_EQ(flash.litKeys(), QList<int>{31});
}

TEST(KeyFlash, specialKeysFlashAloneOrInPairs)
{
    struct Row {
        int code;
        QList<int> lit;
    };
    const std::vector<Row> rows = {
        {9, {15}},  {20, {29}}, {16, {42, 54}}, {17, {55, 59}},
        {18, {56}}, {65, {}},   {13, {}},       {8, {}},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.code);
        ManualClock clock;
        KeyFlash flash(GuidanceForm::OneLine, clock);
        const FlashResult result = flash.keyDown(r.code);
        EXPECT_EQ(flash.litKeys(), r.lit);
        EXPECT_FALSE(result.click);
    }
}

TEST(KeyFlash, heldKeyFlashesOnceUntilAKeyGoesUp)
{
    ManualClock clock;
    KeyFlash flash(GuidanceForm::FlowingText, clock);
    EXPECT_EQ(flash.keyDown(16).first, 42);
    clock.advance(200);
    EXPECT_EQ(flash.keyDown(16).first, 0) << "auto-repeat of a held Shift";
    EXPECT_TRUE(flash.litKeys().isEmpty());
    flash.keyUp();
    EXPECT_EQ(flash.keyDown(17).first, 55);
}

TEST(KeyFlash, shiftPressedWhileAnotherKeyIsHeldDoesNotFlash)
{
    ManualClock clock;
    KeyFlash flash(GuidanceForm::OneLine, clock);
    flash.keyDown(65); // "a" held down
    EXPECT_EQ(flash.keyDown(16).first, 0);
    EXPECT_FALSE(flash.isLit(42));
}

TEST(KeyFlash, textExerciseWaitsForTheFirstKeyUp)
{
    ManualClock clock;
    KeyFlash text(GuidanceForm::TextExercise, clock);
    EXPECT_FALSE(text.tasteLosgelassen());
    // In the text exercise startaufstellung leaves the guard unset, so Shift flashes only after a
    // keyUp.
    text.startaufstellung();
    EXPECT_EQ(text.keyDown(16).first, 0);
    text.keyUp();
    EXPECT_EQ(text.keyDown(16).first, 42);

    // In the one-line form a held key keeps the guard unset until startaufstellung sets it.
    KeyFlash level(GuidanceForm::OneLine, clock);
    level.keyDown(65);
    EXPECT_FALSE(level.tasteLosgelassen());
    level.startaufstellung();
    EXPECT_TRUE(level.tasteLosgelassen()) << "a new pass arms the guard";
}

TEST(KeyFlash, altGrNeverFlashes)
{
    ManualClock clock;
    KeyFlash flash(GuidanceForm::OneLine, clock);
    // keyDown(18) lights key 56, as in the table above; the @ adds key 16 but never key 58.
    flash.keyDown(18);
    flash.tastenLeuchten(u'@');
    EXPECT_FALSE(flash.isLit(58));
    EXPECT_EQ(flash.litKeys(), (QList<int>{16, 56}));
}

} // namespace
} // namespace tpx
