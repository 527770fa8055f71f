#include "shell/titlepage.h"

#include "records/kinderkonto.h"

namespace tpx {

QString keineKontenText(const QString &g)
{
    return QStringLiteral("In der Klasse '") + g +
           QStringLiteral(
               "' befinden sich keine Kinder-Konten! Kinder-Konten müssen im Lehrkraft-Modus "
               "angelegt werden. Klicken Sie dazu auf den Schalter 'Lehrkraft' am unteren "
               "Bildschirmrand dieser Titelseite und geben dann in das sich öffnende Fenster den "
               "Zugangscode für den Lehrkraft-Modus ein. Dieser Code ist bei Auslieferung '9517'. "
               "Im Lehrkraft-Modus angekommen, wählen Sie die Klasse, innerhalb derer Sie "
               "Kinder-Konten anlegen möchten (z.B. '") +
           g +
           QStringLiteral("'). Klicken Sie dann auf den Schalter 'Konten der Kinder' und "
                          "anschließend auf den Schalter 'Neues Kind'. Geben Sie nun (einen oder "
                          "mehrere) Kindernamen ein. Verlassen Sie danach den Lehrkraft-Modus mit "
                          "den Pfeil-Schaltern und kehren zurück auf diese Titelseite.");
}

QString gruppenNichtErreichbarText()
{
    return QStringLiteral("Die Datenablage ist gerade nicht erreichbar. Die Gruppen erscheinen "
                          "hier, sobald sie wieder antwortet. Bitte sag deiner Lehrkraft "
                          "Bescheid, wenn das länger dauert.");
}

std::optional<QString> kontoNichtWaehlbar(const QString &gruppe, const QString &datei)
{
    return Kinderkonto(DataFolder::current(), gruppe, datei).unbenutzbar();
}

} // namespace tpx
