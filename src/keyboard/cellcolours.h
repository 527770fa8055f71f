#pragma once

#include "keyboard/correctedtyping.h"

#include <QColor>
#include <QtGlobal>

namespace tpx {

// The backgrounds of the cells of a typing strip.
namespace cellcolours {
inline constexpr QRgb White = qRgb(255, 255, 255);        // not typed yet, or taken back
inline constexpr QRgb Current = qRgb(128, 128, 128);      // the current cell
inline constexpr QRgb CurrentBlink = qRgb(192, 192, 192); // the current cell, light phase
inline constexpr QRgb Correct = qRgb(192, 255, 192);
inline constexpr QRgb Wrong = qRgb(255, 192, 192);
} // namespace cellcolours

// The background of a cell that is not the current one.
QRgb markColour(CellMark mark);

// The blink of the current cell: dark grey when the cursor arrives there,
// then light and dark grey in turn, one period each, over whatever colour
// the cell had.
class CursorBlink final {
  public:
    explicit CursorBlink(qint64 periodMs) : periodMs_(periodMs) {}

    // The cursor arrived at a cell: its blink starts dark.
    void restart(qint64 now) { since_ = now; }
    bool light(qint64 now) const;
    QRgb colour(qint64 now) const { return light(now) ? cellcolours::CurrentBlink : cellcolours::Current; }

  private:
    qint64 periodMs_;
    qint64 since_ = 0;
};

} // namespace tpx
