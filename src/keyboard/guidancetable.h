#pragma once

#include <QChar>
#include <QString>
#include <QStringView>
#include <optional>
#include <span>

// The one table of characters, keys and fingers behind the finger guidance and
// the key flash of the on-screen keyboard. Keys are numbered 1..59 by the rows
// of a German PC keyboard (1-14, 15-28, 29-41, 42-54, 55-59); fingers 1..10
// run from the left little finger to the right little finger, 5 being the
// marker on the thumb and 6 the thumb.
namespace tpx {

// The three typing windows each carry the keyboard; their guidance differs in
// a few rows only.
enum class GuidanceForm {
    OneLine,      // one-line level window (Tastatur1)
    FlowingText,  // flowing-text level window (Tastatur2)
    TextExercise, // text exercise (Textübung0)
};

// What a character cell shows: a character of the text font, or the filled
// mark that ends a paragraph (text display) or a full practice line.
enum class CellKind {
    Text,
    Mark,
};

namespace keys {
inline constexpr int Backspace = 14;
inline constexpr int Tab = 15;
inline constexpr int Enter = 28;
inline constexpr int CapsLock = 29;
inline constexpr int ShiftLeft = 42;
inline constexpr int ShiftRight = 54;
inline constexpr int CtrlLeft = 55;
inline constexpr int Alt = 56;
inline constexpr int Space = 57;
inline constexpr int AltGr = 58;
inline constexpr int CtrlRight = 59;
inline constexpr int Count = 59;
} // namespace keys

namespace fingers {
inline constexpr int LeftLittle = 1;
inline constexpr int ThumbMarker = 5;
inline constexpr int Thumb = 6;
inline constexpr int RightLittle = 10;
inline constexpr int Count = 10;
} // namespace fingers

struct GuidanceRow {
    int key = 0;
    int finger = 0;
    int secondFinger = 0; // the space bar shows the thumb marker and the thumb
    QStringView characters;
    bool paragraphMark = false; // matches a mark cell instead of characters
};

// The rows of a form in the order they are tested.
std::span<const GuidanceRow> guidanceRows(GuidanceForm form);

// The row that guides the cell, if any. Characters are told apart exactly
// (upper and lower case differ); a mark cell matches only the paragraph row
// of the text exercise, never the L key.
std::optional<GuidanceRow> guidanceRowFor(GuidanceForm form, QStringView caption, CellKind kind);

// True when the level windows guide the character: the lesson texts may only
// use such characters.
bool guidanceKnows(QChar c);

// The key that a typed character flashes: the key of its guidance row, and
// Backspace (8), Enter (13) and the space (32) by their codes. The table is
// the same in all three windows.
std::optional<int> flashKeyForCharacter(QChar c);

// The keys that a key-down flashes by its virtual-key code (Tab, Caps Lock,
// Shift and Ctrl pairs, Alt); second is 0 for a single key.
struct FlashKeys {
    int first = 0;
    int second = 0;
};
std::optional<FlashKeys> flashKeysForKeyCode(int virtualKey);

} // namespace tpx
