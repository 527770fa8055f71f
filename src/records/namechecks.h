#pragma once

#include "records/fileopens.h"

#include <QString>

// The checks after a write: whether the name a file was opened by still
// names it alone, and whether its path still leads to it.
namespace tpx {

// Whether `name` in `folder` still names the file opened by openFileIn, and
// as its only name: 0, or ELOOP when another file stands there now, a second
// name was made for it, or the name is gone. In a folder without the sticky
// bit another user can swap a file's name between the open and its check;
// asked after a write, this tells whether the write went where it was meant
// to. A failed look is no finding (0): the write's close reports an outage.
int stillItsOnlyName(const FileHandle &folder, const QString &name, const Opened &file);
// Whether `path` still leads from its root (the data folder, as the run
// names it) to the file opened there, as its only name: 0, or ELOOP when it
// leads to another file or to none, or the file has a second name now. One
// look by the whole path; asked after a write, it also tells whether the
// write went into the data folder at all: a folder held open keeps a file
// whose folder was moved away since. A look that fails for another reason
// than the path (an outage) is no finding (0): the write's close reports it.
int stillReachedByPath(const AnchoredPath &path, const Opened &file);

// Whether `name` in `folder` names the open folder `entry`: 0, or ELOOP when
// another entry stands there, or none. In a folder without the sticky bit
// another user can swap a folder's name for one of hers between the making
// and the naming of a folder; asked after the naming, this tells whether the
// name holds the folder made. A failed look is no finding (0).
int stillNamesFolder(const FileHandle &folder, const QString &name, const FileHandle &entry);

} // namespace tpx
