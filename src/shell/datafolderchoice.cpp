/*
 * Holds the rules and messages of the data folder dialog, without widgets. neuerOrdnerPfad() turns
 * typed text into the absolute, slash-ended folder that is tested and stored.
 * datenablageAusEinstellungen() reads the stored folder and normalises it, and
 * datenablageSpeichern() writes it as the kWertDatenablage value under Programmschluessel(). The
 * text functions return the German messages, several filling %1 with that key or with
 * standardDatenablage.
 */
#include "shell/datafolderchoice.h"

#include "platform/registry.h"
#include "shell/startup.h"

#include <QDir>

namespace tpx {

QString neuerOrdnerPfad(const QString &eingabe)
{
    QString pfad;
    pfad.reserve(eingabe.size());
    // Drops every Other_Control character (tab, newline, carriage return and the like) and the
    // Unicode line and paragraph separators. Everything else stays, including spaces at either
    // end.
    for (const QChar c : eingabe) {
        if (c.category() != QChar::Other_Control && c != QChar::LineSeparator &&
            c != QChar::ParagraphSeparator)
            pfad += c;
    }
    // Tested after filtering, so a box holding only line breaks also gives "/".
    if (pfad.isEmpty())
        return QStringLiteral("/");
    // A relative path would mean another folder at every start, depending on
    // where the program was started from.
    pfad = QDir::cleanPath(QDir::current().absoluteFilePath(pfad));
    // cleanPath resolves "." and ".." and doubled slashes and removes a trailing slash, so one is
    // added here. Started in /home/a, "daten/../texte" gives "/home/a/texte/". Only the root keeps
    // its slash after cleaning, so it is not doubled.
    if (!pfad.endsWith(QLatin1Char('/')))
        pfad += QLatin1Char('/');
    return pfad;
}

QString datenablageAusEinstellungen(const QString &bisher)
{
    // gelesen starts as bisher and is handed to RegWertLesen to be filled; the read's status is
    // not looked at.
    QString gelesen = bisher;
    (void)RegWertLesen(Programmschluessel(), QString::fromLatin1(kWertDatenablage), gelesen);
    // The value is normalised whether it was read or kept.
    return datenablageNormalisieren(gelesen);
}

Result<void> datenablageSpeichern(const QString &ordner)
{
    const QString schluessel = Programmschluessel();
    // Only regstatus::Erfolg counts as stored; any other status is a failure.
    if (RegWertSchreiben(schluessel, QString::fromLatin1(kWertDatenablage), ordner, true, true) !=
        regstatus::Erfolg) {
        // Logging in as administrator does not help with a file the program
        // refuses for what it is: that needs the file replaced.
        if (const QString grund = settingsFileRefusal(schluessel); !grund.isEmpty())
            return Result<void>::failure(einstellungsdateiAbgelehntText(schluessel, grund));
        // Reached when settingsFileRefusal() gives an empty reason: the failure is then put down
        // to the right to write.
        return Result<void>::failure(speichernFehlgeschlagenText());
    }
    return Result<void>::success();
}

QString pfadTitel()
{
    return QStringLiteral("Datenablage");
}

QString standardOrdnerText()
{
    // %1 is the standardDatenablage folder, the same one the "Standard-Ablageordner" button puts
    // into the box.
    return QStringLiteral("Klicken Sie auf den Schalter \"Standard-Ablageordner\" und anschließend "
                          "auf den Schalter \"übernehmen\", um die Datenablage von Tippomatix für "
                          "diesen Computer lokal festzulegen! Unter Linux lautet der für "
                          "Tippomatix vorgesehene Standard-Ablageordner \"%1\".")
        .arg(standardDatenablage);
}

QString netzwerkOrdnerText()
{
    return QStringLiteral(
               "Klicken Sie auf den Schalter \"durchsuchen\" und es wird sich ein Fenster öffnen, "
               "mit dem Sie diesen Computer und die hier eingebundenen Netzwerkordner (z. B. unter "
               "\"/mnt/\") durchsuchen können. In diesem Fenster wählen Sie dann den Ordner aus, "
               "in dem alle Tippomatix-Ordner befindlich sind, die Tippomatix zur Laufzeit "
               "benötigt. Es handelt sich dabei um all jene Ordner, die Tippomatix während der "
               "Installation in den Standard-Ablageordner kopiert. Unter Linux lautet dieser "
               "Ordner \"%1\". Dieser Ordner muss vorher sowohl für den Netzwerkzugriff für "
               "eingeschränkte Benutzer, als auch für den vollen Lese- und Schreibzugriff "
               "FREIGEGEBEN worden sein.")
        .arg(standardDatenablage);
}

QString manuellText()
{
    return QStringLiteral("Anstatt das Netzwerk zu durchsuchen, haben Sie auch die Möglichkeit, "
                          "den Pfad manuell in die weiße Eingabezeile einzutragen. Dies setzt "
                          "freilich voraus, dass Sie den Pfad kennen.");
}

QString administratorHinweis()
{
    return QStringLiteral(
               "ACHTUNG: Die Datenablage-Einstellung, die Sie im Begriff sind vorzunehmen, wird in "
               "der computerweiten Einstellungsdatei '%1' gespeichert. Sie ist deshalb "
               "AUSSCHLIEßLICH dann möglich, wenn TIPPOMATIX von einem Benutzer gestartet wurde, "
               "der diese Datei schreiben darf (in der Regel der Administrator). Haben Sie "
               "TIPPOMATIX so nicht gestartet (z. B. als gewöhnlicher Benutzer durch einen Klick "
               "auf das Programmsymbol), beenden Sie jetzt TIPPOMATIX, starten Sie es "
               "entsprechend dieser Vorgaben erneut, navigieren Sie sich wieder in das hiesige "
               "Datenablage-Menü und stellen Sie sodann die Datenablage wie gewünscht ein.")
        .arg(Programmschluessel());
}

QString ordnerAbgelehntTitel()
{
    // Same title as for a folder the start-up finds invalid.
    return ordnerUngueltigTitel();
}

QString ordnerAbgelehntText(const QString &ordner)
{
    // Joined with "+", so the folder appears exactly as given, '%' signs included; the explanation
    // from ordnerErklaerung() follows after a blank line.
    return QStringLiteral("Der angegebene Ordner '") + ordner +
           QStringLiteral("' ist kein zulässiger Ordner für die Datenablage.\n\n") +
           ordnerErklaerung();
}

QString ordnerGespeichertText()
{
    return QStringLiteral("Der neue Ordner für die Datenablage wurde erfolgreich in TIPPOMATIX "
                          "eingebunden. TIPPOMATIX wird jetzt beendet und kann sofort wieder neu "
                          "gestartet werden.");
}

QString speichernFehlgeschlagenTitel()
{
    return QStringLiteral("Hinweis");
}

QString speichernFehlgeschlagenText()
{
    // Shown when the write fails and the file is not refused; %1 is the settings key.
    return QStringLiteral(
               "Sie müssen als Administrator angemeldet sein, um die von Ihnen gewünschte "
               "Einstellung "
               "vornehmen zu können. Im Moment sind Sie als ein Benutzer angemeldet, der nicht "
               "über das Recht verfügt, die computerweite Einstellungsdatei '%1' zu schreiben. "
               "Wechseln Sie also den Benutzer, melden Sie sich als Administrator an und nehmen "
               "Sie die von Ihnen gewünschte Einstellung erneut vor! TIPPOMATIX beendet sich "
               "jetzt automatisch.")
        .arg(Programmschluessel());
}

QString einstellungsdateiAbgelehntText(const QString &datei, const QString &grund)
{
    // The two-argument arg() fills %1 and %2 in one pass, so a "%2" inside the file name is not
    // replaced by the reason.
    return QStringLiteral("Die Datenablage kann nicht in der Einstellungsdatei '%1' gespeichert "
                          "werden. %2\n\nDer Administrator dieses Computers muss sie durch eine "
                          "gewöhnliche Datei ersetzen, die jeder Benutzer lesen darf. TIPPOMATIX "
                          "beendet sich jetzt automatisch.")
        .arg(datei, grund);
}

} // namespace tpx
