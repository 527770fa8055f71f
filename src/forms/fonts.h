#pragma once

#include <QFont>
#include <QString>

namespace tpx {

// The windows are laid out in pixels, so their fonts are too: a size in points
// is turned into pixels at 96 dots per inch, the screens the layouts were made
// for.
QFont pixelFont(const QString &family, double points, bool bold = false);

inline QFont courierNew(double points, bool bold = false)
{
    return pixelFont(QStringLiteral("Courier New"), points, bold);
}
inline QFont arial(double points, bool bold = false)
{
    return pixelFont(QStringLiteral("Arial"), points, bold);
}

// The character cells of the typing windows: Courier New 14.25 pt bold, whose
// characters fill the 11 x 22 cells (Liberation Mono has its metrics).
QFont characterCellFont();
// The paragraph and end mark (●) in such a cell, in a font that has it.
QFont characterMarkFont();

// Maps "Courier New" and "Arial" onto the Liberation fonts of the same metrics.
void installFontSubstitutions();

} // namespace tpx
