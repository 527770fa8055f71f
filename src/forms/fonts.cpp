/*
 * Builds the windows' fonts with pixel sizes, so the pixel layouts keep their proportions whatever
 * the screen's dots per inch, and maps two font names onto fonts of matching metrics.
 */
#include "forms/fonts.h"

#include <QStringList>
#include <QtMath>

namespace tpx {

QFont pixelFont(const QString &family, double points, bool bold)
{
    QFont font(family);
    // 14.25 points times 96 / 72 gives 19 pixels.
    font.setPixelSize(qRound(points * 96.0 / 72.0));
    font.setBold(bold);
    return font;
}

QFont characterCellFont()
{
    installFontSubstitutions();
    QFont font = courierNew(14.25, true);
    font.setStyleHint(QFont::TypeWriter);
    return font;
}

QFont characterMarkFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(14);
    return font;
}

void installFontSubstitutions()
{
    QFont::insertSubstitutions(
        QStringLiteral("Courier New"),
        QStringList{QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")});
    QFont::insertSubstitutions(
        QStringLiteral("Arial"),
        QStringList{QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
}

} // namespace tpx
