#include "records/datafolderbuilder.h"

#include "records/datafolder.h"
#include "records/gruppeneinstellungen.h"
#include "records/kinderkonto.h"
#include "version.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace tpx {
namespace {

const QString exampleGroup = QStringLiteral("Klasse 1");
const QStringList exampleAccounts = {QStringLiteral("Anna"), QStringLiteral("Ben")};

// Copies one file unless the destination has it already, in any case of its
// name; a missing folder on the way is made.
void copyMissing(const DataFolder &folder, const QString &source, const QString &relative,
                 BuildReport &report)
{
    const PathResult target = folder.path(relative.split(QLatin1Char('/'), Qt::SkipEmptyParts));
    if (!target) {
        report.errors << target.message();
        return;
    }
    if (QFileInfo::exists(target.path()))
        return;
    const QString parent = QFileInfo(target.path()).absolutePath();
    if (!QDir().mkpath(parent) || !QFile::copy(source, target.path())) {
        report.errors << QStringLiteral("Die Datei '%1' kann nicht nach '%2' kopiert werden.")
                             .arg(source, target.path());
        return;
    }
    report.created << relative;
}

} // namespace

DataFolderBuilder::DataFolderBuilder() : sourceDir_(QString::fromUtf8(version::sourceDataDir)) {}

BuildReport DataFolderBuilder::build(const QString &destination) const
{
    BuildReport report;
    const DataFolder folder(destination);
    for (const QString &sub : {QStringLiteral("Gruppen"), QStringLiteral("Data/Tastatur"),
                               QStringLiteral("Data/Texte")}) {
        const PathResult path = folder.path(sub.split(QLatin1Char('/')));
        if (!path || QFileInfo(path.path()).isDir())
            continue;
        if (!QDir().mkpath(path.path()))
            report.errors
                << QStringLiteral("Der Ordner '%1' kann nicht angelegt werden.").arg(path.path());
        else
            report.created << sub + QLatin1Char('/');
    }
    if (!report.ok())
        return report;

    copyTree(destination, report);
    copyPictures(destination, report);

    const PathResult vorlage = folder.gruppenvorlage();
    if (!vorlage || !PfadVorhanden(vorlage.path()))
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
    files.sort();
    for (const QString &file : files)
        copyMissing(folder, file, source.relativeFilePath(file), report);
}

void DataFolderBuilder::copyPictures(const QString &destination, BuildReport &report) const
{
    const DataFolder folder(destination);
    const bool havePictures = !picturesDir_.isEmpty() && QFileInfo(picturesDir_).isDir();
    for (int n = 1; n <= lessonCount; ++n) {
        const PathResult target = folder.lektionsbild(n);
        if (target && QFileInfo::exists(target.path()))
            continue;
        const QString name = QStringLiteral("Lektion%1.bmp").arg(n);
        const QString source = QDir(picturesDir_).filePath(name);
        if (!havePictures) {
            // One message for the whole folder rather than thirty.
            report.errors
                << QStringLiteral("Der Ordner der Lektionsbilder '%1' fehlt.").arg(picturesDir_);
            return;
        }
        if (!QFileInfo(source).isFile()) {
            report.errors << QStringLiteral("Das Lektionsbild '%1' fehlt.").arg(source);
            continue;
        }
        copyMissing(folder, source, QStringLiteral("Data/Tastatur/") + name, report);
    }
}

void DataFolderBuilder::addExample(const QString &destination, BuildReport &report) const
{
    const DataFolder folder(destination);
    const Gruppenanlage gruppe = gruppeAnlegen(folder, exampleGroup);
    if (gruppe.ausgang == Gruppenanlage::Ausgang::Angelegt)
        report.created << QStringLiteral("Gruppen/%1/").arg(exampleGroup);
    else if (gruppe.ausgang != Gruppenanlage::Ausgang::SchonVorhanden) {
        report.errors << gruppe.meldung;
        return;
    }
    for (const QString &name : exampleAccounts) {
        // An account file that is there, even an empty one, stays as it is.
        const PathResult path = folder.kinderkonto(exampleGroup, name);
        if (path && QFileInfo::exists(path.path()))
            continue;
        const Kontoanlage konto = Kinderkonto::anlegen(folder, exampleGroup, name);
        if (!konto.ok())
            report.errors << konto.meldung;
        else if (konto.ausgang == Kontoanlage::Ausgang::Angelegt)
            report.created << QStringLiteral("Gruppen/%1/%2._").arg(exampleGroup, name);
    }
}

} // namespace tpx
