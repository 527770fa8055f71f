#include "keyboard/guidancetable.h"
#include "keyboard/keyboardlayout.h"
#include "keyboard/keyboardmodel.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace tpx {
namespace {

constexpr auto T = CellKind::Text;
constexpr auto M = CellKind::Mark;
const QString kMark(kMarkSymbol);
const QString kArrow(kBackspaceSymbol);

// Where the fingertip stands after a first guidance on "f" (over finger 4):
// a character outside the table leaves it there.
const QPointF kAfterF(254, 311.5);

struct Case {
    const char *name;
    GuidanceForm form;
    QString caption;
    CellKind kind = T;
    bool fehlerOffen = false;
    int position = 1;      // one-line form
    int zeilenlaenge = 55; // one-line form
    std::vector<int> fingers;
    std::optional<QRect> frame; // nothing: frame hidden
    QString tip;
    GlyphKind tipKind = GlyphKind::Text;
    QPointF tipPlace;
};

// One table for the three forms: characters → fingers, frame, fingertip.
TEST(GuidanceTable, eachCellShowsItsFingersFrameAndFingertip)
{
    const auto one = GuidanceForm::OneLine;
    const auto flow = GuidanceForm::FlowingText;
    const auto text = GuidanceForm::TextExercise;
    const std::vector<Case> cases = {
        {"A: little finger, key 30",
         one,
         "A",
         T,
         false,
         1,
         55,
         {1},
         QRect(120, 139, 48, 48),
         "A",
         GlyphKind::Text,
         {99, 348.5}},
        {"a in the text exercise",
         text,
         "a",
         T,
         false,
         1,
         55,
         {1},
         QRect(120, 139, 48, 48),
         "a",
         GlyphKind::Text,
         {99, 348.5}},
        {"e: middle finger, key 18",
         flow,
         "e",
         T,
         false,
         1,
         55,
         {3},
         QRect(204, 90, 48, 48),
         "e",
         GlyphKind::Text,
         {201, 302.5}},
        {"E shows no Shift",
         flow,
         "E",
         T,
         false,
         1,
         55,
         {3},
         QRect(204, 90, 48, 48),
         "E",
         GlyphKind::Text,
         {201, 302.5}},
        {"euro shows no Alt Gr",
         one,
         "€",
         T,
         false,
         1,
         55,
         {3},
         QRect(204, 90, 48, 48),
         "€",
         GlyphKind::Text,
         {201, 302.5}},
        {"at sign on Q",
         text,
         "@",
         T,
         false,
         1,
         55,
         {1},
         QRect(106, 90, 48, 48),
         "@",
         GlyphKind::Text,
         {99, 348.5}},
        {"minus",
         one,
         "-",
         T,
         false,
         1,
         55,
         {10},
         QRect(596, 188, 48, 48),
         "-",
         GlyphKind::Text,
         {663, 348.5}},
        {"underscore",
         text,
         "_",
         T,
         false,
         1,
         55,
         {10},
         QRect(596, 188, 48, 48),
         "_",
         GlyphKind::Text,
         {663, 348.5}},
        {"2 with the little finger",
         text,
         "2",
         T,
         false,
         1,
         55,
         {1},
         QRect(141, 41, 48, 48),
         "2",
         GlyphKind::Text,
         {99, 348.5}},
        {"7 with the right index finger",
         flow,
         "7",
         T,
         false,
         1,
         55,
         {7},
         QRect(386, 41, 48, 48),
         "7",
         GlyphKind::Text,
         {508.5, 309.5}},
        {"space: marker and thumb",
         one,
         " ",
         T,
         false,
         1,
         55,
         {5, 6},
         QRect(281, 237, 230, 48),
         " ",
         GlyphKind::Text,
         {438, 378.5}},
        {"closing blank of a text",
         text,
         " ",
         T,
         false,
         1,
         55,
         {5, 6},
         QRect(281, 237, 230, 48),
         " ",
         GlyphKind::Text,
         {438, 378.5}},
        {"double quote: nothing, tip stays",
         flow,
         "\"",
         T,
         false,
         1,
         55,
         {},
         std::nullopt,
         "\"",
         GlyphKind::Text,
         kAfterF},
        {"micro sign: nothing",
         text,
         "µ",
         T,
         false,
         1,
         55,
         {},
         std::nullopt,
         "µ",
         GlyphKind::Text,
         kAfterF},
        {"line feed cell: nothing",
         text,
         "",
         T,
         false,
         1,
         55,
         {},
         std::nullopt,
         "",
         GlyphKind::Text,
         kAfterF},
        {"paragraph mark: Enter",
         text,
         "",
         M,
         false,
         1,
         55,
         {10},
         QRect(708, 90, 55, 97),
         kMark,
         GlyphKind::Symbol,
         {663, 348.5}},
        {"l of the text font: L key",
         text,
         "l",
         T,
         false,
         1,
         55,
         {9},
         QRect(512, 139, 48, 48),
         "l",
         GlyphKind::Text,
         {614, 310.5}},
        {"L in the level window",
         flow,
         "L",
         T,
         false,
         1,
         55,
         {9},
         QRect(512, 139, 48, 48),
         "L",
         GlyphKind::Text,
         {614, 310.5}},
        {"level window has no paragraph row",
         flow,
         "",
         M,
         false,
         1,
         55,
         {},
         std::nullopt,
         kMark,
         GlyphKind::Symbol,
         kAfterF},
        {"open error: Backspace",
         flow,
         "k",
         T,
         true,
         1,
         55,
         {10},
         QRect(680, 41, 83, 48),
         kArrow,
         GlyphKind::Symbol,
         {663, 348.5}},
        {"open error at a mark: Backspace",
         text,
         "",
         M,
         true,
         1,
         55,
         {10},
         QRect(680, 41, 83, 48),
         kArrow,
         GlyphKind::Symbol,
         {663, 348.5}},
        {"full line, cell 56: Enter",
         one,
         "",
         M,
         false,
         56,
         55,
         {10},
         QRect(708, 90, 55, 97),
         kMark,
         GlyphKind::Symbol,
         {663, 348.5}},
        {"short line, Enter cell: Enter",
         one,
         "",
         T,
         false,
         21,
         20,
         {10},
         QRect(708, 90, 55, 97),
         kMark,
         GlyphKind::Symbol,
         {663, 348.5}},
        {"after the final Enter: nothing",
         one,
         "",
         T,
         false,
         22,
         20,
         {},
         std::nullopt,
         "",
         GlyphKind::Text,
         kAfterF},
        {"last character of a short line",
         one,
         "j",
         T,
         false,
         20,
         20,
         {7},
         QRect(414, 139, 48, 48),
         "j",
         GlyphKind::Text,
         {508.5, 309.5}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KeyboardModel model(c.form);
        // A first step on "f" gives the fingertip a place to keep.
        if (c.form == GuidanceForm::OneLine) {
            model.fingerLeuchten(1, 55, {"f", T});
            model.fingerLeuchten(c.position, c.zeilenlaenge, {c.caption, c.kind});
        } else {
            model.fingerLeuchten({"f", T}, false);
            model.fingerLeuchten({c.caption, c.kind}, c.fehlerOffen);
        }
        std::vector<int> shown;
        for (int f = 1; f <= 10; ++f) {
            if (model.fingerVisible(f))
                shown.push_back(f);
        }
        EXPECT_EQ(shown, c.fingers);
        EXPECT_EQ(model.frameVisible(), c.frame.has_value());
        if (c.frame) {
            EXPECT_EQ(model.frameRect(), *c.frame);
        }
        EXPECT_EQ(model.fingertip().caption, c.tip);
        EXPECT_EQ(model.fingertip().kind, c.tipKind);
        EXPECT_DOUBLE_EQ(model.fingertip().place.x(), c.tipPlace.x());
        EXPECT_DOUBLE_EQ(model.fingertip().place.y(), c.tipPlace.y());
    }
}

TEST(GuidanceTable, restingKeyboardShowsAllFingersAndTheDesignFrame)
{
    const KeyboardModel model(GuidanceForm::TextExercise);
    for (int f = 1; f <= 10; ++f)
        EXPECT_TRUE(model.fingerVisible(f)) << f;
    EXPECT_TRUE(model.frameVisible());
    EXPECT_EQ(model.frameRect(), QRect(91, 273, 46, 47));
    EXPECT_EQ(model.fingertip().place, QPointF(248, 322));
}

TEST(GuidanceTable, sameCellTwiceGivesTheSamePicture)
{
    KeyboardModel model(GuidanceForm::FlowingText);
    model.fingerLeuchten({"k", T}, false);
    const QRect frame = model.frameRect();
    const QPointF place = model.fingertip().place;
    model.fingerLeuchten({"k", T}, false);
    EXPECT_EQ(model.frameRect(), frame);
    EXPECT_EQ(model.fingertip().place, place);
    EXPECT_TRUE(model.fingerVisible(8));
}

TEST(GuidanceTable, everyRowCharacterFlashesTheKeyItGuidesTo)
{
    int characters = 0;
    for (const GuidanceRow &row : guidanceRows(GuidanceForm::OneLine)) {
        for (QChar c : row.characters) {
            EXPECT_EQ(flashKeyForCharacter(c), row.key) << QString(c).toStdString();
            EXPECT_TRUE(guidanceKnows(c));
            ++characters;
        }
    }
    EXPECT_EQ(guidanceRows(GuidanceForm::OneLine).size(), 49u);
    EXPECT_EQ(guidanceRows(GuidanceForm::TextExercise).size(), 50u);
    EXPECT_EQ(characters, 107);
}

TEST(GuidanceTable, charactersWithoutRowAreUnknown)
{
    for (QChar c : {QChar(u'"'), QChar(u'µ'), QChar(8), QChar(9), QChar(10), QChar(13), QChar(27),
                    QChar(u'●'), QChar(u'é')})
        EXPECT_FALSE(guidanceKnows(c)) << int(c.unicode());
}

} // namespace
} // namespace tpx
