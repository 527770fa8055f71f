#pragma once

#include "records/filelimits.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <vector>

// Every file operation below the data folder goes through here. The folder is
// shared by every pupil of the machine, so a symbolic link one user plants in
// it must never make another user's copy of the program read or write outside
// it: paths are walked one name at a time from a descriptor of the data folder
// with O_NOFOLLOW, so no link below the data folder is followed and there is
// no moment between a check and the use of a file. Only regular files with
// a single link are opened (a hard link is refused like a symbolic one), and
// rights are set through the open descriptor. The data folder itself may be
// a link (an administrator's choice).
namespace tpx {

// An open file or folder, closed when it goes.
class FileHandle final {
  public:
    FileHandle() = default;
    explicit FileHandle(int fd) : fd_(fd) {}
    FileHandle(FileHandle &&other) noexcept : fd_(other.fd_), second_(other.second_)
    {
        other.fd_ = -1;
    }
    FileHandle &operator=(FileHandle &&other) noexcept;
    FileHandle(const FileHandle &) = delete;
    FileHandle &operator=(const FileHandle &) = delete;
    ~FileHandle();

    // A second descriptor of a folder the run keeps open: closing it does
    // not reach the file system.
    static FileHandle secondOf(int fd);

    int fd() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    int release();
    // Closes the file now: 0, or the errno value of a failed close. On a
    // network share a write the server refused may show only here, so a
    // write counts as done only once its file closed without error.
    int close();

  private:
    int fd_ = -1;
    bool second_ = false;
};

// A path split at the data folder: the folder it is anchored in and the
// single names below it.
struct AnchoredPath final {
    QString root;
    QStringList parts;

    // The last name, "" for the root itself.
    QString name() const { return parts.isEmpty() ? QString() : parts.last(); }
    AnchoredPath parent() const;
    AnchoredPath child(const QString &name) const;
};

// `path` below `root`, or below the run's data folder when no root is given
// and the path lies in it, or else below its own folder. Nothing when the
// path does not lie below the root.
std::optional<AnchoredPath> anchoredPath(const QString &path, const QString &root = QString());

// How a file operation failed, as the user is told: a file or folder that
// is not there, one that can't be reached or written just now (I/O error,
// timeout, host down, stale handle, no right), or one the program refuses to
// open (a link or something that is not a regular file).
enum class FileFailure { None, Missing, Unreachable, Refused };

FileFailure failureOf(int error);

// Whether a file looked for in a folder held open failed for `error`
// because the folder may no longer be the one its path names (the file
// gone from it, or the folder gone stale on a share): the path is to be
// walked again.
bool heldFolderOutdated(int error);

// An open file, or the error (an errno value) that kept it shut. A link, or
// a file with more than one hard link, gets ELOOP, anything but a regular
// file (or a folder, where one is asked for) kNotRegularFile.
struct [[nodiscard]] Opened final {
    FileHandle file;
    int error = 0;
    bool created = false;
    // The file's identity when it was opened (files only), for
    // stillItsOnlyName.
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    // Its owner then (files only).
    unsigned owner = 0;
    // All it was then (files only), for a read kept while it is unchanged.
    struct stat status {};

    bool ok() const { return file.valid(); }
    FileFailure failure() const { return failureOf(error); }
};

// The error of something that is neither a link nor what was asked for (a
// fifo, a device, a folder where a file was asked for); no errno has this value.
inline constexpr int kNotRegularFile = 0x7f7f;
// The error of a file larger than the limit its reader sets; no errno has
// this value either.
inline constexpr int kTooLarge = 0x7f7e;
// The error of a path whose data folder, or a folder right below it (its
// own folders: "Gruppen", "Data"), is not there: a share that was unmounted
// or a folder moved away, not a file someone deleted. It counts as an
// outage (Unreachable), so that what was read before is kept and read again
// once the folder is back; no errno has this value.
inline constexpr int kDataFolderGone = 0x7f7d;
// The error of a record file that is not of the form its reader asks for
// (see Satzspeicher::requireForm): another kind of file, refused as one
// that is no regular file is; no errno has this value.
inline constexpr int kWrongForm = 0x7f7c;

enum class OpenFor {
    Read,            // an existing file, read only
    Write,           // an existing file, read and write; never creates
    CreateExclusive, // a new file; EEXIST when the name is taken in any form
    WriteOrCreate,   // an existing file, or a new one when there is none
};

// A folder below the root (the root itself for no parts), link-free.
Opened openFolder(const AnchoredPath &path);
// A regular file below the root. A file the call creates gets the rights its
// folder grants to the group and to others (shareLikeFolder).
Opened openFile(const AnchoredPath &path, OpenFor purpose);
// The file `name` in a folder opened before, the same way: a file used on
// every key opens its folder once and then costs one open, with no walk
// along its path.
Opened openFileIn(const FileHandle &folder, const QString &name, OpenFor purpose);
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
// A seam for tests: `hook` runs in openFileIn between the open of a file
// and its checks, with the file's name (say, to swap the name meanwhile);
// an empty function takes it away.
void setOpenHook(std::function<void(const QString &)> hook);
// Makes the folder; EEXIST when there is something of that name.
Opened makeFolder(const AnchoredPath &path);
// Removes a regular file or an empty folder; 0 or an errno value.
int removeEntry(const AnchoredPath &path, bool folder);
// Gives an entry another name in its folder; 0 or an errno value, EEXIST
// when something has the new name already (it is never replaced). A link is
// renamed itself.
int renameEntry(const AnchoredPath &path, const QString &newName);

// The user that owns the entry `path` when it is not this program's user
// and its folder has the sticky bit: then only that user (or an
// administrator) may delete or rename it, and an EPERM or EACCES of
// removeEntry or renameEntry says just that. Nothing otherwise.
std::optional<QString> otherOwnerInStickyFolder(const AnchoredPath &path);

enum class EntryKind { File, Folder, Other };
struct FolderEntry final {
    QString name;
    EntryKind kind;
    unsigned owner = 0;  // the user's number
    qint64 modified = 0; // the last change, seconds since 1970
    bool link = false;   // a symbolic link, or a file with a second name (Other)
    bool secondName = false; // of the two, the file with a second name
    // The name's bytes are not valid in the file names' encoding (UTF-8):
    // `name` shows them as U+FFFD and names another file, or none.
    bool undecodable = false;
};

// How a listing finds the files with a second name. `EachFile` looks at
// every regular file (a call each on a share). `NamesOnly` looks only at
// hidden entries (for their owner and age) and takes the rest from the
// folder's read: a second name in the same folder shows as the same file
// number twice, while a name shared with a file elsewhere goes unseen, for
// the open to refuse. For a list a child waits for, whatever the group's
// size; such a list carries no owner or age of a visible file.
enum class LinkLook { EachFile, NamesOnly };

// The entries of a folder below the root, links, files with more than one
// link and other special files as `Other`, hidden ones included; nothing
// when the folder can't be opened (the error says why).
std::optional<std::vector<FolderEntry>> listFolder(const AnchoredPath &path, int *error = nullptr);
// The same for a folder opened before.
std::optional<std::vector<FolderEntry>> listFolderIn(const FileHandle &folder, int *error = nullptr,
                                                     LinkLook look = LinkLook::EachFile);
// The same, for the lists a window shows again and again (the groups, a
// group's accounts): the folder is opened and looked at as always, and
// read again only when it is another folder or its times changed since the
// run listed it. Whatever adds, removes or renames an entry changes them,
// a link planted in the folder among them.
std::optional<std::vector<FolderEntry>>
listFolderKept(const AnchoredPath &path, int *error = nullptr, LinkLook look = LinkLook::EachFile);
// The kind of the entry `name` of a folder opened before, looked at by its
// name alone (one call, no listing), as listFolder would show it; nothing
// when there is no such entry (the error says why).
std::optional<EntryKind> entryKindIn(const FileHandle &folder, const QString &name,
                                     int *error = nullptr);
// The real folder `name` in a folder opened before, never through a link.
Opened openFolderIn(const FileHandle &folder, const QString &name);

// Removes what this user's killed saves and group builds left in the folder
// listed as `entries`: hidden replacement files and build folders of this
// user, unchanged for a minute. Another user's are left alone (a sticky
// folder would refuse it anyway), and so are new ones, which may belong to
// a save running just now in another of the user's sessions.
void removeOwnLeftovers(const AnchoredPath &folder, const std::vector<FolderEntry> &entries);

// The same as listFolderKept for a folder opened before at `path`: no walk
// to it, only the look at the folder that tells whether the listing kept
// for `path` is still its listing.
std::optional<std::vector<FolderEntry>> listFolderKeptIn(const FileHandle &folder,
                                                         const AnchoredPath &path,
                                                         int *error = nullptr,
                                                         LinkLook look = LinkLook::EachFile);

// Whether a regular file or a real folder is there.
bool isFile(const AnchoredPath &path);
bool isFolder(const AnchoredPath &path);

// Bytes `offset` to `offset + count` of an open file; fewer at its end.
// With `shortAtEnd`, a read that returns fewer bytes is taken for the end,
// as it is for a regular file, rather than asked again.
std::optional<QByteArray> readAt(const FileHandle &file, qint64 offset, qint64 count,
                                 int *error = nullptr, bool shortAtEnd = false);
// 0 or an errno value; a short write is an error.
int writeAt(const FileHandle &file, qint64 offset, const QByteArray &bytes);

// The whole content of a regular file below the data folder, for readers of
// lesson files, pictures and texts.
struct [[nodiscard]] FileContent final {
    QByteArray bytes;
    int error = 0;

    bool ok() const { return error == 0; }
    FileFailure failure() const { return failureOf(error); }
};
// A file of more than `limit` bytes is kTooLarge, told by its size before a
// byte is read; one that grows past the limit while it is read likewise.
// The limits of the kinds are in filelimits.h.
FileContent readDataFile(const QString &path, const QString &root = QString(),
                         qint64 limit = kWholeFileLimit);

// The same for the file `name` of a folder opened before (openFileIn).
FileContent readFileIn(const FileHandle &folder, const QString &name,
                       qint64 limit = kWholeFileLimit);

// The same for a file of the installation that seldom changes (a lesson
// picture): opened and looked at as every file, but read again only when it
// is another file or its size or times changed since the run read it.
FileContent readDataFileKept(const QString &path, const QString &root = QString(),
                             qint64 limit = kWholeFileLimit);

// Gives `file`, just created in `folder`, the read and write rights (and for
// a folder the search right) that the folder grants to its group and to
// everyone else. Children and the teacher log in as different users; without
// this an account the teacher creates would be read-only for the child.
void shareLikeFolder(const FileHandle &folder, const FileHandle &file);

// Whether the data folder is away: a write, or a read of a lesson or text
// file, failed because it can't be reached, and no write has succeeded since.
bool outageOngoing();
// Notes how a file operation ended, for outageOngoing(): `error` an errno
// value, 0 for a write that went through.
void noteOutcome(int error, bool write);

// A seam for tests: after `skip` file operations of this layer have passed,
// the next `operations` (every one until cleared for -1) fail with `error`,
// as they would with the data folder on a share that is away.
void injectFileFault(int error, int operations = -1, int skip = 0);
void clearFileFault();
// The file operations of this layer so far, to aim a fault at one of them.
int fileOperations();
// A seam for tests: the next FileHandle::close() fails with `error`, as on
// a share whose server refuses the written data when the file is closed.
// It is no operation of the count above.
void injectCloseFault(int error);
// A seam for benchmarks: every call of this layer into the file system
// (opens, reads, writes, stats, folder reads, renames, removals and closes)
// waits `delay` first, as each waits for the server of a network share;
// zero for none.
void injectFileDelay(std::chrono::microseconds delay);
// Every such call so far, operations above or not.
int fileSystemCalls();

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
// written in place: the new bytes in one write, then the old tail cut off. A file that is gone is
// not made again (ENOENT).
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

// The steps of replaceFileContent, for a test's hook.
enum class ReplaceStep {
    TargetOpened,  // the existing file was found, nothing written yet
    TempCreated,   // the hidden file exists, still empty
    TempWritten,   // it holds the bytes
    TempClosed,    // flushed and closed; the rename comes next
    InPlaceComing, // the rename was refused; the file is opened next
    InPlaceOpened, // the file is open for the write in place
};

// A seam for tests: `hook` runs at each step of every replaceFileContent
// (say, to swap a link in); an empty function takes it away.
void setReplaceStepHook(std::function<void(ReplaceStep)> hook);

} // namespace tpx
