#pragma once

#include <QString>

namespace tpx {

class WindowRegistry;

// The windows of the settings mode by their names.
namespace einst {
inline const QString Rahmen = QStringLiteral("einst0");
inline const QString Klassen = QStringLiteral("einstKlassen");
inline const QString Haupt = QStringLiteral("einstHaupt");
inline const QString Tastatur = QStringLiteral("einstTastatur");
inline const QString Texte = QStringLiteral("einstTexte");
inline const QString Allgemein = QStringLiteral("einstAllgemein");
inline const QString Code = QStringLiteral("einstCode");
} // namespace einst

// Registers the settings frame and its child windows.
void registerSettingsWindows(WindowRegistry &registry);

} // namespace tpx
