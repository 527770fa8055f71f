/*
 * Clears a folder of what this user's interrupted saves and builds left behind. removeOwnLeftovers
 * works on a listing the caller already made. It keeps only entries owned by the effective user
 * and older than a minute, then deletes hidden replacement files and build folders, emptying each
 * build folder of its own files first. removeSwappedPrivateFolders lists the open folder itself
 * and removes only folders that privateFolderIn accepts. Every removal's result is ignored.
 */
#include "records/leftovers.h"

#include "records/replacefile.h"

#include <QDateTime>
#include <unistd.h>
#include <vector>

namespace tpx {

void removeOwnLeftovers(const AnchoredPath &folder, const std::vector<FolderEntry> &entries)
{
    constexpr qint64 unchangedFor = 60;
    // The cut is strict: with the clock at 1000, before is 940, so an entry changed at 939 goes
    // and one changed at 940 stays.
    const qint64 before = QDateTime::currentSecsSinceEpoch() - unchangedFor;
    const auto ownAndOld = [before](const FolderEntry &entry) {
        return entry.owner == unsigned(::geteuid()) && entry.modified < before;
    };
    for (const FolderEntry &entry : entries) {
        if (!ownAndOld(entry))
            continue;
        if (entry.kind == EntryKind::File && isReplacementFile(entry.name)) {
            (void)removeEntry(folder.child(entry.name), false);
        } else if (entry.kind == EntryKind::Folder &&
                   entry.name.startsWith(QLatin1String(kBuildFolderMark))) {
            // A build folder holds the new group's settings file, nothing else.
            const AnchoredPath build = folder.child(entry.name);
            if (const auto inside = listFolder(build))
                for (const FolderEntry &file : *inside)
                    if (file.kind == EntryKind::File && file.owner == unsigned(::geteuid()))
                        (void)removeEntry(build.child(file.name), false);
            (void)removeEntry(build, true);
        }
    }
}

void removeSwappedPrivateFolders(const FileHandle &folder)
{
    const auto entries = listFolderIn(folder, nullptr, LinkLook::NamesOnly);
    if (!entries)
        return;
    for (const FolderEntry &entry : *entries) {
        // The removal of a folder that is not empty fails: nothing is lost.
        if (entry.kind == EntryKind::Folder && !entry.undecodable &&
            privateFolderIn(folder, entry.name))
            (void)removeEntryIn(folder, entry.name, true);
    }
}

} // namespace tpx
