#pragma once

#include <QString>

// The program's sounds, named once: files in the program folder's "wav/".
namespace tpx::sounds {

inline const QString Knopf = QStringLiteral("knopf.wav");
inline const QString Falsch = QStringLiteral("falsch.wav");
inline const QString Ding = QStringLiteral("typewriterding.wav");
inline const QString FliessbandFalsch = QStringLiteral("Fließbandfalsch.wav");
inline const QString Schieben = QStringLiteral("kv_Schieben.wav");
inline const QString Zahlenklotz = QStringLiteral("kv_Zahlenklotz2.wav");

} // namespace tpx::sounds
