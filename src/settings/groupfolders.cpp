#include "settings/groupfolders.h"

#include "forms/programtitle.h"
#include "records/safefiles.h"
#include "records/satzspeicher.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>

namespace tpx {
namespace {

const QDir::Filters everyFolder = QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;

QString withoutTrailingSlash(QString path)
{
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

GroupChange failed(const QString &text)
{
    return GroupChange::failure(text, GroupChangeError::Failed);
}

// The folder of an existing group, found without regard to case.
Result<QString, GroupChangeError> existingGroup(const DataFolder &folder, const QString &gruppe)
{
    const PathResult path = folder.gruppenordner(gruppe);
    if (!path)
        return Result<QString, GroupChangeError>::failure(path.message(), GroupChangeError::Failed);
    const QString ordner = withoutTrailingSlash(path.path());
    const QFileInfo info(ordner);
    if (!info.isDir() && !info.isSymLink()) {
        return Result<QString, GroupChangeError>::failure(
            QStringLiteral("Die Gruppe „%1“ gibt es nicht mehr. Vielleicht wurde sie an einem "
                           "anderen Computer entfernt oder umbenannt.")
                .arg(withoutTrailingSlash(gruppe)),
            GroupChangeError::Failed);
    }
    return ordner;
}

} // namespace

QString groupChangeTitle(GroupChangeError error)
{
    switch (error) {
    case GroupChangeError::Refused:
        return nameRefusedTitle();
    case GroupChangeError::Taken:
        return QStringLiteral("Gruppe umbenennen");
    case GroupChangeError::HasSubfolder:
        return QStringLiteral("Hinweis");
    default:
        return kProgramTitle;
    }
}

GroupChange gruppeEntfernen(const DataFolder &folder, const QString &gruppe)
{
    const auto ordner = existingGroup(folder, gruppe);
    if (!ordner)
        return GroupChange::failure(ordner.message(), ordner.error());
    const QString name = NameAusPfad(ordner.value());
    const GroupChange notRemoved =
        failed(QStringLiteral("Die Gruppe „%1“ konnte nicht entfernt werden.").arg(name));
    // Every step goes through the link-free file layer: a pupil may swap the
    // group folder, or a file in it, for a link while the teacher deletes,
    // and what the link points to must never be touched.
    const std::optional<AnchoredPath> group = anchoredPath(ordner.value(), folder.root());
    if (!group)
        return notRemoved;
    int error = 0;
    const std::optional<std::vector<FolderEntry>> entries = listFolder(*group, &error);
    if (!entries) {
        // A link in place of the group folder: the link itself goes.
        if (error == ELOOP && removeEntry(*group, false) == 0)
            return GroupChange::success();
        return notRemoved;
    }
    // A link to a folder counts as a folder, as the teacher sees it; it is
    // only looked at here, never followed for a change.
    const auto folderInside = [&](const FolderEntry &entry) {
        return entry.kind == EntryKind::Folder ||
               (entry.kind == EntryKind::Other &&
                QFileInfo(ordner.value() + QLatin1Char('/') + entry.name).isDir());
    };
    bool ownFolderInside = false;
    for (const FolderEntry &entry : *entries) {
        if (!folderInside(entry))
            continue;
        // No account of the program's is a folder: one another user made (a
        // pupil, in a group folder open to the class) is named with its
        // owner, since the teacher can't delete it where the folder is
        // sticky and needs to know whom to ask.
        const auto owner = otherOwnerOf(group->child(entry.name));
        if (!owner) {
            ownFolderInside = true;
            continue;
        }
        return GroupChange::failure(
            QStringLiteral("Die Gruppe „%1“ wird nicht entfernt: In ihrem Ordner steht '%2', %3 "
                           "des Benutzers \"%4\" und kein Kinderkonto. Bitten Sie den Benutzer "
                           "\"%4\" oder eine Administratorin oder einen Administrator, es zu "
                           "entfernen.")
                .arg(name, ordner.value() + QLatin1Char('/') + entry.name,
                     entry.kind == EntryKind::Folder
                         ? QStringLiteral("ein Ordner")
                         : QStringLiteral("eine Verknüpfung auf einen Ordner"),
                     *owner),
            GroupChangeError::HasSubfolder);
    }
    if (ownFolderInside)
        return GroupChange::failure(
            QStringLiteral(
                "In der Gruppe '%1' befinden sich noch Kinderkonten. Eine klasse kann erst "
                "gelöscht werden, wenn ALLE darin befidlichen Kinderkonten gelöscht worden "
                "sind. Klicken Sie dazu mit der linken Maustaste auf die klasse und im "
                "Folgemenü auf 'Konten der Kinder'. Aus der sodann erscheinenden Kontenliste "
                "entfernen sie alle Einträge (Kinder).")
                .arg(name),
            GroupChangeError::HasSubfolder);
    // Another user's file in the sticky folder: say whose, and who can help;
    // else a missing right to write the folder the entry is deleted from.
    const auto fremd = [&](const QString &path, int error) {
        if (const auto text = fremdeDateiText(path, folder.root(), error))
            return QStringLiteral(" ") + *text;
        if (fehltSchreibrecht(error))
            return QStringLiteral(" ") +
                   ordnerSchreibrechtText(path.left(path.lastIndexOf(QLatin1Char('/'))));
        return QString();
    };
    for (const FolderEntry &entry : *entries) {
        // Removing a link unlinks the link itself.
        if (const int error = removeEntry(group->child(entry.name), false); error != 0)
            return failed(QStringLiteral("Die Datei „%1“ in der Gruppe „%2“ konnte nicht "
                                         "gelöscht werden. Die Gruppe bleibt bestehen.")
                              .arg(entry.name, name) +
                          fremd(ordner.value() + QLatin1Char('/') + entry.name, error));
    }
    if (const int error = removeEntry(*group, true); error != 0)
        return failed(
            QStringLiteral("Der Ordner der Gruppe „%1“ konnte nicht entfernt werden.").arg(name) +
            fremd(ordner.value(), error));
    return GroupChange::success();
}

GroupChange umbenennenPruefen(const DataFolder &folder, const QString &alt, const QString &neu)
{
    const NameCheck check = checkName(neu);
    if (!check.allowed()) {
        const QString text = check.verdict == NameCheck::Verdict::Empty
                                 ? QStringLiteral("Bitte geben Sie einen Namen ein.")
                                 : check.message;
        return GroupChange::failure(text, GroupChangeError::Refused);
    }
    const auto ordner = existingGroup(folder, alt);
    if (!ordner)
        return GroupChange::failure(ordner.message(), ordner.error());
    // The rule above keeps the name to one part; the helper checks that the
    // path stays inside the data folder.
    if (const PathResult target = folder.path({QStringLiteral("Gruppen"), neu}); !target)
        return GroupChange::failure(target.message(), GroupChangeError::Refused);

    const QString eigenerName = NameAusPfad(ordner.value());
    const QString gruppen = ordner->left(ordner->size() - eigenerName.size());
    // Only a folder is a group: the settings template beside them is a file.
    const QStringList entries = QDir(gruppen).entryList(everyFolder);
    for (const QString &entry : entries) {
        if (entry != eigenerName && entry.compare(neu, Qt::CaseInsensitive) == 0) {
            return GroupChange::failure(
                QStringLiteral("Den Namen „%1“ hat schon die Gruppe „%2“. Bitte wählen Sie einen "
                               "anderen Namen.")
                    .arg(neu, entry),
                GroupChangeError::Taken);
        }
    }
    return GroupChange::success();
}

GroupChange gruppeUmbenennen(const DataFolder &folder, const QString &alt, const QString &neu)
{
    const GroupChange check = umbenennenPruefen(folder, alt, neu);
    if (!check.ok())
        return check;
    const auto ordner = existingGroup(folder, alt);
    if (!ordner)
        return GroupChange::failure(ordner.message(), ordner.error());
    const QString eigenerName = NameAusPfad(ordner.value());
    if (neu == eigenerName)
        return GroupChange::success();
    const QString gruppen = ordner->left(ordner->size() - eigenerName.size());
    // Never replaces an existing entry, so a group made meanwhile on another
    // computer under the new name stays as it is.
    const std::optional<AnchoredPath> group = anchoredPath(ordner.value(), folder.root());
    const int error = group ? renameEntry(*group, neu) : ENOENT;
    if (error != 0) {
        const QString nicht =
            QStringLiteral("Die Gruppe „%1“ konnte nicht in „%2“ umbenannt werden.")
                .arg(eigenerName, neu);
        if (const auto fremd = fremdeDateiText(ordner.value(), folder.root(), error))
            return failed(nicht + QLatin1Char(' ') + *fremd);
        return failed(nicht + QStringLiteral(" Vielleicht fehlt das Schreibrecht für den Ordner "
                                             "„%1“.")
                                  .arg(withoutTrailingSlash(gruppen)));
    }
    return GroupChange::success();
}

} // namespace tpx
