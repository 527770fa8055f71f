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
#include <algorithm>
#include <cerrno>
#include <map>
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

namespace {

// What the checks take as a data folder's path at all, before looking at
// the folder: an absolute path (a relative one would depend on the folder
// the program was started from) of at least four characters.
bool pfadZulaessig(const QString &datenablage)
{
    return datenablage.size() >= 4 && QDir::isAbsolutePath(datenablage) &&
           !datenablage.contains(QChar(0));
}

// A server away, as opposed to a folder that is not there or may not be
// listed: the teacher should not be sent to choose another one.
bool nichtErreichbar(int fehler)
{
    return failureOf(fehler) == FileFailure::Unreachable && fehler != EACCES && fehler != EPERM;
}

// The data folder opened and listed once, for all the checks: on a share
// every call is a round trip or more, and a start is to make few.
struct Ordnerblick {
    Opened ordner;
    std::optional<std::vector<FolderEntry>> eintraege;
    int fehler = 0;
};

Ordnerblick ordnerAnsehen(const QString &datenablage)
{
    Ordnerblick blick;
    const auto wurzel = anchoredPath(datenablage, datenablage);
    if (!wurzel) {
        blick.fehler = ENOENT;
        return blick;
    }
    blick.ordner = openFolder(AnchoredPath{wurzel->root, {}});
    if (!blick.ordner.ok()) {
        blick.fehler = blick.ordner.error;
        return blick;
    }
    // Names only: the checks look at no file of the folder by its listing.
    blick.eintraege = listFolderIn(blick.ordner.file, &blick.fehler, LinkLook::NamesOnly);
    return blick;
}

// The folder `name` of `ordner`, opened before: the spelling the listing
// `eintraege` of `ordner` has (names compared without regard to case, the
// exact one first), or, without a listing, the exact spelling in one call
// and another only where it is missing. Never through a link.
Opened ordnerIn(const FileHandle &ordner, const QString &name,
                const std::vector<FolderEntry> *eintraege = nullptr)
{
    QString gefunden = name;
    if (eintraege) {
        const auto gleich = [&](const FolderEntry &e, Qt::CaseSensitivity cs) {
            return e.kind == EntryKind::Folder && e.name.compare(name, cs) == 0;
        };
        auto it = std::ranges::find_if(
            *eintraege, [&](const FolderEntry &e) { return gleich(e, Qt::CaseSensitive); });
        if (it == eintraege->end())
            it = std::ranges::find_if(
                *eintraege, [&](const FolderEntry &e) { return gleich(e, Qt::CaseInsensitive); });
        if (it == eintraege->end())
            return Opened{FileHandle(), ENOENT, false};
        gefunden = it->name;
    }
    Opened offen = openFolderIn(ordner, gefunden);
    if (eintraege || offen.ok() || failureOf(offen.error) != FileFailure::Missing)
        return offen;
    const std::optional<QString> anders = findEntryIn(ordner, name, QDir::Dirs);
    return anders && *anders != name ? openFolderIn(ordner, *anders) : std::move(offen);
}

// Whether the three markers are there below the data folder `blick` opened
// and listed, each folder on their way opened once. `schritt` follows
// every call.
bool markenDa(const Ordnerblick &blick, const std::function<void()> &schritt)
{
    std::map<QString, Opened> ordner;
    for (const char *marke : Ordnermarken) {
        const QStringList teile = QString::fromLatin1(marke).split(QLatin1Char('/'));
        const FileHandle *hier = &blick.ordner.file;
        QString weg;
        for (qsizetype i = 0; i + 1 < teile.size(); ++i) {
            weg += teile[i] + QLatin1Char('/');
            auto it = ordner.find(weg);
            if (it == ordner.end()) {
                it = ordner
                         .emplace(weg,
                                  ordnerIn(*hier, teile[i], i == 0 ? &*blick.eintraege : nullptr))
                         .first;
                schritt();
            }
            if (!it->second.ok())
                return false;
            hier = &it->second.file;
        }
        const bool da = findEntryIn(*hier, teile.last(), QDir::Files).has_value();
        schritt();
        if (!da)
            return false;
    }
    return true;
}

} // namespace

bool datenablageGueltig(const QString &datenablage)
{
    if (!pfadZulaessig(datenablage))
        return false;
    const Ordnerblick blick = ordnerAnsehen(datenablage);
    return blick.eintraege && !blick.eintraege->empty() && markenDa(blick, [] {});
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

Startergebnis ordnerPruefungen(const QString &datenablage, const std::function<void()> &schritt)
{
    const auto ungueltig = [&datenablage] {
        return Startergebnis{Startausgang::OrdnerUngueltig, ordnerUngueltigTitel(),
                             ordnerUngueltigText(datenablage)};
    };
    const auto weg = [&datenablage] {
        return Startergebnis{Startausgang::NichtErreichbar, nichtErreichbarTitel(),
                             nichtErreichbarText(datenablage)};
    };
    const auto getan = [&schritt] {
        if (schritt)
            schritt();
    };
    if (!pfadZulaessig(datenablage))
        return ungueltig();
    const Ordnerblick blick = ordnerAnsehen(datenablage);
    getan();
    if (!blick.eintraege)
        return nichtErreichbar(blick.fehler) ? weg() : ungueltig();
    if (blick.eintraege->empty() || !markenDa(blick, getan)) {
        // Not another folder: this one's rights are what an administrator mends.
        if (const std::optional<QString> gesperrt = gruppenGesperrtText(datenablage))
            return {Startausgang::GruppenGesperrt, schreibprobeTitel(), *gesperrt};
        return ungueltig();
    }

    const WriteResult probe = schreibprobeSchreiben(DataFolder(datenablage), blick.ordner.file);
    getan();
    // No right to write is the write test's own finding; an I/O error or a
    // timeout is the share being away.
    if (probe.error() == WriteError::Unreachable && !datenablageErreichbar(datenablage))
        return weg();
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
    return ordnerPruefungen(lauf().Datenablage, {});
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
        Startergebnis ergebnis = pruefung(datenablage, [&stand] { ++stand->schritte; });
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

int Ordnerpruefung::schritte() const
{
    return stand_->schritte;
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
    return !nichtErreichbar(fehler);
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
