#pragma once

#include "keyboard/guidancetable.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QString>

// Where the on-screen keyboard stands in the 800 × 600 typing windows, in the
// windows' own pixel coordinates: the 59 keys with their legends and face
// colours, the ten fingers and the places of the glow frame and fingertip.
namespace tpx {

// The face colour tells the finger zone; the fingers share the colours.
enum class KeyFace {
    BlueGrey, // little fingers and the modifier keys
    Yellow,   // ring fingers, and Alt
    Rose,     // middle fingers
    Green,    // index fingers
    Grey,     // space bar and Alt Gr, the thumbs
};

QColor faceColour(KeyFace face);

// Where a legend sits on its key cap, as on a German PC keyboard.
enum class LegendPlace {
    Centre, // a letter, or the one word of a bottom-row key
    Upper,  // the shifted character
    Lower,  // the unshifted character
    AltGr,  // the small third character, lower right
};

// A symbol legend (arrow, filled circle) is drawn in the symbol font.
enum class LegendKind {
    Text,
    Symbol,
};

struct KeyLegend {
    QString text;
    LegendPlace place = LegendPlace::Centre;
    LegendKind kind = LegendKind::Text;
};

struct KeyCap {
    int number = 0;
    QRect rect;
    KeyFace face = KeyFace::BlueGrey;
    QList<KeyLegend> legends;
    bool homeKey = false; // carries the darker dot
};

// Key 1..59; any other number is a programming error.
const KeyCap &keyCap(int key);
QRect keyRect(int key);

// The frame stands 2 pixels out from its key on every side.
QRect glowFrameRect(int key);

// The finger pictures; the thumb of the flowing-text window stands one pixel
// further right.
QRect fingerRect(int finger, GuidanceForm form);
KeyFace fingerFace(int finger);

// The fingertip label: centred over its finger, a quarter of its own height
// below the finger's top edge.
inline constexpr double kFingertipWidth = 44.0;
inline constexpr double kFingertipHeight = 54.0;
QPointF fingertipPlace(int finger, GuidanceForm form);

// Before the first guidance the keyboard shows its resting picture: all
// fingers, the frame and the fingertip at these places.
inline constexpr QRect kRestingFrameRect{91, 273, 46, 47};
inline constexpr QPointF kRestingFingertipPlace{248.0, 322.0};

// The rectangle of the window that keyboard, fingers, frame and fingertip
// cover; a widget showing the keyboard stands there.
inline constexpr QRect kKeyboardArea{40, 36, 728, 378};

// The lesson pictures show the keys and fingers from the top left corner of
// key 1 on, at this size.
inline constexpr QRect kLessonPictureArea{45, 43, 718, 368};

// The symbols of the marks: the filled circle of the
// paragraph and end marks and the left arrow of Backspace.
inline constexpr QChar kMarkSymbol{0x25CF};
inline constexpr QChar kBackspaceSymbol{0x2190};

} // namespace tpx
