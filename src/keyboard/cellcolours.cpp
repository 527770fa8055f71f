/*
 * Maps a cell's mark to its background colour, and times the current cell's blink from when the
 * cursor arrived.
 */
#include "keyboard/cellcolours.h"

namespace tpx {

QRgb markColour(CellMark mark)
{
    switch (mark) {
    case CellMark::Correct:
        return cellcolours::Correct;
    case CellMark::Wrong:
        return cellcolours::Wrong;
    case CellMark::Untyped:
        break;
    }
    return cellcolours::White;
}

bool CursorBlink::light(qint64 now) const
{
    // With a period of 500 and since_ 0, now 700 is in phase 1, so the cell is light.
    return ((now - since_) / periodMs_) % 2 != 0;
}

} // namespace tpx
