#include "keyboard/guidancetable.h"

#include "platform/keyinput.h"

#include <array>

namespace tpx {
namespace {

// The rows share their characters with the key flash: every character that
// has a row flashes the row's key.
constexpr GuidanceRow row(int key, int finger, QStringView chars, int second = 0)
{
    return GuidanceRow{key, finger, second, chars, false};
}

// The text exercise tests its paragraph row between the keys 27 and 30; the
// order matters only for reading, as a cell matches one row at most.
constexpr int kParagraphRowIndex = 25;

const std::array<GuidanceRow, 50> kTextExerciseRows = {{
    row(1, 1, u"^°"),    row(2, 1, u"!1"),
    row(3, 1, u"²2"),    row(4, 2, u"³§3"),
    row(5, 3, u"$4"),    row(6, 4, u"%5"),
    row(7, 4, u"&6"),    row(8, 7, u"{/7"),
    row(9, 7, u"[(8"),   row(10, 8, u"])9"),
    row(11, 9, u"}=0"),  row(12, 10, u"\\?ß"),
    row(13, 10, u"`´"),  row(16, 1, u"@Qq"),
    row(17, 2, u"Ww"),   row(18, 3, u"€Ee"),
    row(19, 4, u"Rr"),   row(20, 4, u"Tt"),
    row(21, 7, u"Zz"),   row(22, 7, u"Uu"),
    row(23, 8, u"Ii"),   row(24, 9, u"Oo"),
    row(25, 10, u"Pp"),  row(26, 10, u"Üü"),
    row(27, 10, u"~*+"), GuidanceRow{keys::Enter, fingers::RightLittle, 0, u"", true},
    row(30, 1, u"Aa"),   row(31, 2, u"Ss"),
    row(32, 3, u"Dd"),   row(33, 4, u"Ff"),
    row(34, 4, u"Gg"),   row(35, 7, u"Hh"),
    row(36, 7, u"Jj"),   row(37, 8, u"Kk"),
    row(38, 9, u"Ll"),   row(39, 10, u"Öö"),
    row(40, 10, u"Ää"),  row(41, 10, u"'#"),
    row(43, 1, u"|><"),  row(44, 1, u"Yy"),
    row(45, 2, u"Xx"),   row(46, 3, u"Cc"),
    row(47, 4, u"Vv"),   row(48, 4, u"Bb"),
    row(49, 7, u"Nn"),   row(50, 7, u"Mm"),
    row(51, 8, u";,"),   row(52, 9, u":."),
    row(53, 10, u"_-"),  row(keys::Space, fingers::ThumbMarker, u" ", fingers::Thumb),
}};

// The level windows' table is the text exercise's without the paragraph row.
const std::array<GuidanceRow, 49> kLevelRows = [] {
    std::array<GuidanceRow, 49> rows{};
    std::size_t n = 0;
    for (std::size_t i = 0; i < kTextExerciseRows.size(); ++i) {
        if (i != kParagraphRowIndex)
            rows[n++] = kTextExerciseRows[i];
    }
    return rows;
}();

bool matches(const GuidanceRow &r, QStringView caption, CellKind kind)
{
    if (r.paragraphMark)
        return kind == CellKind::Mark;
    // A whole-caption comparison: an empty cell (a line feed) or a mark matches no row.
    return kind == CellKind::Text && caption.size() == 1 && r.characters.contains(caption.front());
}

} // namespace

std::span<const GuidanceRow> guidanceRows(GuidanceForm form)
{
    if (form == GuidanceForm::TextExercise)
        return kTextExerciseRows;
    return kLevelRows;
}

std::optional<GuidanceRow> guidanceRowFor(GuidanceForm form, QStringView caption, CellKind kind)
{
    for (const GuidanceRow &r : guidanceRows(form)) {
        if (matches(r, caption, kind))
            return r;
    }
    return std::nullopt;
}

bool guidanceKnows(QChar c)
{
    return guidanceRowFor(GuidanceForm::FlowingText, QStringView(&c, 1), CellKind::Text)
        .has_value();
}

std::optional<int> flashKeyForCharacter(QChar c)
{
    if (c == QChar(8))
        return keys::Backspace;
    if (c == QChar(13))
        return keys::Enter;
    if (const auto r =
            guidanceRowFor(GuidanceForm::FlowingText, QStringView(&c, 1), CellKind::Text))
        return r->key;
    return std::nullopt;
}

std::optional<FlashKeys> flashKeysForKeyCode(int virtualKey)
{
    switch (virtualKey) {
    case vk::Tab:
        return FlashKeys{keys::Tab, 0};
    case vk::CapsLock:
        return FlashKeys{keys::CapsLock, 0};
    case vk::Shift:
        return FlashKeys{keys::ShiftLeft, keys::ShiftRight};
    case vk::Control:
        return FlashKeys{keys::CtrlLeft, keys::CtrlRight};
    case vk::Alt:
        return FlashKeys{keys::Alt, 0};
    default:
        return std::nullopt;
    }
}

} // namespace tpx
