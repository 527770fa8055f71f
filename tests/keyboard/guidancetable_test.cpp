/*
 * Table-driven tests for the KeyboardModel guidance picture in its three forms. For each cell they
 * check which fingers light up, where the key frame sits and what the fingertip shows and where.
 * Each case first guides on "f", then on the case's cell, so cases without a key can check that
 * the fingertip keeps its place. Further tests check the resting keyboard, a repeated cell and the
 * row table itself.
 */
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
// This caption is what the fingertip shows on a paragraph mark, and kArrow is what it shows when
// an open error asks for Backspace.
const QString kMark(kMarkSymbol);
const QString kArrow(kBackspaceSymbol);

// Where the fingertip stands after a first guidance on "f" (over finger 4):
// a character outside the table leaves it there.
const QPointF kAfterF(254, 311.5);

// The defaults describe a text cell without an open error at the start of a full line, so each
// case only states what differs.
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
    // Shift and Alt Gr never light up; only the finger of the main key does. Space lights both
    // thumbs under one wide frame. A character without a row hides fingers and frame, and the
    // fingertip shows it but stays where "f" left it. In the one-line form, the cell after the
    // line's last character is the Enter cell even as a text cell, and anything past it shows
    // nothing.
    const std::vector<Case> cases = {
        {.name = "A: little finger, key 30",
         .form = one,
         .caption = "A",
         .fingers = {1},
         .frame = QRect(120, 139, 48, 48),
         .tip = "A",
         .tipPlace = {99, 348.5}},
        {.name = "a in the text exercise",
         .form = text,
         .caption = "a",
         .fingers = {1},
         .frame = QRect(120, 139, 48, 48),
         .tip = "a",
         .tipPlace = {99, 348.5}},
        {.name = "e: middle finger, key 18",
         .form = flow,
         .caption = "e",
         .fingers = {3},
         .frame = QRect(204, 90, 48, 48),
         .tip = "e",
         .tipPlace = {201, 302.5}},
        {.name = "E shows no Shift",
         .form = flow,
         .caption = "E",
         .fingers = {3},
         .frame = QRect(204, 90, 48, 48),
         .tip = "E",
         .tipPlace = {201, 302.5}},
        {.name = "euro shows no Alt Gr",
         .form = one,
         .caption = "€",
         .fingers = {3},
         .frame = QRect(204, 90, 48, 48),
         .tip = "€",
         .tipPlace = {201, 302.5}},
        {.name = "at sign on Q",
         .form = text,
         .caption = "@",
         .fingers = {1},
         .frame = QRect(106, 90, 48, 48),
         .tip = "@",
         .tipPlace = {99, 348.5}},
        {.name = "minus",
         .form = one,
         .caption = "-",
         .fingers = {10},
         .frame = QRect(596, 188, 48, 48),
         .tip = "-",
         .tipPlace = {663, 348.5}},
        {.name = "underscore",
         .form = text,
         .caption = "_",
         .fingers = {10},
         .frame = QRect(596, 188, 48, 48),
         .tip = "_",
         .tipPlace = {663, 348.5}},
        {.name = "2 with the little finger",
         .form = text,
         .caption = "2",
         .fingers = {1},
         .frame = QRect(141, 41, 48, 48),
         .tip = "2",
         .tipPlace = {99, 348.5}},
        {.name = "7 with the right index finger",
         .form = flow,
         .caption = "7",
         .fingers = {7},
         .frame = QRect(386, 41, 48, 48),
         .tip = "7",
         .tipPlace = {508.5, 309.5}},
        {.name = "space: marker and thumb",
         .form = one,
         .caption = " ",
         .fingers = {5, 6},
         .frame = QRect(281, 237, 230, 48),
         .tip = " ",
         .tipPlace = {438, 378.5}},
        {.name = "closing blank of a text",
         .form = text,
         .caption = " ",
         .fingers = {5, 6},
         .frame = QRect(281, 237, 230, 48),
         .tip = " ",
         .tipPlace = {438, 378.5}},
        {.name = "double quote: nothing, tip stays",
         .form = flow,
         .caption = "\"",
         .fingers = {},
         .frame = std::nullopt,
         .tip = "\"",
         .tipPlace = kAfterF},
        {.name = "micro sign: nothing",
         .form = text,
         .caption = "µ",
         .fingers = {},
         .frame = std::nullopt,
         .tip = "µ",
         .tipPlace = kAfterF},
        {.name = "line feed cell: nothing",
         .form = text,
         .caption = "",
         .fingers = {},
         .frame = std::nullopt,
         .tip = "",
         .tipPlace = kAfterF},
        {.name = "paragraph mark: Enter",
         .form = text,
         .caption = "",
         .kind = M,
         .fingers = {10},
         .frame = QRect(708, 90, 55, 97),
         .tip = kMark,
         .tipKind = GlyphKind::Symbol,
         .tipPlace = {663, 348.5}},
        {.name = "l of the text font: L key",
         .form = text,
         .caption = "l",
         .fingers = {9},
         .frame = QRect(512, 139, 48, 48),
         .tip = "l",
         .tipPlace = {614, 310.5}},
        {.name = "L in the level window",
         .form = flow,
         .caption = "L",
         .fingers = {9},
         .frame = QRect(512, 139, 48, 48),
         .tip = "L",
         .tipPlace = {614, 310.5}},
        {.name = "level window has no paragraph row",
         .form = flow,
         .caption = "",
         .kind = M,
         .fingers = {},
         .frame = std::nullopt,
         .tip = kMark,
         .tipKind = GlyphKind::Symbol,
         .tipPlace = kAfterF},
        {.name = "open error: Backspace",
         .form = flow,
         .caption = "k",
         .fehlerOffen = true,
         .fingers = {10},
         .frame = QRect(680, 41, 83, 48),
         .tip = kArrow,
         .tipKind = GlyphKind::Symbol,
         .tipPlace = {663, 348.5}},
        {.name = "open error at a mark: Backspace",
         .form = text,
         .caption = "",
         .kind = M,
         .fehlerOffen = true,
         .fingers = {10},
         .frame = QRect(680, 41, 83, 48),
         .tip = kArrow,
         .tipKind = GlyphKind::Symbol,
         .tipPlace = {663, 348.5}},
        {.name = "full line, cell 56: Enter",
         .form = one,
         .caption = "",
         .kind = M,
         .position = 56,
         .fingers = {10},
         .frame = QRect(708, 90, 55, 97),
         .tip = kMark,
         .tipKind = GlyphKind::Symbol,
         .tipPlace = {663, 348.5}},
        {.name = "short line, Enter cell: Enter",
         .form = one,
         .caption = "",
         .position = 21,
         .zeilenlaenge = 20,
         .fingers = {10},
         .frame = QRect(708, 90, 55, 97),
         .tip = kMark,
         .tipKind = GlyphKind::Symbol,
         .tipPlace = {663, 348.5}},
        {.name = "after the final Enter: nothing",
         .form = one,
         .caption = "",
         .position = 22,
         .zeilenlaenge = 20,
         .fingers = {},
         .frame = std::nullopt,
         .tip = "",
         .tipPlace = kAfterF},
        {.name = "last character of a short line",
         .form = one,
         .caption = "j",
         .position = 20,
         .zeilenlaenge = 20,
         .fingers = {7},
         .frame = QRect(414, 139, 48, 48),
         .tip = "j",
         .tipPlace = {508.5, 309.5}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh model for each case, so no fingertip place carries over from the case before.
        KeyboardModel model(c.form);
        // A first step on "f" gives the fingertip a place to keep.
        if (c.form == GuidanceForm::OneLine) {
            // The one-line form takes the position and the line length; the other forms take the
            // open-error flag instead.
            model.fingerLeuchten(1, 55, {"f", T});
            model.fingerLeuchten(c.position, c.zeilenlaenge, {c.caption, c.kind});
        } else {
            model.fingerLeuchten({"f", T}, false);
            model.fingerLeuchten({c.caption, c.kind}, c.fehlerOffen);
        }
        std::vector<int> shown;
        // Visible fingers are gathered in order 1 to 10, so they compare directly with the case's
        // list.
        for (int f = 1; f <= 10; ++f) {
            if (model.fingerVisible(f))
                shown.push_back(f);
        }
        EXPECT_EQ(shown, c.fingers);
        EXPECT_EQ(model.frameVisible(), c.frame.has_value());
        // The frame's rectangle is only compared when the case expects a frame.
        if (c.frame) {
            EXPECT_EQ(model.frameRect(), *c.frame);
        }
        EXPECT_EQ(model.fingertip().caption, c.tip);
        EXPECT_EQ(model.fingertip().kind, c.tipKind);
        // The places include half pixels such as 348.5, so each coordinate is compared as a
        // double.
        EXPECT_DOUBLE_EQ(model.fingertip().place.x(), c.tipPlace.x());
        EXPECT_DOUBLE_EQ(model.fingertip().place.y(), c.tipPlace.y());
    }
}

TEST(GuidanceTable, restingKeyboardShowsAllFingersAndTheDesignFrame)
{
    // Before any guidance all ten fingers show, and the frame and fingertip stand at their resting
    // places.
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
    // A second guidance on the same cell must not move the frame or the fingertip.
    model.fingerLeuchten({"k", T}, false);
    EXPECT_EQ(model.frameRect(), frame);
    EXPECT_EQ(model.fingertip().place, place);
    EXPECT_TRUE(model.fingerVisible(8));
}

TEST(GuidanceTable, everyRowCharacterFlashesTheKeyItGuidesTo)
{
    int characters = 0;
    // Every character in a one-line row must flash the key its row guides to, and must be known to
    // the guidance.
    for (const GuidanceRow &row : guidanceRows(GuidanceForm::OneLine)) {
        for (QChar c : row.characters) {
            EXPECT_EQ(flashKeyForCharacter(c), row.key) << QString(c).toStdString();
            EXPECT_TRUE(guidanceKnows(c));
            ++characters;
        }
    }
    // The text-exercise form has one row more than the one-line form. The one-line rows hold 107
    // characters in all.
    EXPECT_EQ(guidanceRows(GuidanceForm::OneLine).size(), 49u);
    EXPECT_EQ(guidanceRows(GuidanceForm::TextExercise).size(), 50u);
    EXPECT_EQ(characters, 107);
}

TEST(GuidanceTable, charactersWithoutRowAreUnknown)
{
    // Neither these control codes nor characters without a row, such as the double quote, micro
    // sign, ● or é, are known.
    for (QChar c : {QChar(u'"'), QChar(u'µ'), QChar(8), QChar(9), QChar(10), QChar(13), QChar(27),
                    QChar(u'●'), QChar(u'é')})
        EXPECT_FALSE(guidanceKnows(c)) << int(c.unicode());
}

} // namespace
} // namespace tpx
