#pragma once

#include "platform/result.h"
#include "records/datafolder.h"

#include <QString>

namespace tpx {

// Why a change of a group folder (removal or rename) did not happen.
enum class GroupChangeError {
    None,
    Refused,      // the new name fails the name rule
    Taken,        // another group (or file) has that name in some letter case
    HasSubfolder, // the folder holds a folder, or a link to one
    Failed,       // the file system refused, or the group is gone
};

// How a change ended, with the German text of its message.
using GroupChange = Result<void, GroupChangeError>;

// The title of the message box that shows a failed change.
QString groupChangeTitle(GroupChangeError error);

// Removes the group folder `gruppe` (with or without its trailing "/") and its
// plain files: the accounts, "TPX.ein" and any other file, dot-files too. A
// folder that holds a folder, or a link to one, is refused with nothing
// deleted, since a child's account folder is not to go unseen. No link is
// followed: a link among the files is removed, never its target, and a group
// that is itself a link loses only the link. Nothing is removed recursively.
GroupChange gruppeEntfernen(const DataFolder &folder, const QString &gruppe);

// Whether the group `alt` may be renamed to `neu`: the name rule, and no other
// group or file of that name in any letter case (a change of case of the
// group's own name is allowed). Nothing is touched.
GroupChange umbenennenPruefen(const DataFolder &folder, const QString &alt, const QString &neu);

// Renames the group folder `alt` to `neu` after the same check, never over an
// existing folder.
GroupChange gruppeUmbenennen(const DataFolder &folder, const QString &alt, const QString &neu);

} // namespace tpx
