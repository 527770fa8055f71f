#pragma once

#include <QString>

namespace tpx {

// Gives a file or folder the program has just created in the data folder the
// rights its folder grants to the group and to everyone else. Children and
// the teacher log in as different users of the machine; without this, an
// account the teacher creates would be read-only for the child (the usual
// umask leaves others no write right), and its progress could not be stored.
void shareLikeParentFolder(const QString &path);

} // namespace tpx
