/*
 * Builds the German message for a file refused for its size.
 */
#include "records/filelimits.h"

#include <QLocale>

namespace tpx {

QString dateiZuGrossText(const QString &path, qint64 limit)
{
    // Powers of 1024, no decimals: kTextFileLimit reads as 1 MB.
    const QString groesse =
        QLocale(QLocale::German).formattedDataSize(limit, 0, QLocale::DataSizeTraditionalFormat);
    return QStringLiteral("Die Datei '%1' ist größer als %2 und wird deshalb nicht gelesen. So "
                          "groß ist keine Datei, die Tippomatix anlegt.")
        .arg(path, groesse);
}

} // namespace tpx
