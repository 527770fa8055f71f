#include "records/replacefile.h"

#include "records/namechecks.h"
#include "records/safefilesinternal.h"

#include <QRandomGenerator>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tpx {

QString randomNameSuffix()
{
    static constexpr char letters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    constexpr int count = int(sizeof letters) - 1;
    QString suffix;
    for (int i = 0; i < 12; ++i)
        suffix += QLatin1Char(letters[QRandomGenerator::system()->bounded(count)]);
    return suffix;
}

namespace {

void reached(ReplaceStep step)
{
    if (replaceStepHook())
        replaceStepHook()(step);
}

const QString replacementMark = QStringLiteral(".~");

// Refusals of a rename or of a new file that writing in place can get past:
// in a sticky folder only a file's owner may replace it, a folder may grant
// writing its files but no new ones, and some shares refuse to rename over
// a file that another computer holds open.
bool refusedHere(int error)
{
    return error == EPERM || error == EACCES || error == EBUSY;
}

// A new hidden file in `folder`, never anything that stood there before.
// The name ends in random letters, as mkstemp makes them: another user of a
// shared folder who knows the program's process number still can't take the
// names before it, and every name taken is tried past. EEXIST when every
// try found its name taken.
Opened createReplacement(const FileHandle &folder, const QString &name, QString &tempName)
{
    Opened made;
    for (int tries = 0; tries < kHiddenNameTries; ++tries) {
        tempName = replacementMark + name + QLatin1Char('.') + randomNameSuffix();
        made.file = openAt(folder.fd(), tempName, O_RDWR | O_CREAT | O_EXCL, 0600, made.error);
        if (made.ok() || made.error != EEXIST)
            return made;
    }
    return made;
}

// Notes the device and number of a file just made, as openFileIn does for
// the files it opens: 0, or the errno value of the look.
int fileIdentity(Opened &file)
{
    struct stat st {};
    fileCall();
    if (::fstat(file.file.fd(), &st) != 0)
        return errno;
    file.device = std::uint64_t(st.st_dev);
    file.inode = std::uint64_t(st.st_ino);
    file.owner = unsigned(st.st_uid);
    return 0;
}

int syncedClose(FileHandle &file)
{
    if (faulted() || retrying([&] { return ::fsync(file.fd()); }) != 0) {
        const int error = errno;
        file = FileHandle();
        return error;
    }
    return file.close();
}

// Whether `folder` has no entry `name` of any kind, looked at without
// following a link; a look that fails otherwise is no finding.
bool nameGone(const FileHandle &folder, const QByteArray &name)
{
    struct stat st {};
    fileCall();
    return ::fstatat(folder.fd(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 &&
           (errno == ENOENT || errno == ENOTDIR);
}

} // namespace

Replaced replaceFileContent(const FileHandle &folder, const QString &name, const QByteArray &bytes)
{
    // The file must be there and writable: a text deleted on another
    // computer is not made again, one the user may not write is not taken
    // from its owner by a rename, and its rights are the new file's.
    Opened target = openFileIn(folder, name, OpenFor::Write);
    if (!target.ok())
        return Replaced{target.error, ReplacedBy::Rename};
    struct stat old {};
    fileCall();
    const mode_t rights = ::fstat(target.file.fd(), &old) == 0 ? old.st_mode & 0666 : 0;
    target.file = FileHandle();
    reached(ReplaceStep::TargetOpened);

    // In a folder without the sticky bit any user of its group may delete
    // the hidden file before its rename, or put a file of their own in its
    // place (a pupil's program can watch for new ones): the save tries once
    // more under a new name. Where the second hidden file is deleted too,
    // the file is written in place, which needs no new name; where it is
    // swapped too, the save fails and says so, since each new name only
    // meets the same swap.
    for (int attempt = 1;; ++attempt) {
        QString tempName;
        Opened temp = createReplacement(folder, name, tempName);
        // Every name taken is as good as a refused new file: the text is
        // still written, in place.
        if (!temp.ok())
            return refusedHere(temp.error) || temp.error == EEXIST
                       ? writeFileInPlace(folder, name, bytes)
                       : Replaced{temp.error, ReplacedBy::Rename};
        const auto removeTemp = [&] {
            fileCall();
            (void)::unlinkat(folder.fd(), encoded(tempName).constData(), 0);
        };
        reached(ReplaceStep::TempCreated);
        // The file's identity, for the looks before and after the rename.
        int error = fileIdentity(temp);
        if (error == 0)
            error = writeAt(temp.file, 0, bytes);
        if (error == 0) {
            reached(ReplaceStep::TempWritten);
            // The rights only now: until the bytes are in, no other user
            // may open the file to write into it.
            if (rights != 0) {
                fileCall();
                ::fchmod(temp.file.fd(), rights);
            }
            error = syncedClose(temp.file);
        }
        if (error != 0) {
            temp.file = FileHandle();
            removeTemp();
            return Replaced{error, ReplacedBy::Rename};
        }
        reached(ReplaceStep::TempClosed);
        const QByteArray from = encoded(tempName);
        const QByteArray to = encoded(name);
        // Only the file written goes into place: another file under the
        // hidden name (a pupil's own, put there by a rename) is never
        // renamed over the text. A rename never follows a link in the
        // target's place: it replaces it.
        const auto renameOver = [&] {
            return ::renameat(folder.fd(), from.constData(), folder.fd(), to.constData());
        };
        if (stillItsOnlyName(folder, tempName, temp) != 0) {
            error = nameGone(folder, from) ? ENOENT : kSwappedBeforeRename;
        } else if (!faulted() && retrying(renameOver) == 0) {
            reached(ReplaceStep::Renamed);
            // A swap between the look and the rename shows here: the name
            // holds another file than the one written.
            if (stillItsOnlyName(folder, name, temp) == 0)
                return Replaced{0, ReplacedBy::Rename};
            if (nameGone(folder, to))
                return Replaced{ENOENT, ReplacedBy::Rename};
            if (attempt == 2)
                return Replaced{kSwappedBeforeRename, ReplacedBy::Rename};
            continue;
        } else {
            error = errno;
        }
        // Whatever stands under the hidden name now goes: it is no text of
        // anyone's, and the lists skip it anyway.
        removeTemp();
        if (error == kSwappedBeforeRename) {
            if (attempt == 2)
                return Replaced{error, ReplacedBy::Rename};
            continue;
        }
        if (refusedHere(error))
            return writeFileInPlace(folder, name, bytes);
        // The rename finds no file under the hidden name: only while the
        // file's own name is still there was it the hidden file that went.
        // A file whose name is gone was deleted, and is not made again.
        if (error != ENOENT || nameGone(folder, to))
            return Replaced{error, ReplacedBy::Rename};
        if (attempt == 2)
            return writeFileInPlace(folder, name, bytes);
    }
}

Replaced writeFileInPlace(const FileHandle &folder, const QString &name, const QByteArray &bytes)
{
    reached(ReplaceStep::InPlaceComing);
    Opened file = openFileIn(folder, name, OpenFor::Write);
    if (!file.ok())
        return Replaced{file.error, ReplacedBy::InPlace};
    reached(ReplaceStep::InPlaceOpened);
    // The new bytes first, then the old tail cut off: the file is never
    // shorter than the content that is being written.
    int error = writeAt(file.file, 0, bytes);
    if (error == 0 && (faulted() || retrying([&] {
                                        return ::ftruncate(file.file.fd(), off_t(bytes.size()));
                                    }) != 0))
        error = errno;
    if (error == 0)
        error = syncedClose(file.file);
    return Replaced{error, ReplacedBy::InPlace};
}

bool isReplacementFile(const QString &name)
{
    return name.startsWith(replacementMark);
}

} // namespace tpx
