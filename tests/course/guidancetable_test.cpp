/*
 * Checks guidanceRowFor, which turns a guidance form, a caption and a cell kind into an optional
 * row of key, finger and second finger. A table of cases is run in one loop, each under a trace
 * that names its caption and form number. A key of 0 in a case means that no row may come back.
 */
#include "course/guidancetable.h"

#include <gtest/gtest.h>

namespace tpx {
namespace {

// One expected result; when key is 0 only the absence of a row is checked, and second is 0
// wherever a single finger is expected.
struct RowCase {
    GuidanceForm form;
    QString caption;
    CellKind kind;
    int key;     // 0: no row
    int finger;
    int second;
};

TEST(GuidanceTable, charactersSelectTheirKeyAndFingerInEveryForm)
{
    const auto T = CellKind::Text;
    const auto M = CellKind::Mark;
    // Upper and lower case share a row, as do 'e' and '€'; only the blank expects a second finger.
    // An empty text caption, a caption of two characters and characters outside the table give no
    // row. An empty Mark cell gets a row in TextExercise but none in FlowingText.
    const std::vector<RowCase> cases = {
        {GuidanceForm::OneLine, "a", T, 30, 1, 0},
        {GuidanceForm::OneLine, "A", T, 30, 1, 0},
        {GuidanceForm::FlowingText, "e", T, 18, 3, 0},
        {GuidanceForm::FlowingText, "€", T, 18, 3, 0},
        {GuidanceForm::TextExercise, "@", T, 16, 1, 0},
        {GuidanceForm::TextExercise, "_", T, 53, 10, 0},
        {GuidanceForm::OneLine, "-", T, 53, 10, 0},
        {GuidanceForm::OneLine, "2", T, 3, 1, 0},
        {GuidanceForm::OneLine, "7", T, 8, 7, 0},
        {GuidanceForm::OneLine, "|", T, 43, 1, 0},
        {GuidanceForm::OneLine, "´", T, 13, 10, 0},
        {GuidanceForm::OneLine, "`", T, 13, 10, 0},
        {GuidanceForm::OneLine, " ", T, 57, 5, 6},
        {GuidanceForm::OneLine, "\"", T, 0, 0, 0},
        {GuidanceForm::OneLine, "µ", T, 0, 0, 0},
        {GuidanceForm::OneLine, "", T, 0, 0, 0},
        {GuidanceForm::OneLine, "ab", T, 0, 0, 0},
        {GuidanceForm::TextExercise, "l", T, 38, 9, 0},
        {GuidanceForm::TextExercise, "L", T, 38, 9, 0},
        {GuidanceForm::TextExercise, "", M, 28, 10, 0},
        {GuidanceForm::FlowingText, "l", T, 38, 9, 0},
        {GuidanceForm::FlowingText, "", M, 0, 0, 0},
    };
    for (const RowCase &c : cases) {
        SCOPED_TRACE(c.caption.toStdString() + " form " + std::to_string(int(c.form)));
        const auto r = guidanceRowFor(c.form, c.caption, c.kind);
        if (c.key == 0) {
            EXPECT_FALSE(r.has_value());
            continue;
        }
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(r->key, c.key);
        EXPECT_EQ(r->finger, c.finger);
        EXPECT_EQ(r->secondFinger, c.second);
    }
}
}
}
