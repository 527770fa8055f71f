#include "records/datafolder.h"

#include "platform/codepage1252.h"
#include "records/sharedstate.h"

#include <QFileInfo>

namespace tpx {
namespace {

const QString forbiddenCharacters = QStringLiteral("/\\<>:\"|?*");
const QString kontoEnding = QStringLiteral("._");

// A part of a path is one name: no separator of either platform, not a
// reference to a folder above or the folder itself.
bool isSinglePart(const QString &part)
{
    return !part.isEmpty() && part != QLatin1String(".") && part != QLatin1String("..") &&
           !part.contains(QLatin1Char('/')) && !part.contains(QLatin1Char('\\')) &&
           !part.contains(QChar(0));
}

QString withoutTrailingSlash(QString name)
{
    while (name.endsWith(QLatin1Char('/')))
        name.chop(1);
    return name;
}

// Every step below `base` found without regard to case where it exists;
// a step that does not exist keeps its spelling, as do all after it.
QString resolve(const QString &base, const QStringList &parts)
{
    QString path = base;
    bool exists = QFileInfo(base).isDir();
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString &part = parts[i];
        std::optional<QString> found;
        if (exists) {
            found = findEntry(
                path, part, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        }
        exists = found.has_value();
        if (!path.endsWith(QLatin1Char('/')))
            path += QLatin1Char('/');
        path += found.value_or(part);
    }
    return path;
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

std::optional<QString> findEntry(const QString &folder, const QString &name, QDir::Filters filters)
{
    const QStringList entries = QDir(folder).entryList(filters, QDir::Name);
    if (entries.contains(name))
        return name;
    for (const QString &entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return std::nullopt;
}

bool PfadVorhanden(const QString &path)
{
    const QString name = NameAusPfad(path);
    if (name.isEmpty())
        return false;
    const QString absolute = QFileInfo(path).absoluteFilePath();
    const qsizetype cut = absolute.lastIndexOf(QLatin1Char('/'));
    const QString folderPath = absolute.left(cut + 1);

    // The folders are found without regard to case as well, as the whole
    // path is on Windows.
    QString folder = QStringLiteral("/");
    if (!QFileInfo(folderPath).isDir()) {
        for (const QString &part : folderPath.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
            const auto found =
                findEntry(folder, part, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
            if (!found)
                return false;
            folder += *found + QLatin1Char('/');
        }
    } else {
        folder = folderPath;
    }
    return findEntry(folder, name, QDir::Files | QDir::NoDotAndDotDot).has_value();
}

QString NameAusPfad(const QString &path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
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
    for (const QString &part : parts) {
        if (!isSinglePart(part))
            return PathResult::refused(
                QStringLiteral("Der Name \"%1\" kann in der Datenablage nicht verwendet werden.")
                    .arg(part));
    }
    const QString built = resolve(root_, parts);
    // Single names can't leave the folder; this is the last line of defence
    // should a part ever slip through.
    const QString cleanRoot = QDir::cleanPath(root_) + QLatin1Char('/');
    if (!QDir::cleanPath(built).startsWith(cleanRoot))
        return PathResult::refused(
            QStringLiteral("Der Pfad \"%1\" liegt nicht in der Datenablage.").arg(built));
    return PathResult::found(built);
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
    const QString group = withoutTrailingSlash(gruppe);
    if (group.isEmpty())
        return PathResult::refused(QStringLiteral("Es ist keine Gruppe gewählt."));
    const QString file = konto.endsWith(kontoEnding) ? konto : konto + kontoEnding;
    if (file == kontoEnding)
        return PathResult::refused(QStringLiteral("Es ist kein Konto gewählt."));
    return path({QStringLiteral("Gruppen"), group, file});
}

PathResult DataFolder::lektionsplan(int lektion) const
{
    if (lektion < 1)
        return PathResult::refused(QStringLiteral("Die Lektion %1 gibt es nicht.").arg(lektion));
    return path({QStringLiteral("Data"), QStringLiteral("Tastatur"),
                 QStringLiteral("Lektion%1.txt").arg(lektion)});
}

PathResult DataFolder::lektionsbild(int lektion) const
{
    if (lektion < 1)
        return PathResult::refused(QStringLiteral("Die Lektion %1 gibt es nicht.").arg(lektion));
    return path({QStringLiteral("Data"), QStringLiteral("Tastatur"),
                 QStringLiteral("Lektion%1.bmp").arg(lektion)});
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

WriteResult schreibprobeSchreiben(const DataFolder &folder)
{
    const PathResult file = folder.schreibprobe();
    if (!file)
        return WriteResult::failure(WriteError::CannotWrite, file.message());
    return Satzspeicher(file.path())
        .writeString(1, QStringLiteral("Test"), CreateMode::CreateIfMissing);
}

} // namespace tpx
