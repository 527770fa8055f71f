#pragma once

#include "records/fileopens.h"

#include <QString>

// The checks after a write: whether the name a file was opened by still
// names it alone, or can't have been moved at all.
namespace tpx {

// Whether `name` in `folder` still names the file opened by openFileIn, and
// as its only name: 0, or ELOOP when another file stands there now, a second
// name was made for it, or the name is gone. In a folder without the sticky
// bit another user can swap a file's name between the open and its check;
// asked after a write, this tells whether the write went where it was meant
// to. A failed look is no finding (0): the write's close reports an outage.
int stillItsOnlyName(const FileHandle &folder, const QString &name, const Opened &file);
// Whether only a file's owner (besides `folder`'s owner and root, whom the
// program trusts) can rename or remove its name in `folder`: a folder of
// this user's or root's that nobody else may write, or a sticky one, on a
// file system that enforces the modes it shows. A file of this user's that
// was opened there keeps its name until this user moves it, so
// stillItsOnlyName has nothing to find. False when the folder can't be
// looked at.
bool onlyOwnersRenameIn(const FileHandle &folder);
// Whether `file`, opened in a folder where onlyOwnersRenameIn holds, is this
// user's own, so that its name can't have been swapped since the open.
bool nameCantHaveMoved(bool onlyOwnersRename, const Opened &file);
// The same for a file opened by its path, looked at by its path (no
// operation that a test's fault could fail).
int stillItsOnlyName(const AnchoredPath &path, const Opened &file);
// Whether `name` in `folder` names the open folder `entry`: 0, or ELOOP when
// another entry stands there, or none. In a folder without the sticky bit
// another user can swap a folder's name for one of hers between the making
// and the naming of a folder; asked after the naming, this tells whether the
// name holds the folder made. A failed look is no finding (0).
int stillNamesFolder(const FileHandle &folder, const QString &name, const FileHandle &entry);

} // namespace tpx
