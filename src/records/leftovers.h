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

} // namespace tpx
