/*
 * Supplies the bar's two captions and its blink. Each tick sets the background from the caption
 * and swaps the text between black and that background.
 */
#include "settings/groupbar.h"

namespace tpx {

QString GroupBar::keineGruppeText()
{
    return QStringLiteral(" keine Gruppe ausgewählt... ");
}

QString GroupBar::gruppeText(const QString &aktuelleGruppe)
{
    return QLatin1Char(' ') + aktuelleGruppe + QLatin1Char(' ');
}

void GroupBar::tick()
{
    const QColor black(0, 0, 0);
    background_ = keineGruppe() ? QColor(255, 0, 0) : QColor(255, 255, 255);
    text_ = text_ == black ? background_ : black;
}

} // namespace tpx
