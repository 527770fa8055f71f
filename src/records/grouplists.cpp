#include "records/grouplists.h"

#include "records/safefiles.h"

#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QThreadPool>
#include <algorithm>
#include <atomic>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace tpx {
namespace {

bool alphabetisch(const QString &a, const QString &b)
{
    const int c = a.compare(b, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a < b;
}

// The regular files or the real folders of a folder below the data folder,
// in alphabetical order without regard to case. Links and hidden names are
// left out: a link can't be opened, and a hidden name is not shown. The
// user's own leftovers of killed saves and group builds go meanwhile.
// `offen`, when given, is the folder opened before.
std::vector<FolderEntry> eintraege(const std::optional<AnchoredPath> &ordner, EntryKind art,
                                   const QString &muster = QString(), int *fehler = nullptr,
                                   Ausgelassen *ausgelassen = nullptr,
                                   LinkLook look = LinkLook::EachFile,
                                   const FileHandle *offen = nullptr)
{
    if (fehler)
        *fehler = 0;
    if (!ordner) {
        if (fehler)
            *fehler = kNotRegularFile;
        return {};
    }
    const auto entries = offen ? listFolderKeptIn(*offen, *ordner, fehler, look)
                               : listFolderKept(*ordner, fehler, look);
    if (!entries)
        return {};
    removeOwnLeftovers(*ordner, *entries);
    const QRegularExpression passt = QRegularExpression::fromWildcard(muster, Qt::CaseInsensitive);
    std::vector<FolderEntry> gefunden;
    for (const FolderEntry &entry : *entries) {
        if (entry.name.startsWith(QLatin1Char('.')) ||
            (!muster.isEmpty() && !passt.match(entry.name).hasMatch()))
            continue;
        // A name that is no UTF-8 would be shown as another name, one that
        // opens nothing: a child's choice of it would read an empty account,
        // a teacher's deletion delete nothing.
        if (entry.undecodable) {
            if (ausgelassen && (entry.kind == art || entry.link))
                ausgelassen->unlesbar << entry.name;
        } else if (entry.kind == art) {
            gefunden.push_back(entry);
        } else if (entry.link && ausgelassen) {
            (entry.secondName ? ausgelassen->zweiteNamen : ausgelassen->verknuepft) << entry.name;
        }
    }
    std::ranges::sort(gefunden, alphabetisch, &FolderEntry::name);
    if (ausgelassen)
        for (QStringList *liste :
             {&ausgelassen->verknuepft, &ausgelassen->zweiteNamen, &ausgelassen->unlesbar})
            std::sort(liste->begin(), liste->end(), alphabetisch);
    return gefunden;
}

QStringList namen(const std::vector<FolderEntry> &eintraege)
{
    QStringList liste;
    liste.reserve(qsizetype(eintraege.size()));
    for (const FolderEntry &entry : eintraege)
        liste << entry.name;
    return liste;
}

// What the run found in the folders under "Gruppen", by data folder, name
// and file number: a folder that keeps both is the folder looked at. A
// share's client that gives no numbers gives one to all, so that a folder
// made again under the same name keeps what was found, as the name alone
// would.
struct Gruppenurteile {
    struct Urteil {
        std::optional<bool> gezeigt; // by the title page
        std::optional<unsigned> besitzer;
    };
    std::mutex mutex;
    QHash<QString, Urteil> urteile;
};

Gruppenurteile &gruppenurteile()
{
    static Gruppenurteile kept;
    return kept;
}

QString urteilsschluessel(const AnchoredPath &gruppen, const FolderEntry &entry)
{
    return gruppen.root + QLatin1Char('\n') + gruppen.parts.join(QLatin1Char('/')) +
           QLatin1Char('\n') + entry.name + QLatin1Char('\n') + QString::number(entry.number);
}

// Enough for a data folder's groups and a pupil's thousands of folders; a
// run that meets more starts afresh.
constexpr qsizetype kMeisteUrteile = 100000;

// Runs `schritt` for 0 to n - 1. On a share each look into a folder waits
// for the server, which answers many at once: a first listing of thousands
// of folders (a pupil's, made to fill the title page) would keep the child
// waiting for minutes one after another. A few, as a school has groups,
// are looked at in turn.
template <class Schritt> void jederEintrag(std::size_t n, const Schritt &schritt)
{
    constexpr std::size_t kNebeneinanderAb = 16;
    constexpr std::size_t kHoechstensNebeneinander = 32;
    if (n < kNebeneinanderAb) {
        for (std::size_t i = 0; i < n; ++i)
            schritt(i);
        return;
    }
    QThreadPool pool;
    const int faeden = int(std::min(kHoechstensNebeneinander, n / 4));
    pool.setMaxThreadCount(faeden);
    std::atomic<std::size_t> naechster{0};
    for (int faden = 0; faden < faeden; ++faden)
        pool.start([&] {
            for (std::size_t i = naechster++; i < n; i = naechster++)
                schritt(i);
        });
    pool.waitForDone();
}

// Whether the title page offers the folder `name` of "Gruppen", and whether
// that may be kept for the run. A folder that holds no template is kept as
// such only while "Gruppen" has been still for a while (`still`): a group
// copied in by hand gets its template just after its folder.
std::pair<bool, bool> titelseitenUrteil(const FileHandle &gruppen, const QString &name, bool still)
{
    const FolderLook look = lookIntoFolder(gruppen, name, QStringLiteral("TPX.ein"));
    if (look.error == 0)
        return {look.holds, look.holds || still};
    switch (failureOf(look.error)) {
    case FileFailure::Missing: // gone since the listing
    case FileFailure::Refused: // a link in its place since
        return {false, false};
    case FileFailure::Unreachable:
    case FileFailure::None:
        break;
    }
    // No right to look in: offered, so that choosing it says why.
    return {true, look.error == EACCES || look.error == EPERM};
}

// The folders of "Gruppen", open as `offen` at `pfad`.
std::vector<FolderEntry> gruppenordner(const DataFolder &ordner, int *fehler, Opened &offen,
                                       std::optional<AnchoredPath> &pfad)
{
    if (fehler)
        *fehler = 0;
    const PathResult gruppen = ordner.gruppen();
    if (!gruppen)
        return {};
    pfad = anchoredPath(gruppen.path(), gruppen.root());
    if (!pfad) {
        if (fehler)
            *fehler = kNotRegularFile;
        return {};
    }
    offen = openFolder(*pfad);
    if (!offen.ok()) {
        if (fehler)
            *fehler = offen.error;
        return {};
    }
    return eintraege(pfad, EntryKind::Folder, QString(), fehler, nullptr, LinkLook::EachFile,
                     &offen.file);
}

// Fills in what `fehlt` says is missing for `eintraege`, with `urteilen`
// (run for each such entry, perhaps side by side), and returns what the
// run keeps for each.
template <class Fehlt, class Urteilen>
std::vector<Gruppenurteile::Urteil> urteile(const AnchoredPath &pfad,
                                            const std::vector<FolderEntry> &eintraege,
                                            const Fehlt &fehlt, const Urteilen &urteilen)
{
    Gruppenurteile &kept = gruppenurteile();
    std::vector<Gruppenurteile::Urteil> ergebnis(eintraege.size());
    std::vector<std::size_t> offen;
    {
        const std::lock_guard lock(kept.mutex);
        for (std::size_t i = 0; i < eintraege.size(); ++i) {
            ergebnis[i] = kept.urteile.value(urteilsschluessel(pfad, eintraege[i]));
            if (fehlt(ergebnis[i]))
                offen.push_back(i);
        }
    }
    // Written side by side: one byte each, not the bits of a vector<bool>.
    std::vector<char> behalten(offen.size());
    jederEintrag(offen.size(), [&](std::size_t j) {
        bool b = false;
        urteilen(eintraege[offen[j]], ergebnis[offen[j]], b);
        behalten[j] = b;
    });
    const std::lock_guard lock(kept.mutex);
    if (kept.urteile.size() + qsizetype(offen.size()) > kMeisteUrteile)
        kept.urteile.clear();
    for (std::size_t j = 0; j < offen.size(); ++j) {
        if (behalten[j])
            kept.urteile.insert(urteilsschluessel(pfad, eintraege[offen[j]]), ergebnis[offen[j]]);
    }
    return ergebnis;
}

std::optional<unsigned> besitzerVon(const FileHandle &ordner)
{
    const std::optional<struct stat> status = statusOf(ordner);
    return status ? std::optional<unsigned>(status->st_uid) : std::nullopt;
}

bool vertraut(unsigned besitzer, std::optional<unsigned> gruppenBesitzer)
{
    return besitzer == unsigned(::geteuid()) || besitzer == 0 || besitzer == gruppenBesitzer;
}

} // namespace

QStringList gruppenLesen(const DataFolder &ordner, int *fehler)
{
    Opened offen;
    std::optional<AnchoredPath> pfad;
    const std::vector<FolderEntry> alle = gruppenordner(ordner, fehler, offen, pfad);
    if (alle.empty())
        return {};
    constexpr qint64 kStillSeconds = 2;
    std::optional<bool> still;
    const auto gefunden = urteile(
        *pfad, alle,
        [&](const Gruppenurteile::Urteil &u) {
            // One look at "Gruppen" for all, once any folder is to be looked into.
            if (u.gezeigt.has_value())
                return false;
            if (!still) {
                const std::optional<struct stat> gruppen = statusOf(offen.file);
                still = gruppen && qint64(gruppen->st_mtime) + kStillSeconds <
                                       QDateTime::currentSecsSinceEpoch();
            }
            return true;
        },
        [&](const FolderEntry &entry, Gruppenurteile::Urteil &u, bool &behalten) {
            const auto [gezeigt, bleibt] = titelseitenUrteil(offen.file, entry.name, *still);
            u.gezeigt = gezeigt;
            behalten = bleibt;
        });
    QStringList liste;
    for (std::size_t i = 0; i < alle.size(); ++i)
        if (gefunden[i].gezeigt.value_or(true))
            liste << alle[i].name;
    return liste;
}

std::vector<Gruppenordner> gruppenordnerLesen(const DataFolder &ordner, int *fehler)
{
    Opened offen;
    std::optional<AnchoredPath> pfad;
    const std::vector<FolderEntry> alle = gruppenordner(ordner, fehler, offen, pfad);
    if (alle.empty())
        return {};
    const auto gefunden = urteile(
        *pfad, alle, [](const Gruppenurteile::Urteil &u) { return !u.besitzer.has_value(); },
        [&](const FolderEntry &entry, Gruppenurteile::Urteil &u, bool &behalten) {
            u.besitzer = ownerIn(offen.file, entry.name);
            behalten = u.besitzer.has_value();
        });
    const std::optional<unsigned> gruppenBesitzer = besitzerVon(offen.file);
    // A pupil's thousands of folders have one owner: one look at her name.
    QHash<unsigned, QString> benutzer;
    std::vector<Gruppenordner> liste;
    liste.reserve(alle.size());
    for (std::size_t i = 0; i < alle.size(); ++i) {
        const std::optional<unsigned> besitzer = gefunden[i].besitzer;
        QString fremd;
        if (besitzer && !vertraut(*besitzer, gruppenBesitzer)) {
            if (!benutzer.contains(*besitzer))
                benutzer.insert(*besitzer, userName(*besitzer));
            fremd = benutzer.value(*besitzer);
        }
        liste.push_back({alle[i].name, fremd});
    }
    return liste;
}

QString fremderBesitzer(const FileHandle &gruppen, const QString &name)
{
    const std::optional<unsigned> besitzer = ownerIn(gruppen, name);
    if (!besitzer || vertraut(*besitzer, besitzerVon(gruppen)))
        return {};
    return userName(*besitzer);
}

void gruppenordnerVergessen()
{
    Gruppenurteile &kept = gruppenurteile();
    const std::lock_guard lock(kept.mutex);
    kept.urteile.clear();
}

int gruppenScrollMaximum(int gruppen)
{
    return gruppen > 0 ? gruppen - 1 : 0;
}

std::array<QString, Gruppenzeilen> gruppenzeilen(const QStringList &gruppen, int v)
{
    std::array<QString, Gruppenzeilen> zeilen;
    for (int i = 0; i < Gruppenzeilen; ++i) {
        if (v + i < 0 || v + i >= gruppen.size())
            break;
        zeilen[static_cast<std::size_t>(i)] = gruppen[v + i];
    }
    return zeilen;
}

QStringList kontenLesen(const QString &pfad, const QString &muster, int *fehler,
                        Ausgelassen *ausgelassen, LinkLook look)
{
    if (ausgelassen)
        *ausgelassen = Ausgelassen();
    return namen(eintraege(anchoredPath(pfad), EntryKind::File, muster, fehler, ausgelassen, look));
}

QStringList kontenLesenIn(const FileHandle &offen, const QString &pfad, const QString &muster,
                          int *fehler, Ausgelassen *ausgelassen)
{
    if (ausgelassen)
        *ausgelassen = Ausgelassen();
    return namen(eintraege(anchoredPath(pfad), EntryKind::File, muster, fehler, ausgelassen,
                           LinkLook::EachFile, &offen));
}

QString nichtAngezeigtText(const QString &ordner, const Ausgelassen &ausgelassen)
{
    QString pfad = ordner;
    if (!pfad.endsWith(QLatin1Char('/')))
        pfad += QLatin1Char('/');
    const auto dateien = [&pfad](const QStringList &namen) {
        QStringList liste;
        for (const QString &name : namen)
            liste << QLatin1Char('\'') + pfad + name + QLatin1Char('\'');
        return QLocale(QLocale::German).createSeparatedList(liste);
    };
    QStringList saetze;
    if (!ausgelassen.verknuepft.isEmpty()) {
        const QString rat =
            QStringLiteral("TIPPOMATIX öffnet solche Dateien nicht, damit niemand über sie die "
                           "Dateien anderer ändern kann. Eine Administratorin oder ein "
                           "Administrator kann sie prüfen und entfernen.");
        saetze << (ausgelassen.verknuepft.size() == 1
                       ? QStringLiteral("Die Datei %1 wird nicht angezeigt, weil sie eine "
                                        "Verknüpfung ist. %2")
                       : QStringLiteral("Die Dateien %1 werden nicht angezeigt, weil sie "
                                        "Verknüpfungen sind. %2"))
                      .arg(dateien(ausgelassen.verknuepft), rat);
    }
    // The file itself is the account or text; the second name is what
    // someone else made, perhaps outside the data folder, where the program
    // can't see it: removing the file would lose the account.
    if (const QStringList &zweite = ausgelassen.zweiteNamen; zweite.size() == 1) {
        saetze << QStringLiteral(
                      "Die Datei %1 wird nicht angezeigt, weil sie einen zweiten Namen hat (eine "
                      "harte Verknüpfung), vielleicht außerhalb der Datenablage, den jemand "
                      "anderes angelegt hat. TIPPOMATIX öffnet sie nicht, damit niemand über "
                      "diesen Namen die Dateien anderer ändern kann. Die Datei selbst ist in "
                      "Ordnung und soll bleiben: Entfernt werden muss der zweite Name. Eine "
                      "Administratorin oder ein Administrator findet ihn und seinen Ordner mit: "
                      "find / -xdev -samefile %1")
                      .arg(dateien(zweite));
    } else if (!zweite.isEmpty()) {
        saetze << QStringLiteral(
                      "Die Dateien %1 werden nicht angezeigt, weil sie zweite Namen haben (harte "
                      "Verknüpfungen), vielleicht außerhalb der Datenablage, die jemand anderes "
                      "angelegt hat; zwei von ihnen können auch Namen derselben Datei sein. "
                      "TIPPOMATIX öffnet sie nicht, damit niemand über diese Namen die Dateien "
                      "anderer ändern kann. Die Dateien selbst sind in Ordnung und sollen "
                      "bleiben: Entfernt werden müssen die zweiten Namen. Eine Administratorin "
                      "oder ein Administrator findet sie und ihre Ordner mit: find / -xdev "
                      "-samefile %2 (und ebenso für jede weitere Datei).")
                      .arg(dateien(zweite), dateien({zweite.front()}));
    }
    if (!ausgelassen.unlesbar.isEmpty())
        saetze << (ausgelassen.unlesbar.size() == 1
                       ? QStringLiteral("Die Datei %1 wird nicht angezeigt, weil ihr Name "
                                        "Zeichen enthält, die TIPPOMATIX nicht lesen kann (kein "
                                        "UTF-8); unter dem gezeigten Namen gibt es sie nicht. Eine "
                                        "Administratorin oder ein Administrator kann sie "
                                        "umbenennen oder entfernen.")
                       : QStringLiteral("Die Dateien %1 werden nicht angezeigt, weil ihre Namen "
                                        "Zeichen enthalten, die TIPPOMATIX nicht lesen kann (kein "
                                        "UTF-8); unter den gezeigten Namen gibt es sie nicht. "
                                        "Eine Administratorin oder ein Administrator kann sie "
                                        "umbenennen oder entfernen."))
                      .arg(dateien(ausgelassen.unlesbar));
    return saetze.join(QLatin1Char(' '));
}

} // namespace tpx
