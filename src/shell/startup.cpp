#include "shell/startup.h"

#include "forms/programtitle.h"
#include "platform/klangspielen.h"
#include "platform/programfolder.h"
#include "platform/registry.h"
#include "platform/singleinstance.h"
#include "records/datafolder.h"
#include "records/safefiles.h"
#include "records/sharedstate.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <thread>

namespace tpx {

QString datenablageNormalisieren(const QString &gespeichert)
{
    QString ordner = gespeichert;
    // The original cut the last character blindly, which took the last letter
    // of a folder stored without a trailing separator.
    if (ordner.endsWith(QChar(0)))
        ordner.chop(1);
    if (!ordner.endsWith(QLatin1Char('/')))
        ordner += QLatin1Char('/');
    return ordner;
}

bool datenablageGueltig(const QString &datenablage)
{
    // The markers are looked up below the folder named, never below the
    // run's, so that the checks may run on a thread of their own.
    bool markerDa = true;
    for (const char *marke : Ordnermarken)
        markerDa = PfadVorhanden(datenablage + QString::fromLatin1(marke), datenablage) && markerDa;
    if (!markerDa || datenablage.size() < 4)
        return false;
    // A relative path would depend on the folder the program was started from.
    if (!QDir::isAbsolutePath(datenablage) || datenablage.contains(QChar(0)))
        return false;
    const QDir ordner(datenablage);
    return ordner.exists() &&
           !ordner.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)
                .isEmpty();
}

Startergebnis startVorbereiten(SingleInstance &einzigeKopie)
{
    SharedState &state = lauf();
    if (!einzigeKopie.tryAcquire())
        return {Startausgang::ZweiteKopie, kProgramTitle, zweiteKopieText()};

    state.Programmordner = programFolder();
    setSoundProgramFolder(state.Programmordner);

    // A missing key or value leaves the text as it is and shows as "/".
    QString gespeichert;
    const QString schluessel = Programmschluessel();
    const int gelesen =
        RegWertLesen(schluessel, QString::fromLatin1(kWertDatenablage), gespeichert);
    state.Datenablage = datenablageNormalisieren(gespeichert);
    // A file that is there but refused would show as "/" and send the user
    // to the data folder dialog, whose storing is refused the same way: the
    // file and the reason are what the administrator needs.
    // A path that can name no file (below a regular file) is as good as a
    // missing one.
    if (gelesen == regstatus::ZugriffVerweigert) {
        const QString grund = settingsFileRefusal(schluessel);
        if (!grund.isEmpty() || RegSchluesselPruefen(schluessel) == regstatus::ZugriffVerweigert)
            return {Startausgang::EinstellungenAbgelehnt, einstellungenAbgelehntTitel(),
                    einstellungenAbgelehntText(schluessel, grund)};
    }
    return {};
}

Startergebnis ordnerPruefungen(const QString &datenablage)
{
    if (!datenablageErreichbar(datenablage))
        return {Startausgang::NichtErreichbar, nichtErreichbarTitel(),
                nichtErreichbarText(datenablage)};
    if (!datenablageGueltig(datenablage)) {
        // Not another folder: this one's rights are what an administrator mends.
        if (const std::optional<QString> gesperrt = gruppenGesperrtText(datenablage))
            return {Startausgang::GruppenGesperrt, schreibprobeTitel(), *gesperrt};
        return {Startausgang::OrdnerUngueltig, ordnerUngueltigTitel(),
                ordnerUngueltigText(datenablage)};
    }

    const WriteResult probe = schreibprobeSchreiben(DataFolder(datenablage));
    // No right to write is the write test's own finding; an I/O error or a
    // timeout is the share being away.
    if (probe.error() == WriteError::Unreachable && !datenablageErreichbar(datenablage))
        return {Startausgang::NichtErreichbar, nichtErreichbarTitel(),
                nichtErreichbarText(datenablage)};
    // The file and the reason, which the write test's message ends with.
    if (!probe)
        return {Startausgang::SchreibprobeFehler, schreibprobeTitel(),
                schreibprobeText(datenablage) + QStringLiteral("\n\n") +
                    probe.message().section(QStringLiteral("\n\n"), -1)};
    return {};
}

Startergebnis startPruefungen(SingleInstance &einzigeKopie)
{
    const Startergebnis vorbereitet = startVorbereiten(einzigeKopie);
    if (vorbereitet.ausgang != Startausgang::Weiter)
        return vorbereitet;
    return ordnerPruefungen(lauf().Datenablage);
}

Ordnerpruefung::Ordnerpruefung(const Pruefung &pruefung, const QString &datenablage,
                               QObject *empfaenger, std::function<void()> fertig)
    : stand_(std::make_shared<Stand>())
{
    stand_->empfaenger = empfaenger;
    stand_->fertig = std::move(fertig);
    // Detached: a call that waits for a server that is gone may not return
    // for minutes, and nothing should wait for it, not even the end of the
    // program. The thread keeps what it works on alive itself.
    std::thread([stand = stand_, pruefung, datenablage] {
        Startergebnis ergebnis = pruefung(datenablage);
        const std::lock_guard lock(stand->mutex);
        stand->antwort = std::move(ergebnis);
        if (stand->empfaenger && stand->fertig)
            QMetaObject::invokeMethod(stand->empfaenger, stand->fertig, Qt::QueuedConnection);
    }).detach();
}

Ordnerpruefung::~Ordnerpruefung()
{
    const std::lock_guard lock(stand_->mutex);
    stand_->empfaenger = nullptr;
}

std::optional<Startergebnis> Ordnerpruefung::antwort() const
{
    const std::lock_guard lock(stand_->mutex);
    return stand_->antwort;
}

bool datenablageErreichbar(const QString &datenablage)
{
    const auto ordner = anchoredPath(datenablage, datenablage);
    if (!ordner)
        return true;
    int fehler = 0;
    if (listFolder(*ordner, &fehler))
        return true;
    return failureOf(fehler) != FileFailure::Unreachable || fehler == EACCES || fehler == EPERM;
}

QString ordnerErklaerung()
{
    return QStringLiteral(
               "Für eine Datenablage kommt ausschließlich jener Ordner in Frage, den Tippomatix "
               "während der Installation standardmäßig in den dafür vorgesehenen Ordner dieses "
               "Computers kopiert ('%1'), oder den Sie als Anwender manuell an einem anderen Ort "
               "(z. B. '/srv/tippomatix-daten/' oder '/mnt/server/tippomatix-daten/' auf einem "
               "eingebundenen Netzwerkordner) angelegt haben (z. B. durch Kopie des "
               "standardmäßigen Ordners). In jedem Fall muss der Ordner für die Datenablage "
               "folgende Unterordner samt aller weiteren Unterordner und Dateien besitzen: Data, "
               "Gruppen. Selbstverständlich ist dieser Ordner mit vollen Lese- und Schreibrechten "
               "für alle Benutzer freizugeben.")
        .arg(standardDatenablage);
}

QString zweiteKopieText()
{
    return QStringLiteral("TIPPOMATIX kann nur einmal gestartet werden. Da diese "
                          "TIPPOMATIX-Anwendung bereits die zweite ist, wird diese jetzt "
                          "automatisch beendet.");
}

QString ordnerUngueltigTitel()
{
    return QStringLiteral("Kein zulässiger Ordner für die Datenablage");
}

QString ordnerUngueltigText(const QString &datenablage)
{
    return QStringLiteral("Der eingestellte Ordner '") + datenablage +
           QStringLiteral("' ist kein zulässiger Ordner für die Datenablage.\n\n") +
           ordnerErklaerung();
}

std::optional<QString> gruppenGesperrtText(const QString &datenablage)
{
    const auto wurzel = anchoredPath(datenablage, datenablage);
    if (!wurzel)
        return std::nullopt;
    const Opened ordner = openFolder(*wurzel);
    if (!ordner.ok())
        return std::nullopt;
    const std::optional<QString> gruppen =
        findEntryIn(ordner.file, QStringLiteral("Gruppen"), QDir::Dirs);
    if (!gruppen)
        return std::nullopt;
    const std::optional<FolderAccess> rechte = folderAccessIn(ordner.file, *gruppen);
    if (!rechte || (rechte->read && rechte->enter))
        return std::nullopt;
    // The other marks tell a data folder from any folder with a "Gruppen".
    for (const char *marke : Ordnermarken) {
        const QString pfad = QString::fromLatin1(marke);
        if (!pfad.startsWith(QLatin1String("Gruppen/"), Qt::CaseInsensitive) &&
            !PfadVorhanden(datenablage + pfad, datenablage))
            return std::nullopt;
    }
    const QString fehlend = fehlendeOrdnerrechte(*rechte);
    return QStringLiteral("Die Gruppen der Datenablage können nicht gelesen werden: Dem "
                          "angemeldeten Benutzer fehlt für den Ordner '%1' %2. Ohne %3 kann "
                          "TIPPOMATIX keine Gruppe und kein Kinderkonto zeigen.\n\n"
                          "Eine Administratorin oder ein Administrator muss die Rechte des "
                          "Ordners so setzen, dass jeder Benutzer von TIPPOMATIX ihn lesen und "
                          "betreten darf, wie die übrigen Ordner der Datenablage.\n\n"
                          "TIPPOMATIX wird jetzt beendet.")
        .arg(datenablage + *gruppen, fehlend,
             rechte->read || rechte->enter ? QStringLiteral("dieses Recht")
                                           : QStringLiteral("diese Rechte"));
}

QString schreibprobeTitel()
{
    return QStringLiteral("Hinweis zur Datenablage");
}

QString schreibprobeText(const QString &datenablage)
{
    return QStringLiteral("Schreibrecht für Datenablage nicht gegeben!\n\n"
                          "Der momentan angemeldete Benutzer kann innerhalb des aktuell "
                          "eingestellten Datenablage-Ordners '") +
           datenablage +
           QStringLiteral("' nicht schreiben. Entweder ist dieser Ordner schreibgeschützt, oder er "
                          "ist für den Schreibzugriff im Netzwerk nicht freigegeben, oder der "
                          "momentan angemeldete Benutzer verfügt nicht über die nötige "
                          "Schreib-Berechtigung in diesem Ordner.\n\n"
                          "TIPPOMATIX wird jetzt beendet. Sie sollten sich anschließend als "
                          "Administrator neu anmelden und danach TIPPOMATIX erneut starten, um "
                          "dann die Datenablage im Lehrkraft-Modus von TIPPOMATIX neu einstellen "
                          "zu können.");
}

QString einstellungenAbgelehntTitel()
{
    return QStringLiteral("Einstellungsdatei nicht lesbar");
}

QString einstellungenAbgelehntText(const QString &datei, const QString &grund)
{
    const QString warum =
        grund.isEmpty() ? QStringLiteral("Der angemeldete Benutzer darf sie nicht lesen.") : grund;
    return QStringLiteral("Die Einstellungsdatei '%1' kann nicht gelesen werden. %2\n\n"
                          "TIPPOMATIX liest aus ihr die Datenablage und kann ohne sie nicht "
                          "starten. Der Administrator dieses Computers muss sie durch eine "
                          "gewöhnliche Datei ersetzen, die jeder Benutzer lesen darf.\n\n"
                          "TIPPOMATIX wird jetzt beendet.")
        .arg(datei, warum);
}

QString nichtErreichbarTitel()
{
    return QStringLiteral("Datenablage nicht erreichbar");
}

QString nichtErreichbarText(const QString &datenablage)
{
    return QStringLiteral("Die Datenablage '") + datenablage +
           QStringLiteral("' ist gerade nicht erreichbar. Vielleicht ist der Server oder das "
                          "Netzwerk kurz nicht da. Was dort gespeichert ist, ist nicht "
                          "verloren.\n\nSoll TIPPOMATIX es noch einmal versuchen, oder soll es "
                          "beendet werden?");
}

QString nichtErreichbarWiederholen()
{
    return QStringLiteral("Noch einmal versuchen");
}

QString nichtErreichbarBeenden()
{
    return QStringLiteral("Beenden");
}

} // namespace tpx
