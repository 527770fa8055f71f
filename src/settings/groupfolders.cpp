#include "settings/groupfolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tpx {
namespace {

const QDir::Filters everyEntry =
    QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;

QString withoutTrailingSlash(QString path)
{
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

GroupChange failed(const QString &text)
{
    return GroupChange{GroupChange::Outcome::Failed, QStringLiteral("Tippomatix"), text};
}

// The folder of an existing group, found without regard to case.
std::optional<QString> existingGroup(const DataFolder &folder, const QString &gruppe,
                                     GroupChange &error)
{
    const PathResult path = folder.gruppenordner(gruppe);
    if (!path) {
        error = failed(path.message());
        return std::nullopt;
    }
    const QString ordner = withoutTrailingSlash(path.path());
    const QFileInfo info(ordner);
    if (!info.isDir() && !info.isSymLink()) {
        error = failed(QStringLiteral("Die Gruppe „%1“ gibt es nicht mehr. Vielleicht wurde sie "
                                      "an einem anderen Computer entfernt oder umbenannt.")
                           .arg(withoutTrailingSlash(gruppe)));
        return std::nullopt;
    }
    return ordner;
}

} // namespace

GroupChange gruppeEntfernen(const DataFolder &folder, const QString &gruppe)
{
    GroupChange error;
    const std::optional<QString> ordner = existingGroup(folder, gruppe, error);
    if (!ordner)
        return error;
    const QString name = NameAusPfad(*ordner);
    if (QFileInfo(*ordner).isSymLink()) {
        if (!QFile::remove(*ordner))
            return failed(QStringLiteral("Die Gruppe „%1“ konnte nicht entfernt werden.").arg(name));
        return GroupChange{};
    }

    const QFileInfoList entries = QDir(*ordner).entryInfoList(everyEntry, QDir::Name);
    for (const QFileInfo &entry : entries) {
        // isDir() looks through a link: a link to a folder counts as one.
        if (entry.isDir()) {
            return GroupChange{
                GroupChange::Outcome::HasSubfolder, QStringLiteral("Hinweis"),
                QStringLiteral(
                    "In der Gruppe '%1' befinden sich noch Kinderkonten. Eine klasse kann erst "
                    "gelöscht werden, wenn ALLE darin befidlichen Kinderkonten gelöscht worden "
                    "sind. Klicken Sie dazu mit der linken Maustaste auf die klasse und im "
                    "Folgemenü auf 'Konten der Kinder'. Aus der sodann erscheinenden Kontenliste "
                    "entfernen sie alle Einträge (Kinder).")
                    .arg(name)};
        }
    }
    for (const QFileInfo &entry : entries) {
        // Removing a link unlinks the link itself.
        if (!QFile::remove(entry.filePath()))
            return failed(QStringLiteral("Die Datei „%1“ in der Gruppe „%2“ konnte nicht "
                                         "gelöscht werden. Die Gruppe bleibt bestehen.")
                              .arg(entry.fileName(), name));
    }
    if (!QDir().rmdir(*ordner))
        return failed(
            QStringLiteral("Der Ordner der Gruppe „%1“ konnte nicht entfernt werden.").arg(name));
    return GroupChange{};
}

GroupChange umbenennenPruefen(const DataFolder &folder, const QString &alt, const QString &neu)
{
    const NameCheck check = checkName(neu);
    if (!check.allowed()) {
        const QString text = check.verdict == NameCheck::Verdict::Empty
                                 ? QStringLiteral("Bitte geben Sie einen Namen ein.")
                                 : check.message;
        return GroupChange{GroupChange::Outcome::Refused, nameRefusedTitle(), text};
    }
    GroupChange error;
    const std::optional<QString> ordner = existingGroup(folder, alt, error);
    if (!ordner)
        return error;
    // The rule above keeps the name to one part; the helper checks that the
    // path stays inside the data folder.
    if (const PathResult target = folder.path({QStringLiteral("Gruppen"), neu}); !target)
        return GroupChange{GroupChange::Outcome::Refused, nameRefusedTitle(), target.message()};

    const QString eigenerName = NameAusPfad(*ordner);
    const QString gruppen = ordner->left(ordner->size() - eigenerName.size());
    const QStringList entries = QDir(gruppen).entryList(everyEntry);
    for (const QString &entry : entries) {
        if (entry != eigenerName && entry.compare(neu, Qt::CaseInsensitive) == 0) {
            return GroupChange{
                GroupChange::Outcome::Taken, QStringLiteral("Gruppe umbenennen"),
                QStringLiteral("Den Namen „%1“ hat schon die Gruppe „%2“. Bitte wählen Sie einen "
                               "anderen Namen.")
                    .arg(neu, entry)};
        }
    }
    return GroupChange{};
}

GroupChange gruppeUmbenennen(const DataFolder &folder, const QString &alt, const QString &neu)
{
    GroupChange check = umbenennenPruefen(folder, alt, neu);
    if (!check.ok())
        return check;
    GroupChange error;
    const std::optional<QString> ordner = existingGroup(folder, alt, error);
    if (!ordner)
        return error;
    const QString eigenerName = NameAusPfad(*ordner);
    if (neu == eigenerName)
        return GroupChange{};
    const QString gruppen = ordner->left(ordner->size() - eigenerName.size());
    // QDir::rename never replaces an existing entry, so a group made meanwhile
    // on another computer under the new name stays as it is.
    if (!QDir().rename(*ordner, gruppen + neu))
        return failed(QStringLiteral("Die Gruppe „%1“ konnte nicht in „%2“ umbenannt werden. "
                                     "Vielleicht fehlt das Schreibrecht für den Ordner „%3“.")
                          .arg(eigenerName, neu, withoutTrailingSlash(gruppen)));
    return GroupChange{};
}

} // namespace tpx
