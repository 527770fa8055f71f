/*
 * Holds the geometry of the on-screen keyboard: one cap for each key 1..59, with its rectangle,
 * face colour and legends, and the ten finger shapes drawn below it. The cap table is built once
 * on first use. keyCap() indexes it by key number minus one, and keyRect and glowFrameRect derive
 * their rectangles from it. The finger functions read kFingers instead. The small helpers place a
 * legend on a cap, so each table row reads as key number, position, size, face and legends.
 */
#include "keyboard/keyboardlayout.h"

#include <QtGlobal>
#include <array>

namespace tpx {
namespace {

using F = KeyFace;
using P = LegendPlace;

// A text legend in the cap's Upper place.
KeyLegend up(const QString &t)
{
    return {t, P::Upper, LegendKind::Text};
}
KeyLegend low(const QString &t)
{
    return {t, P::Lower, LegendKind::Text};
}
// A text legend in the AltGr place, used for the third character a key gives.
KeyLegend alt(const QString &t)
{
    return {t, P::AltGr, LegendKind::Text};
}
KeyLegend mid(const QString &t)
{
    return {t, P::Centre, LegendKind::Text};
}
// One centred character drawn as a Symbol legend rather than as text.
KeyLegend sym(QChar c)
{
    return {QString(c), P::Centre, LegendKind::Symbol};
}

// homeKey starts false; buildCaps sets it afterwards for the home row.
KeyCap cap(int n, int x, int y, int w, int h, KeyFace face, QList<KeyLegend> legends)
{
    return KeyCap{n, QRect(x, y, w, h), face, std::move(legends), false};
}

// Character keys are 44 × 44 at a pitch of 49; the wide keys and the rows'
// starts come from the window design.
std::array<KeyCap, keys::Count> buildCaps()
{
    // The row tops lie 49 apart, the same as the key pitch: 92 - 43 = 49.
    constexpr int r1 = 43, r2 = 92, r3 = 141, r4 = 190, r5 = 239;
    const QChar tabSymbol(0x21B9), capsSymbol(0x21EA), shiftSymbol(0x21E7);
    // Entry n sits at index n-1, so keyCap() can index it directly. Key 2, for example, is at x 94
    // = 45 + 49. Enter (28) is 93 high and spans rows two and three: 92 + 93 = 185, the bottom of
    // row three (141 + 44).
    std::array<KeyCap, keys::Count> c = {{
        cap(1, 45, r1, 45, 44, F::BlueGrey, {up("°"), low("^")}),
        cap(2, 94, r1, 44, 44, F::BlueGrey, {up("!"), low("1")}),
        cap(3, 143, r1, 44, 44, F::BlueGrey, {up("\""), low("2"), alt("²")}),
        cap(4, 192, r1, 44, 44, F::Yellow, {up("§"), low("3"), alt("³")}),
        cap(5, 241, r1, 44, 44, F::Rose, {up("$"), low("4")}),
        cap(6, 290, r1, 44, 44, F::Green, {up("%"), low("5")}),
        cap(7, 339, r1, 44, 44, F::Green, {up("&"), low("6")}),
        cap(8, 388, r1, 44, 44, F::Green, {up("/"), low("7"), alt("{")}),
        cap(9, 437, r1, 44, 44, F::Green, {up("("), low("8"), alt("[")}),
        cap(10, 486, r1, 44, 44, F::Rose, {up(")"), low("9"), alt("]")}),
        cap(11, 535, r1, 44, 44, F::Yellow, {up("="), low("0"), alt("}")}),
        cap(12, 584, r1, 44, 44, F::BlueGrey, {up("?"), low("ß"), alt("\\")}),
        cap(13, 633, r1, 44, 44, F::BlueGrey, {up("`"), low("´")}),
        cap(14, 682, r1, 79, 44, F::BlueGrey, {sym(kBackspaceSymbol)}),
        cap(15, 45, r2, 58, 44, F::BlueGrey, {sym(tabSymbol)}),
        cap(16, 108, r2, 44, 44, F::BlueGrey, {mid("Q"), alt("@")}),
        cap(17, 157, r2, 44, 44, F::Yellow, {mid("W")}),
        cap(18, 206, r2, 44, 44, F::Rose, {mid("E"), alt("€")}),
        cap(19, 255, r2, 44, 44, F::Green, {mid("R")}),
        cap(20, 304, r2, 44, 44, F::Green, {mid("T")}),
        cap(21, 353, r2, 44, 44, F::Green, {mid("Z")}),
        cap(22, 402, r2, 44, 44, F::Green, {mid("U")}),
        cap(23, 451, r2, 44, 44, F::Rose, {mid("I")}),
        cap(24, 500, r2, 44, 44, F::Yellow, {mid("O")}),
        cap(25, 549, r2, 44, 44, F::BlueGrey, {mid("P")}),
        cap(26, 598, r2, 44, 44, F::BlueGrey, {mid("Ü")}),
        cap(27, 647, r2, 44, 44, F::BlueGrey, {up("*"), low("+"), alt("~")}),
        cap(28, 710, r2, 51, 93, F::BlueGrey, {sym(kMarkSymbol)}),
        cap(29, 45, r3, 72, 44, F::BlueGrey, {sym(capsSymbol)}),
        cap(30, 122, r3, 44, 44, F::BlueGrey, {mid("A")}),
        cap(31, 171, r3, 44, 44, F::Yellow, {mid("S")}),
        cap(32, 220, r3, 44, 44, F::Rose, {mid("D")}),
        cap(33, 269, r3, 44, 44, F::Green, {mid("F")}),
        cap(34, 318, r3, 44, 44, F::Green, {mid("G")}),
        cap(35, 367, r3, 44, 44, F::Green, {mid("H")}),
        cap(36, 416, r3, 44, 44, F::Green, {mid("J")}),
        cap(37, 465, r3, 44, 44, F::Rose, {mid("K")}),
        cap(38, 514, r3, 44, 44, F::Yellow, {mid("L")}),
        cap(39, 563, r3, 44, 44, F::BlueGrey, {mid("Ö")}),
        cap(40, 612, r3, 44, 44, F::BlueGrey, {mid("Ä")}),
        cap(41, 661, r3, 44, 44, F::BlueGrey, {up("'"), low("#")}),
        cap(42, 45, r4, 58, 44, F::BlueGrey, {sym(shiftSymbol)}),
        cap(43, 108, r4, 44, 44, F::BlueGrey, {up(">"), low("<"), alt("|")}),
        cap(44, 157, r4, 44, 44, F::BlueGrey, {mid("Y")}),
        cap(45, 206, r4, 44, 44, F::Yellow, {mid("X")}),
        cap(46, 255, r4, 44, 44, F::Rose, {mid("C")}),
        cap(47, 304, r4, 44, 44, F::Green, {mid("V")}),
        cap(48, 353, r4, 44, 44, F::Green, {mid("B")}),
        cap(49, 402, r4, 44, 44, F::Green, {mid("N")}),
        cap(50, 451, r4, 44, 44, F::Green, {mid("M")}),
        cap(51, 500, r4, 44, 44, F::Rose, {up(";"), low(",")}),
        cap(52, 549, r4, 44, 44, F::Yellow, {up(":"), low(".")}),
        cap(53, 598, r4, 44, 44, F::BlueGrey, {up("_"), low("-")}),
        cap(54, 647, r4, 114, 44, F::BlueGrey, {sym(shiftSymbol)}),
        cap(55, 45, r5, 79, 44, F::BlueGrey, {mid("STRG")}),
        cap(56, 199, r5, 79, 44, F::Yellow, {mid("Alt")}),
        cap(57, 283, r5, 226, 44, F::Grey, {mid("Leertaste")}),
        cap(58, 514, r5, 72, 44, F::Grey, {mid("Alt Gr")}),
        cap(59, 682, r5, 79, 44, F::BlueGrey, {mid("STRG")}),
    }};
    // Keys 30-33 and 36-39 are A S D F and J K L Ö, where the eight fingers rest.
    for (int home : {30, 31, 32, 33, 36, 37, 38, 39})
        c[home - 1].homeKey = true;
    return c;
}

const std::array<KeyCap, keys::Count> &caps()
{
    // A function-local static builds the table on the first call and keeps it for the program's
    // life, so the references that keyCap returns stay valid.
    static const std::array<KeyCap, keys::Count> table = buildCaps();
    return table;
}

struct FingerPlace {
    QRect rect;
    KeyFace face;
};

// Indexed by finger minus one: fingers 1-4 are the left hand, 5 is the small 24×24 marker inside
// the thumb's rectangle, 6 is the thumb and 7-10 the right hand. Each face matches the keys that
// finger types; finger 2 and key 31 (S), for example, are both Yellow.
constexpr std::array<FingerPlace, fingers::Count> kFingers = {{
    {QRect(99, 335, 44, 75), F::BlueGrey},
    {QRect(146, 297, 48, 113), F::Yellow},
    {QRect(199, 289, 48, 121), F::Rose},
    {QRect(250, 298, 52, 112), F::Green},
    {QRect(448, 365, 24, 24), F::Grey},
    {QRect(432, 354, 57, 56), F::Grey},
    {QRect(507, 296, 47, 114), F::Green},
    {QRect(560, 288, 48, 122), F::Rose},
    {QRect(612, 297, 48, 113), F::Yellow},
    {QRect(663, 335, 44, 75), F::BlueGrey},
}};

} // namespace

// Grey leaves the switch and gets the light grey below.
QColor faceColour(KeyFace face)
{
    switch (face) {
    case KeyFace::BlueGrey:
        return QColor(144, 168, 200);
    case KeyFace::Yellow:
        return QColor(208, 216, 152);
    case KeyFace::Rose:
        return QColor(208, 168, 168);
    case KeyFace::Green:
        return QColor(176, 208, 160);
    case KeyFace::Grey:
        break;
    }
    return QColor(192, 192, 192);
}

const KeyCap &keyCap(int key)
{
    // Precondition: key is in 1..keys::Count, checked only by the assert.
    Q_ASSERT(key >= 1 && key <= keys::Count);
    return caps()[static_cast<std::size_t>(key - 1)];
}

QRect keyRect(int key)
{
    return keyCap(key).rect;
}

QRect glowFrameRect(int key)
{
    // Two pixels larger on every side: the 44×44 cap at (94,43) gives a 48×48 frame at (92,41).
    return keyRect(key).adjusted(-2, -2, 2, 2);
}

QRect fingerRect(int finger, GuidanceForm form)
{
    Q_ASSERT(finger >= 1 && finger <= fingers::Count);
    QRect r = kFingers[static_cast<std::size_t>(finger - 1)].rect;
    // Only the thumb in the flowing-text window sits one pixel further right, moving its left edge
    // from 432 to 433.
    if (finger == fingers::Thumb && form == GuidanceForm::FlowingText)
        r.moveLeft(r.left() + 1);
    return r;
}

KeyFace fingerFace(int finger)
{
    Q_ASSERT(finger >= 1 && finger <= fingers::Count);
    return kFingers[static_cast<std::size_t>(finger - 1)].face;
}

QPointF fingertipPlace(int finger, GuidanceForm form)
{
    const QRect f = fingerRect(finger, form);
    // Centres the fingertip across the finger and puts it a quarter of the fingertip's height
    // below the finger's top. For finger 1, x is 99 + 22 - kFingertipWidth / 2.
    return QPointF(f.left() + f.width() / 2.0 - kFingertipWidth / 2.0,
                   f.top() + kFingertipHeight * 0.25);
}

} // namespace tpx
