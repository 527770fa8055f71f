#pragma once

#include <QDate>
#include <QString>

namespace tpx {

// What the information panel tells about the program.

// The web address of the program's maker, shown and opened by the panel.
inline const QString herstellerAdresse = QStringLiteral("https://www.tippomatix.de/");

// The version of this build, as the project declares it ("1.0.0").
QString versionsnummer();

// The release date of this version, written out in German
// ("14. Dezember 2026"); "" when the build holds no valid date.
QString releaseDatum();

// A date written as the panel shows it: day, month name, year.
QString datumDeutsch(const QDate &datum);

} // namespace tpx
