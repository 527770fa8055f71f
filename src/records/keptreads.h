#pragma once

#include "records/fileopens.h"

#include <QString>
#include <optional>
#include <vector>

// The reads a run keeps, to spare round trips on a share: the listings a
// window shows again and again and the files of the installation that
// seldom change, used again while their folder or file is unchanged.
namespace tpx {

// listFolder, for the lists a window shows again and again (the groups, a
// group's accounts): the folder is opened and looked at as always, and
// read again only when it is another folder or its times changed since the
// run listed it. Whatever adds, removes or renames an entry changes them,
// a link planted in the folder among them.
std::optional<std::vector<FolderEntry>>
listFolderKept(const AnchoredPath &path, int *error = nullptr, LinkLook look = LinkLook::EachFile);

// The same as listFolderKept for a folder opened before at `path`: no walk
// to it, only the look at the folder that tells whether the listing kept
// for `path` is still its listing.
std::optional<std::vector<FolderEntry>> listFolderKeptIn(const FileHandle &folder,
                                                         const AnchoredPath &path,
                                                         int *error = nullptr,
                                                         LinkLook look = LinkLook::EachFile);

// readDataFile, for a file of the installation that seldom changes (a lesson
// picture): opened and looked at as every file, but read again only when it
// is another file or its size or times changed since the run read it.
FileContent readDataFileKept(const QString &path, const QString &root = QString(),
                             qint64 limit = kWholeFileLimit);

} // namespace tpx
