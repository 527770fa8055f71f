#pragma once

#include "records/fileopens.h"

#include <QByteArray>
#include <QString>

// A file's new content, whole or not at all, and the random hidden names
// that files and folders are made under before they get their real name.
namespace tpx {

// The error of a save whose hidden file was swapped for another file before
// its rename, or whose name held another file right after it, twice: a user
// who may rename in the folder puts files of their own in the save's way.
// No errno has this value (nor any error of fileopens.h).
inline constexpr int kSwappedBeforeRename = 0x7f70;

// How replaceFileContent brought the new content to the disk.
enum class ReplacedBy { Rename, InPlace };

struct [[nodiscard]] Replaced final {
    int error = 0; // 0, or the errno value of the step that failed
    ReplacedBy way = ReplacedBy::Rename;

    bool ok() const { return error == 0; }
    FileFailure failure() const { return failureOf(error); }
};

// Gives the existing regular file `name` in `folder` the content `bytes`,
// whole or not at all. The bytes go into a new hidden file of the folder
// (created exclusively, so nothing planted under its name is ever opened),
// are flushed, and the new file is renamed over the name; a link put in the
// name's place meanwhile is replaced itself, never what it points to. Where
// the folder refuses that rename or the new file (a sticky folder and
// another user's file, a share that answers EBUSY), or every hidden name
// tried is taken, the file is opened anew without following a link and
// written in place: the new bytes in one write, then the old tail cut off.
// A hidden file that is gone before its rename (deleted by another user of
// a folder without the sticky bit) is made once more under a new name, and
// where that one goes too, the file is written in place. A file that is
// gone is not made again (ENOENT); only then is ENOENT the result.
// Only the file written is renamed into place: the hidden name is looked at
// before the rename and the name after it, and where another file stands
// there (another user's, put in its place by a rename), the save is made
// once more under a new name, and then fails with kSwappedBeforeRename.
Replaced replaceFileContent(const FileHandle &folder, const QString &name, const QByteArray &bytes);
// The in-place part of it alone, for a file known to refuse the rename.
Replaced writeFileInPlace(const FileHandle &folder, const QString &name, const QByteArray &bytes);

// Twelve random letters and digits from the system's random source, for
// the hidden names of files and folders that are made before they get their
// real name: 62^12 names, which no other user of the folder can take first.
QString randomNameSuffix();
// How many such names a maker tries before it gives up on hidden names.
inline constexpr int kHiddenNameTries = 100;
// The start of the hidden name a new group's folder is built under.
inline constexpr char kBuildFolderMark[] = ".neu-";

// Whether `name` is a hidden file that replaceFileContent writes before the
// rename; one that a killed program left behind is no text of the lists
// (which skip hidden names) and may be removed.
bool isReplacementFile(const QString &name);

} // namespace tpx
