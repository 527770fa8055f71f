/*
 * Reads the teacher code for display and checks and stores a new one under the program's settings
 * key. angezeigterCode() leaves the choice of what to show to gewaehrterCode(), while
 * codeUebernehmen() checks the input before anything is written.
 */
#include "settings/teachercodesetting.h"

#include "platform/registry.h"
#include "records/teachercode.h"

#include <algorithm>

namespace tpx {

QString angezeigterCode()
{
    return gewaehrterCode(codeLesen().value_or(QString()));
}

Result<Codeuebernahme> codeUebernehmen(const QString &eingabe)
{
    // Exactly Codelaenge characters, each an ASCII digit 0 to 9; other Unicode digits fail, and so
    // does empty input.
    const bool vierZiffern =
        eingabe.size() == Codelaenge &&
        std::all_of(eingabe.begin(), eingabe.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (!vierZiffern)
        return Codeuebernahme::Ignoriert;
    const QString schluessel = Programmschluessel();
    // Only regstatus::Erfolg counts as stored; any other status becomes the failure message naming
    // the key.
    if (RegWertSchreiben(schluessel, QString::fromLatin1(kWertPin), eingabe, false, true) !=
        regstatus::Erfolg)
        return Result<Codeuebernahme>::failure(
            QStringLiteral("Sie haben kein Schreibrecht für die Einstellungsdatei %1. Bitten Sie "
                           "die Person, die diesen Computer verwaltet, den Code zu ändern. "
                           "Tippomatix beendet sich jetzt automatisch.")
                .arg(schluessel));
    return Codeuebernahme::Gespeichert;
}

} // namespace tpx
