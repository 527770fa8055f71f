#include "records/datafolder.h"

#include "platform/codepage1252.h"
#include "records/safefiles.h"
#include "records/sharedstate.h"

#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>

namespace tpx {
namespace {

const QString forbiddenCharacters = QStringLiteral("/\\<>:\"|?*");
const QString kontoEnding = QStringLiteral("._");

QString withoutTrailingSlash(QString name)
{
    while (name.endsWith(QLatin1Char('/')))
        name.chop(1);
    return name;
}

bool wanted(const FolderEntry &entry, QDir::Filters filters)
{
    if (entry.name.startsWith(QLatin1Char('.')) && !(filters & QDir::Hidden))
        return false;
    switch (entry.kind) {
    case EntryKind::File:
        return bool(filters & QDir::Files);
    case EntryKind::Folder:
        return bool(filters & QDir::Dirs);
    case EntryKind::Other:
        return bool(filters & QDir::System);
    }
    return false;
}

// The entry of an open folder whose name is `name`, or else one that equals
// it without regard to case. The exact name is looked at first, by itself:
// the folder is listed only when that name is missing (or not of a wanted
// kind), so finding a name costs the same in a folder of a thousand entries.
std::optional<QString> findInOpen(const FileHandle &folder, const QString &name,
                                  QDir::Filters filters)
{
    if (const auto kind = entryKindIn(folder, name); kind && wanted({name, *kind}, filters))
        return name;
    const auto entries = listFolderIn(folder);
    if (!entries)
        return std::nullopt;
    std::optional<QString> other;
    for (const FolderEntry &entry : *entries) {
        if (!wanted(entry, filters))
            continue;
        if (entry.name == name)
            return name;
        if (!other && entry.name.compare(name, Qt::CaseInsensitive) == 0)
            other = entry.name;
    }
    return other;
}

std::optional<QString> findIn(const AnchoredPath &folder, const QString &name,
                              QDir::Filters filters)
{
    const Opened open = openFolder(folder);
    if (!open.ok())
        return std::nullopt;
    return findInOpen(open.file, name, filters);
}

// Every step below `base` found without regard to case where it exists;
// a step that does not exist keeps its spelling, as do all after it. A link
// is found like any other name, so that opening it is refused rather than a
// second spelling made beside it. The walk holds each folder open for the
// next step, so no step walks the path from the root again.
QString resolve(const QString &base, const QStringList &parts, bool *allFound = nullptr)
{
    if (allFound)
        *allFound = true;
    QString path = base;
    const std::optional<AnchoredPath> root = anchoredPath(base, base);
    // Where every name is there as written, the run's kept folders reach the
    // last one's folder in one look, and one more finds the last name.
    if (root && !parts.isEmpty() && std::ranges::all_of(parts, isSinglePart)) {
        AnchoredPath parent = *root;
        parent.parts = parts.mid(0, parts.size() - 1);
        if (const Opened folder = openFolder(parent);
            folder.ok() && entryKindIn(folder.file, parts.last())) {
            if (!path.endsWith(QLatin1Char('/')))
                path += QLatin1Char('/');
            return path + parts.join(QLatin1Char('/'));
        }
    }
    Opened folder;
    if (root)
        folder = openFolder(*root);
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString &part = parts[i];
        std::optional<QString> found;
        if (folder.ok())
            found = findInOpen(folder.file, part, QDir::AllEntries | QDir::Hidden | QDir::System);
        if (!found) {
            folder = Opened();
            if (allFound)
                *allFound = false;
        } else if (i + 1 < parts.size()) {
            // Not a folder (a file, a link): the steps after it are not there.
            Opened next = openFolderIn(folder.file, *found);
            folder = std::move(next);
        }
        if (!path.endsWith(QLatin1Char('/')))
            path += QLatin1Char('/');
        path += found.value_or(part);
    }
    return path;
}

// The names below the data folder of a group's account, or why there are none.
Result<QStringList> kontoTeile(const QString &gruppe, const QString &konto)
{
    const QString group = withoutTrailingSlash(gruppe);
    if (group.isEmpty())
        return Result<QStringList>::failure(QStringLiteral("Es ist keine Gruppe gewählt."));
    const QString file = konto.endsWith(kontoEnding) ? konto : konto + kontoEnding;
    if (file == kontoEnding)
        return Result<QStringList>::failure(QStringLiteral("Es ist kein Konto gewählt."));
    return QStringList{QStringLiteral("Gruppen"), group, file};
}

// CON, PRN, AUX, NUL, CONIN$, CONOUT$, COM0-9 and LPT0-9 name devices on
// Windows, with any extension and in any case, blanks before the extension
// dropped ("CON .txt"): a share can't hold a file of such a name. Windows
// counts the superscript digits 1 to 3 as well.
bool isDeviceName(const QString &name)
{
    static const QRegularExpression device(
        QStringLiteral("^(CON|PRN|AUX|NUL|CONIN\\$|CONOUT\\$|(COM|LPT)[0-9\u00B9\u00B2\u00B3]) *"
                       "(\\..*)?$"),
        QRegularExpression::CaseInsensitiveOption);
    return device.match(name.trimmed()).hasMatch();
}

// The kept paths of the installation's lessons and pictures and of the
// accounts, by data folder and the names asked for. The start-up's checks
// run on a thread of their own.
struct KeptPaths {
    std::mutex mutex;
    QHash<QString, QString> paths;
};

KeptPaths &keptPaths()
{
    static KeptPaths kept;
    return kept;
}

} // namespace

NameCheck checkName(const QString &name)
{
    const auto refused = [](const QString &message) {
        return NameCheck{NameCheck::Verdict::Refused, message};
    };
    if (name.isEmpty())
        return NameCheck{NameCheck::Verdict::Empty, QString()};
    if (name.trimmed().isEmpty())
        return refused(QStringLiteral("Der Name darf nicht nur aus Leerzeichen bestehen."));
    for (QChar c : name) {
        if (c.category() == QChar::Other_Control)
            return refused(QStringLiteral("Der Name darf keine Steuerzeichen enthalten."));
        if (forbiddenCharacters.contains(c))
            return refused(QStringLiteral("Der Name darf keines dieser Zeichen enthalten: "
                                          "/ \\ < > : \" | ? *"));
    }
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return refused(QStringLiteral("Die Namen \".\" und \"..\" sind nicht erlaubt."));
    if (name.endsWith(QLatin1Char('.')) || name.endsWith(QLatin1Char(' ')))
        return refused(
            QStringLiteral("Der Name darf nicht mit einem Punkt oder einem Leerzeichen enden."));
    if (name.startsWith(QLatin1Char('.')))
        return refused(QStringLiteral("Der Name darf nicht mit einem Punkt beginnen: Solche "
                                      "Namen zeigt die Liste nicht an."));
    if (isDeviceName(name))
        return refused(QStringLiteral("Der Name \"%1\" ist unter Windows einem Gerät "
                                      "vorbehalten und kann in einer Datenablage auf einem "
                                      "Netzlaufwerk nicht gespeichert werden.")
                           .arg(name));
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (!cp1252::toByte(name[i])) {
            // A character beyond the basic plane is shown whole, not half.
            const qsizetype length = (name[i].isHighSurrogate() && i + 1 < name.size()) ? 2 : 1;
            return refused(QStringLiteral("Der Name enthält das Zeichen \"%1\", das Tippomatix "
                                          "nicht speichern kann.")
                               .arg(name.mid(i, length)));
        }
    }
    return NameCheck{};
}

QString nameRefusedTitle()
{
    return QStringLiteral("Unzulässiger Name");
}

bool fitsRecordFiles(const QString &name)
{
    return cp1252::canEncode(name);
}

std::optional<QString> findEntry(const QString &folder, const QString &name, QDir::Filters filters,
                                 const QString &root)
{
    const auto anchored = anchoredPath(folder, root);
    if (!anchored)
        return std::nullopt;
    return findIn(*anchored, name, filters);
}

std::optional<QString> findEntryIn(const FileHandle &folder, const QString &name,
                                   QDir::Filters filters)
{
    return findInOpen(folder, name, filters);
}

bool PfadVorhanden(const QString &path, const QString &root)
{
    const QString name = NameAusPfad(path);
    if (name.isEmpty())
        return false;
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QString anchor = root;
    const QString run = lauf().Datenablage;
    if (anchor.isEmpty() && !run.isEmpty() && anchoredPath(absolute, run).has_value())
        anchor = run;
    if (anchor.isEmpty()) {
        // Outside the run's data folder (a folder the teacher is about to
        // choose): the deepest folder that exists as written is the root.
        anchor = QFileInfo(absolute).absolutePath();
        while (anchor.size() > 1 && !QFileInfo(anchor).isDir())
            anchor = QFileInfo(anchor).absolutePath();
    }
    const auto anchored = anchoredPath(absolute, anchor);
    if (!anchored)
        return false;
    // The folders are found without regard to case as well, as the whole
    // path is on Windows.
    Opened folder = openFolder(AnchoredPath{anchored->root, {}});
    for (qsizetype i = 0; folder.ok() && i + 1 < anchored->parts.size(); ++i) {
        const auto found = findInOpen(folder.file, anchored->parts[i], QDir::Dirs | QDir::Hidden);
        if (!found)
            return false;
        Opened next = openFolderIn(folder.file, *found);
        folder = std::move(next);
    }
    return folder.ok() && findInOpen(folder.file, name, QDir::Files).has_value();
}

bool ordnerVorhanden(const PathResult &path)
{
    if (!path)
        return false;
    const auto anchored = anchoredPath(path.path(), path.root());
    return anchored && isFolder(*anchored);
}

bool dateiVorhanden(const PathResult &path)
{
    if (!path)
        return false;
    const auto anchored = anchoredPath(path.path(), path.root());
    return anchored && isFile(*anchored);
}

QString NameAusPfad(const QString &path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

bool istTextmarke(const QString &dateiname)
{
    const QString textordner = QStringLiteral("Data/Texte/");
    for (const char *marke : Ordnermarken) {
        const QString pfad = QString::fromLatin1(marke);
        if (pfad.startsWith(textordner) &&
            pfad.mid(textordner.size()).compare(dateiname, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

DataFolder::DataFolder(const QString &root) : root_(root)
{
    if (!root_.endsWith(QLatin1Char('/')))
        root_ += QLatin1Char('/');
}

DataFolder DataFolder::current()
{
    return DataFolder(lauf().Datenablage);
}

PathResult DataFolder::path(const QStringList &parts) const
{
    return path(parts, nullptr);
}

PathResult DataFolder::path(const QStringList &parts, bool *allFound) const
{
    for (const QString &part : parts) {
        if (!isSinglePart(part))
            return PathResult::refused(
                QStringLiteral("Der Name \"%1\" kann in der Datenablage nicht verwendet werden.")
                    .arg(part));
    }
    const QString built = resolve(root_, parts, allFound);
    // Single names can't leave the folder; this is the last line of defence
    // should a part ever slip through. Links below the root are refused
    // where the path is opened.
    const QString cleanRoot = QDir::cleanPath(root_) + QLatin1Char('/');
    if (!QDir::cleanPath(built).startsWith(cleanRoot))
        return PathResult::refused(
            QStringLiteral("Der Pfad \"%1\" liegt nicht in der Datenablage.").arg(built));
    return PathResult::found(built, root_);
}

PathResult DataFolder::gruppen() const
{
    return path({QStringLiteral("Gruppen")});
}

PathResult DataFolder::gruppenordner(const QString &gruppe) const
{
    const QString name = withoutTrailingSlash(gruppe);
    if (name.isEmpty())
        return PathResult::refused(QStringLiteral("Es ist keine Gruppe gewählt."));
    return path({QStringLiteral("Gruppen"), name});
}

PathResult DataFolder::gruppeneinstellungen(const QString &gruppe) const
{
    const QString name = withoutTrailingSlash(gruppe);
    if (name.isEmpty())
        return PathResult::refused(QStringLiteral("Es ist keine Gruppe gewählt."));
    return path({QStringLiteral("Gruppen"), name, QStringLiteral("TPX.ein")});
}

PathResult DataFolder::gruppenvorlage() const
{
    return path({QStringLiteral("Gruppen"), QStringLiteral("TPX.ein")});
}

PathResult DataFolder::kinderkonto(const QString &gruppe, const QString &konto) const
{
    const Result<QStringList> teile = kontoTeile(gruppe, konto);
    return teile ? path(teile.value()) : PathResult::refused(teile.message());
}

PathResult DataFolder::kinderkontoGemerkt(const QString &gruppe, const QString &konto) const
{
    const Result<QStringList> teile = kontoTeile(gruppe, konto);
    return teile ? gemerkt(teile.value()) : PathResult::refused(teile.message());
}

PathResult DataFolder::lektionsplan(int lektion) const
{
    if (lektion < 1)
        return PathResult::refused(QStringLiteral("Die Lektion %1 gibt es nicht.").arg(lektion));
    return installiert(QStringLiteral("Lektion%1.txt").arg(lektion));
}

PathResult DataFolder::lektionsbild(int lektion) const
{
    if (lektion < 1)
        return PathResult::refused(QStringLiteral("Die Lektion %1 gibt es nicht.").arg(lektion));
    return installiert(QStringLiteral("Lektion%1.bmp").arg(lektion));
}

PathResult DataFolder::installiert(const QString &name) const
{
    // Finding a name without regard to case lists every folder on the way,
    // Data/Tastatur with its 60 entries among them: on a share that is a
    // wait at every pass end, for names that never change in a run.
    return gemerkt({QStringLiteral("Data"), QStringLiteral("Tastatur"), name});
}

PathResult DataFolder::gemerkt(const QStringList &parts) const
{
    KeptPaths &kept = keptPaths();
    const QString key = root_ + QLatin1Char('\n') + parts.join(QLatin1Char('\n'));
    {
        const std::lock_guard lock(kept.mutex);
        if (const auto found = kept.paths.constFind(key); found != kept.paths.cend())
            return PathResult::found(*found, root_);
    }
    // Only a file that is there is kept: one that is missing is looked for
    // again, once it may have come.
    bool there = false;
    PathResult found = path(parts, &there);
    if (found && there) {
        const std::lock_guard lock(kept.mutex);
        kept.paths.insert(key, found.path());
    }
    return found;
}

bool isSinglePart(const QString &part)
{
    return !part.isEmpty() && part != QLatin1String(".") && part != QLatin1String("..") &&
           !part.contains(QLatin1Char('/')) && !part.contains(QLatin1Char('\\')) &&
           !part.contains(QChar(0));
}

bool gemerktenPfadVergessen(const QString &path)
{
    KeptPaths &kept = keptPaths();
    const std::lock_guard lock(kept.mutex);
    return kept.paths.removeIf([&path](const auto &entry) { return entry.value() == path; }) > 0;
}

PathResult DataFolder::uebungstext(const QString &name) const
{
    if (name.isEmpty())
        return PathResult::refused(QStringLiteral("Es ist kein Text gewählt."));
    return uebungstextDatei(name + QStringLiteral(".txt"));
}

PathResult DataFolder::uebungstextDatei(const QString &dateiname) const
{
    if (dateiname.isEmpty())
        return PathResult::refused(QStringLiteral("Es ist kein Text gewählt."));
    return path({QStringLiteral("Data"), QStringLiteral("Texte"), dateiname});
}

PathResult DataFolder::schreibprobe() const
{
    return path({QStringLiteral("lzf75.tst")});
}

std::optional<QString> fremdeDateiText(const QString &path, const QString &root, int error)
{
    if (error != EPERM && error != EACCES)
        return std::nullopt;
    const auto anchored = anchoredPath(path, root);
    const std::optional<QString> owner =
        anchored ? otherOwnerInStickyFolder(*anchored) : std::nullopt;
    if (!owner)
        return std::nullopt;
    return QStringLiteral("'%1' gehört dem Benutzer \"%2\". In der Datenablage darf nur er "
                          "es löschen oder umbenennen; eine Administratorin oder ein "
                          "Administrator kann es entfernen.")
        .arg(path, *owner);
}

QString fehlendeOrdnerrechte(const FolderAccess &access)
{
    QStringList fehlend;
    if (!access.read)
        fehlend << QStringLiteral("das Leserecht (r)");
    if (!access.enter)
        fehlend << QStringLiteral("das Recht, ihn zu betreten (x)");
    return fehlend.join(QStringLiteral(" und "));
}

namespace {

// Why a file could not be written, in words for the user.
QString schreibGrund(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
        return QStringLiteral("Das Schreibrecht fehlt");
    case EROFS:
        return QStringLiteral("Die Datenablage ist schreibgeschützt");
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("Auf dem Datenträger ist kein Platz mehr");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("Der Ordner ist nicht da");
    case EEXIST:
        return QStringLiteral("Jeder versuchte Name war schon vergeben");
    default:
        return QStringLiteral("Das System meldet den Fehler %1 (%2)")
            .arg(error)
            .arg(QString::fromLocal8Bit(std::strerror(error)));
    }
}

WriteResult schreibprobeMisslungen(const QString &file, int error)
{
    const QString grund = QStringLiteral("Die Schreibprobe '%1' konnte nicht geschrieben "
                                         "werden. %2.")
                              .arg(file, schreibGrund(error));
    // A missing right is told as one, as every other write tells it; the
    // start-up shows only the reason after the blank line.
    if (fehltSchreibrecht(error))
        return WriteResult::failure(WriteError::NoRight, kindKeinSchreibrechtText(file) +
                                                             QStringLiteral("\n\n") + grund);
    noteOutcome(error, true);
    if (failureOf(error) == FileFailure::Unreachable)
        return WriteResult::failure(WriteError::Unreachable,
                                    ablageNichtErreichbarText() + QStringLiteral("\n\n") + grund);
    return WriteResult::failure(WriteError::CannotWrite, grund);
}

// Removes the write test's file `name`: a server that still holds the file
// (EBUSY) is given a moment. When it stays, this user's older leftovers in
// the folder go now, so that a share busy at every start gathers none.
void schreibprobeEntfernen(const FileHandle &ordner, const AnchoredPath &probe, const QString &name)
{
    const AnchoredPath datei = probe.parent().child(name);
    int removed = removeEntry(datei, false);
    for (int wartezeit : {50, 100, 200}) {
        if (removed != EBUSY)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(wartezeit));
        removed = removeEntry(datei, false);
    }
    if (removed == 0 || removed == ENOENT)
        return;
    if (const auto entries = listFolderIn(ordner))
        removeOwnLeftovers(probe.parent(), *entries);
}

} // namespace

WriteResult schreibprobeSchreiben(const DataFolder &folder)
{
    const auto root = anchoredPath(folder.root(), folder.root());
    const Opened ordner = root ? openFolder(*root) : Opened{FileHandle(), ENOENT, false};
    if (!ordner.ok())
        return schreibprobeMisslungen(folder.root() + QStringLiteral("lzf75.tst"), ordner.error);
    return schreibprobeSchreiben(folder, ordner.file);
}

WriteResult schreibprobeSchreiben(const DataFolder &folder, const FileHandle &ordner)
{
    // The test's file is one of its own beside the name "lzf75.tst", which
    // is never itself made: that name's spelling in the folder does not
    // matter, and on a share each look for it would be a round trip.
    const QString schreibprobe = folder.root() + QStringLiteral("lzf75.tst");
    const auto anchored = anchoredPath(schreibprobe, folder.root());
    if (!anchored)
        return schreibprobeMisslungen(schreibprobe, ENOENT);
    // A file of its own under a name nobody can guess, made exclusively and
    // removed again: whatever another user plants in the shared folder
    // (a fifo, a link, a file of theirs) can neither fail the test nor be
    // written through by it.
    const QByteArray satz = StringSatz::encode(QStringLiteral("Test")).value_or(QByteArray());
    for (int versuch = 0; versuch < kHiddenNameTries; ++versuch) {
        const QString name =
            QStringLiteral(".~") + anchored->name() + QLatin1Char('.') + randomNameSuffix();
        const QString pfad = folder.root() + name;
        Opened probe = openFileIn(ordner, name, OpenFor::CreateExclusive);
        if (!probe.ok() && probe.error == EEXIST)
            continue;
        if (!probe.ok())
            return schreibprobeMisslungen(pfad, probe.error);
        int error = writeAt(probe.file, 0, satz);
        const int closed = probe.file.close();
        if (error == 0)
            error = closed;
        if (error != 0) {
            (void)removeEntry(anchored->parent().child(name), false);
            return schreibprobeMisslungen(pfad, error);
        }
        // Written and closed, the file has proven the right. Its removal can
        // fail for reasons that say nothing about it: a share's server still
        // busy with the file just closed, or another user who deleted it
        // first. A file left behind is removed as a leftover later.
        schreibprobeEntfernen(ordner, *anchored, name);
        noteOutcome(0, true);
        return WriteResult::success();
    }
    return schreibprobeMisslungen(folder.root(), EEXIST);
}

} // namespace tpx
