#include "texttyping/gruppentext.h"

#include "platform/rtf.h"
#include "records/gruppeneinstellungen.h"
#include "records/safefiles.h"

namespace tpx {

namespace {

const QString kNichtGefunden = QStringLiteral(
    "Der Text für deine Gruppe wurde nicht gefunden. Bitte sag deiner Lehrkraft Bescheid.");

} // namespace

Gruppentext gruppentextLaden(const DataFolder &folder, const QString &gruppe)
{
    Gruppentext result;
    const PathResult einstellungen = folder.gruppeneinstellungen(gruppe);
    if (!einstellungen) {
        result.text = Result<QString>::failure(kNichtGefunden);
        return result;
    }
    result.name = Gruppeneinstellungen(einstellungen).gruppeText();
    if (result.name.isEmpty()) {
        result.text = Result<QString>::failure(kNichtGefunden);
        return result;
    }
    const PathResult datei = folder.uebungstextDatei(result.name);
    if (!datei) {
        // Why the stored name can't be used helps the teacher mend it.
        result.text =
            Result<QString>::failure(kNichtGefunden + QStringLiteral("\n\n") + datei.message());
        return result;
    }
    // Only a regular file, reached through no link: a folder of that name
    // must not pass for an empty text.
    const FileContent inhalt = readDataFile(datei.path(), datei.root(), kTextFileLimit);
    if (inhalt.error == kTooLarge) {
        result.text = Result<QString>::failure(
            QStringLiteral("Der Text für deine Gruppe ist zu groß und kann nicht geladen werden. "
                           "Bitte sag deiner Lehrkraft Bescheid.\n\n") +
            dateiZuGrossText(datei.path(), kTextFileLimit));
        return result;
    }
    if (!inhalt.ok()) {
        result.text = Result<QString>::failure(kNichtGefunden);
        return result;
    }
    result.text = rtf::readPlainText(inhalt.bytes);
    return result;
}

} // namespace tpx
