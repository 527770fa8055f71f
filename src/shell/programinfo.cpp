/*
 * Gives the build's version and its release date, the date read as ISO and written out with German
 * month names.
 */
#include "shell/programinfo.h"

#include "version.h"

#include <QLocale>

namespace tpx {

QString versionsnummer()
{
    return QString::fromLatin1(version::number);
}

QString releaseDatum()
{
    return datumDeutsch(QDate::fromString(QString::fromLatin1(version::releaseDate), Qt::ISODate));
}

QString datumDeutsch(const QDate &datum)
{
    // An unreadable release date yields an empty text.
    if (!datum.isValid())
        return {};
    return QLocale(QLocale::German).toString(datum, QStringLiteral("d. MMMM yyyy"));
}

} // namespace tpx
