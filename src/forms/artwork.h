/*
 * Names the program's pictures as Qt resource paths. The leading ":/" makes QPixmap and the other
 * Qt image readers take them from the resources compiled into the program, not from a file on
 * disk, so every path here needs a matching resource entry.
 */
#pragma once

#include <QString>

// The program's own pictures, compiled in from art/ (drawn by tools/artwork).
namespace tpx::art {

inline const QString titelseite = QStringLiteral(":/art/titelseite.png");
// The background of the exercise frame whenever a window is built with an empty background path.
inline const QString uebungHintergrund = QStringLiteral(":/art/uebung.png");
inline const QString logo = QStringLiteral(":/art/logo.png");
inline const QString symbol = QStringLiteral(":/art/symbol.png");
// The conveyor-belt game's hall, 800 x 600.
inline const QString fliessbandHintergrund = QStringLiteral(":/art/fliessband.png");

// Picture buttons, 60 x 60.
inline const QString knopfKurs = QStringLiteral(":/art/knopf_kurs.png");
inline const QString knopfText = QStringLiteral(":/art/knopf_text.png");
inline const QString knopfWolken = QStringLiteral(":/art/knopf_wolken.png");
inline const QString knopfSteine = QStringLiteral(":/art/knopf_steine.png");
inline const QString knopfFliessband = QStringLiteral(":/art/knopf_fliessband.png");
inline const QString knopfGesperrt = QStringLiteral(":/art/knopf_gesperrt.png");
inline const QString knopfKonto = QStringLiteral(":/art/knopf_konto.png");
// The exercise frame's third button when that button leads back to the course.
inline const QString knopfZurueck = QStringLiteral(":/art/knopf_zurueck.png");
inline const QString knopfEnde = QStringLiteral(":/art/knopf_ende.png");
inline const QString knopfHilfe = QStringLiteral(":/art/knopf_hilfe.png");
// Used for both kinds of restart button: the one that acts on a click and the one that acts on a
// press.
inline const QString knopfNeustart = QStringLiteral(":/art/knopf_neustart.png");
inline const QString knopfLehrkraft = QStringLiteral(":/art/knopf_lehrkraft.png");
inline const QString knopfInfo = QStringLiteral(":/art/knopf_info.png");

} // namespace tpx::art
