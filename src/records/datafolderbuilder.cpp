/*
 * Builds a data folder from the installation data and opens it to every user of the machine. build
 * makes the three base folders first and stops if one fails. Otherwise copyTree and copyPictures
 * fill in what is missing through copyMissing, which creates each file exclusively below an
 * anchored path. addExample runs last, and only if nothing has failed so far. shareWithEveryUser
 * walks a finished folder and sets modes through open descriptors. Every step adds to one
 * BuildReport instead of stopping at its first error.
 */
#include "records/datafolderbuilder.h"

#include "records/datafolder.h"
#include "records/gruppeneinstellungen.h"
#include "records/kinderkonto.h"
#include "records/lektionsplan.h"
#include "records/safefiles.h"
#include "version.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <sys/stat.h>

namespace tpx {
namespace {

// The group and accounts addExample makes; they also form its created entries, such as
// "Gruppen/Klasse 1/Anna._".
const QString exampleGroup = QStringLiteral("Klasse 1");
const QStringList exampleAccounts = {QStringLiteral("Anna"), QStringLiteral("Ben")};

// Makes every missing folder of `path` below the root; the root itself is
// made the ordinary way. Nothing below it is made through a link.
bool makeFolders(const AnchoredPath &path)
{
    // mkpath may pass through links, so only the root is made this way; each name below it goes
    // through makeFolder.
    if (!QDir().mkpath(path.root))
        return false;
    // The walk starts at the root with no parts and adds one name per step, so parts {Data,
    // Tastatur} make root/Data and then root/Data/Tastatur.
    AnchoredPath step{path.root, {}};
    for (const QString &part : path.parts) {
        step = step.child(part);
        const Opened made = makeFolder(step);
        // An existing name counts only if it opens as a folder; a file or a link under that name
        // fails the whole call.
        if (!made.ok() && !(made.error == EEXIST && isFolder(step)))
            return false;
    }
    return true;
}

// Copies one file unless the destination has it already, in any case of its
// name; a missing folder on the way is made. The new file is created
// exclusively, so nothing that is there is ever overwritten.
void copyMissing(const DataFolder &folder, const QString &source, const QString &relative,
                 BuildReport &report)
{
    // "Data/Texte/a.txt" becomes three names; a doubled or trailing slash adds no empty name.
    const PathResult target = folder.path(relative.split(QLatin1Char('/'), Qt::SkipEmptyParts));
    if (!target) {
        report.errors << target.message();
        return;
    }
    // anchoredPath gives nothing for a target outside the data folder's root.
    const auto anchored = anchoredPath(target.path(), target.root());
    const auto failed = [&] {
        report.errors << QStringLiteral("Die Datei '%1' kann nicht nach '%2' kopiert werden.")
                             .arg(source, target.path());
    };
    if (!anchored) {
        failed();
        return;
    }
    QFile in(source);
    if (!makeFolders(anchored->parent()) || !in.open(QIODevice::ReadOnly)) {
        failed();
        return;
    }
    // The whole source is read before the target is created.
    const QByteArray bytes = in.readAll();
    Opened out = openFile(*anchored, OpenFor::CreateExclusive);
    // An existing destination is kept silently and is reported neither as created nor as an error.
    if (!out.ok() && out.error == EEXIST)
        return;
    if (!out.ok() || in.error() != QFileDevice::NoError || writeAt(out.file, 0, bytes) != 0 ||
        out.file.close() != 0) {
        failed();
        return;
    }
    report.created << relative;
}

} // namespace

namespace {

// Sets the folder's own mode before listing it, then recurses into subfolders, so recursion depth
// follows the tree. Entries of any other kind are not touched.
void shareBelow(const AnchoredPath &folder, BuildReport &report)
{
    const auto refused = [&](const AnchoredPath &path) {
        report.errors << QStringLiteral("Die Rechte von '%1' können nicht gesetzt werden.")
                             .arg(path.root + QLatin1Char('/') + path.parts.join(QLatin1Char('/')));
    };
    const Opened self = openFolder(folder);
    // 01777 is read, write and search for all, plus the sticky bit.
    if (!self.ok() || ::fchmod(self.file.fd(), 01777) != 0) {
        refused(folder);
        return;
    }
    const auto entries = listFolder(folder);
    if (!entries) {
        refused(folder);
        return;
    }
    for (const FolderEntry &entry : *entries) {
        const AnchoredPath path = folder.child(entry.name);
        if (entry.kind == EntryKind::Folder) {
            shareBelow(path, report);
        } else if (entry.kind == EntryKind::File) {
            const Opened file = openFile(path, OpenFor::Read);
            if (!file.ok() || ::fchmod(file.file.fd(), 0666) != 0)
                refused(path);
        }
    }
}

} // namespace

BuildReport shareWithEveryUser(const QString &destination)
{
    BuildReport report;
    // Anchored at itself, the path has no parts and its root is the destination.
    const auto root = anchoredPath(destination, destination);
    if (!root) {
        report.errors << QStringLiteral("Den Ordner '%1' gibt es nicht.").arg(destination);
        return report;
    }
    // The start-up's write test, run once as whoever prepares the folder,
    // so that a folder nobody can write is said here and not first at a
    // child's start; it leaves nothing behind.
    if (const WriteResult probe = schreibprobeSchreiben(DataFolder(destination)); !probe)
        report.errors << probe.message();
    shareBelow(*root, report);
    return report;
}

// picturesDir_ stays empty until it is set, so copyPictures reports it missing.
DataFolderBuilder::DataFolderBuilder() : sourceDir_(QString::fromUtf8(version::sourceDataDir)) {}

BuildReport DataFolderBuilder::build(const QString &destination) const
{
    BuildReport report;
    const DataFolder folder(destination);
    for (const QString &sub : {QStringLiteral("Gruppen"), QStringLiteral("Data/Tastatur"),
                               QStringLiteral("Data/Texte")}) {
        const PathResult path = folder.path(sub.split(QLatin1Char('/')));
        // A path refused by the data folder leaves anchored empty and is reported under
        // path.path().
        const auto anchored = path ? anchoredPath(path.path(), path.root()) : std::nullopt;
        // A folder that is already there is neither made nor reported.
        if (anchored && isFolder(*anchored))
            continue;
        if (!anchored || !makeFolders(*anchored))
            report.errors
                << QStringLiteral("Der Ordner '%1' kann nicht angelegt werden.").arg(path.path());
        else
            report.created << sub + QLatin1Char('/');
    }
    // Nothing is copied into a data folder that lacks a base folder.
    if (!report.ok())
        return report;

    copyTree(destination, report);
    copyPictures(destination, report);

    // The template is checked after copyTree, so one copied from the source tree counts.
    const PathResult vorlage = folder.gruppenvorlage();
    if (!vorlage || !PfadVorhanden(vorlage.path(), vorlage.root()))
        report.errors << QStringLiteral("Die Vorlage 'Gruppen/TPX.ein' fehlt: Sie ist nicht in "
                                        "'%1'.")
                             .arg(sourceDir_);
    if (example_ && report.ok())
        addExample(destination, report);
    return report;
}

void DataFolderBuilder::copyTree(const QString &destination, BuildReport &report) const
{
    const QDir source(sourceDir_);
    if (!source.exists()) {
        report.errors << QStringLiteral("Den Ordner '%1' gibt es nicht.").arg(sourceDir_);
        return;
    }
    const DataFolder folder(destination);
    // Hidden files (such as placeholders that keep an empty folder in git)
    // are not installation data.
    QDirIterator it(sourceDir_, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    QStringList files;
    while (it.hasNext())
        files << it.next();
    // Sorting makes the order of created and errors the same on every run.
    files.sort();
    for (const QString &file : files)
        copyMissing(folder, file, source.relativeFilePath(file), report);
}

void DataFolderBuilder::copyPictures(const QString &destination, BuildReport &report) const
{
    const DataFolder folder(destination);
    const bool havePictures = !picturesDir_.isEmpty() && QFileInfo(picturesDir_).isDir();
    for (int n = 1; n <= KursLektionen; ++n) {
        const PathResult target = folder.lektionsbild(n);
        // A picture already in place is skipped before the pictures folder is checked, so a
        // complete destination needs no pictures folder.
        if (dateiVorhanden(target))
            continue;
        const QString name = QStringLiteral("Lektion%1.bmp").arg(n);
        const QString source = QDir(picturesDir_).filePath(name);
        if (!havePictures) {
            // One message for the whole folder rather than thirty.
            report.errors
                << QStringLiteral("Der Ordner der Lektionsbilder '%1' fehlt.").arg(picturesDir_);
            // Stops at the first missing picture, so the message appears once.
            return;
        }
        if (!QFileInfo(source).isFile()) {
            report.errors << QStringLiteral("Das Lektionsbild '%1' fehlt.").arg(source);
            // A single missing picture is reported, and the remaining lessons are still copied.
            continue;
        }
        copyMissing(folder, source, QStringLiteral("Data/Tastatur/") + name, report);
    }
}

void DataFolderBuilder::addExample(const QString &destination, BuildReport &report) const
{
    const DataFolder folder(destination);
    const Gruppenanlage gruppe = gruppeAnlegen(folder, exampleGroup);
    // An existing group is used quietly; any other outcome stops before the accounts.
    if (gruppe.ausgang == Gruppenanlage::Ausgang::Angelegt)
        report.created << QStringLiteral("Gruppen/%1/").arg(exampleGroup);
    else if (gruppe.ausgang != Gruppenanlage::Ausgang::SchonVorhanden) {
        report.errors << gruppe.meldung;
        return;
    }
    for (const QString &name : exampleAccounts) {
        // An account file that is there, even an empty one, stays as it is.
        const PathResult path = folder.kinderkonto(exampleGroup, name);
        if (dateiVorhanden(path))
            continue;
        const Kontoanlage konto = Kinderkonto::anlegen(folder, exampleGroup, name);
        if (!konto.ok())
            report.errors << konto.meldung;
        else if (konto.ausgang == Kontoanlage::Ausgang::Angelegt)
            report.created << QStringLiteral("Gruppen/%1/%2._").arg(exampleGroup, name);
    }
}

} // namespace tpx
