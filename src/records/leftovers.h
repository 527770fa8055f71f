#pragma once

#include "records/fileopens.h"

#include <vector>

namespace tpx {

// Removes what this user's killed saves and group builds left in the folder
// listed as `entries`: hidden replacement files and build folders of this
// user, unchanged for a minute. Another user's are left alone (a sticky
// folder would refuse it anyway), and so are new ones, which may belong to
// a save running just now in another of the user's sessions.
void removeOwnLeftovers(const AnchoredPath &folder, const std::vector<FolderEntry> &entries);

// Removes the empty folders of this user's in `folder` that are open to
// this user alone, as a folder made with NewFolder::Private is until it is
// named: one whose name another user swapped for a folder of hers before it
// was opened (kSwappedFolder) stands under her folder's former name.
void removeSwappedPrivateFolders(const FileHandle &folder);

} // namespace tpx
