#pragma once

#include <QString>

namespace tpx {

// The help text of an exercise, chosen by its exact title (case and blanks
// count); "" when the title is none of the five exercises.
QString hilfetextFuer(const QString &uebungsTitel);

// What the help window shows for a title: the text, or the fallback text.
QString hilfetextAnzeige(const QString &uebungsTitel);

// The title line of the help window: the title with one blank on each side.
QString hilfeTitelzeile(const QString &uebungsTitel);

inline const QString hilfetextFehlt =
    QStringLiteral("Der Hilfetext für diese Übung ist nicht verfügbar.");

} // namespace tpx
