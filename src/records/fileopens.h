#pragma once

#include "records/filelimits.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <sys/stat.h>
#include <vector>

// The link-free opens and walks below the data folder, by the rule told in
// safefiles.h: files and folders opened, made, renamed, removed and listed
// a name at a time, whole files read, and how their failures are told.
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

// The error of a folder made with NewFolder::Private whose name led to
// another folder by the time it was opened: another user swapped the new
// folder for one of hers in the moment between; no errno has this value.
inline constexpr int kSwappedFolder = 0x7f7b;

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
// Whom a new folder is open to: the users its parent grants rights to
// (shareLikeFolder), or this user alone until shareLikeFolder gives it
// those rights (for a folder built before it gets its name, which no other
// user of a folder without the sticky bit may put anything into meanwhile).
enum class NewFolder { Shared, Private };
// Makes the folder; EEXIST when there is something of that name. A private
// folder opened under its name is checked to be this user's and private
// still (kSwappedFolder else): never another user's folder put in its place.
Opened makeFolder(const AnchoredPath &path, NewFolder open = NewFolder::Shared);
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
// The user that owns the entry `path` (a link itself, never what it points
// to) when it is not this program's user, whatever its folder; nothing when
// it is this user's or can't be looked at.
std::optional<QString> otherOwnerOf(const AnchoredPath &path);
// All an open file or folder is (its owner, its last change), and the owner
// of the entry `name` of a folder opened before (a link itself); nothing
// where it can't be looked at.
std::optional<struct stat> statusOf(const FileHandle &file);
std::optional<unsigned> ownerIn(const FileHandle &folder, const QString &name);
// The name of the user `uid`, or its number where it has none (as for a
// user of another computer on a share).
QString userName(unsigned uid);

enum class EntryKind { File, Folder, Other };
struct FolderEntry final {
    QString name;
    EntryKind kind;
    unsigned owner = 0;      // the user's number
    qint64 modified = 0;     // the last change, seconds since 1970
    bool link = false;       // a symbolic link, or a file with a second name (Other)
    bool secondName = false; // of the two, the file with a second name
    // The name's bytes are not valid in the file names' encoding (UTF-8):
    // `name` shows them as U+FFFD and names another file, or none.
    bool undecodable = false;
    // The file number the folder's read gave (a share's client may give
    // none, or one to every entry): with the name, it tells an entry from
    // one made since under that name.
    std::uint64_t number = 0;
};

// How a listing finds the files with a second name. `EachFile` looks at
// every regular file (a call each on a share). `NamesOnly` looks only at
// hidden entries (for their owner and age) and takes the rest from the
// folder's read: a second name in the same folder shows as the same file
// number twice (then looked at: the link count decides, as a share's client
// may give one number, or none, to every file), while a name shared with a
// file elsewhere goes unseen, for the open to refuse. For a list a child waits for, whatever the
// group's size; such a list carries no owner or age of a visible file.
enum class LinkLook { EachFile, NamesOnly };

// The entries of a folder below the root, links, files with more than one
// link and other special files as `Other`, hidden ones included; nothing
// when the folder can't be opened (the error says why).
std::optional<std::vector<FolderEntry>> listFolder(const AnchoredPath &path, int *error = nullptr);
// The same for a folder opened before.
std::optional<std::vector<FolderEntry>> listFolderIn(const FileHandle &folder, int *error = nullptr,
                                                     LinkLook look = LinkLook::EachFile);
// The kind of the entry `name` of a folder opened before, looked at by its
// name alone (one call, no listing), as listFolder would show it; nothing
// when there is no such entry (the error says why).
std::optional<EntryKind> entryKindIn(const FileHandle &folder, const QString &name,
                                     int *error = nullptr);
// The real folder `name` in a folder opened before, never through a link.
Opened openFolderIn(const FileHandle &folder, const QString &name);

// What a look into the real folder `name` of a folder opened before found.
struct FolderLook final {
    int error = 0;      // why it could not be opened or read; 0 when it could
    bool holds = false; // it holds a regular file of the name asked for
};
// Whether the real folder `name` of `folder` holds the regular file `file`,
// found without regard to case, by the names its folder read gives: an
// open, a read and a close. Never through a link.
FolderLook lookIntoFolder(const FileHandle &folder, const QString &name, const QString &file);

// What this user may do with a real folder by its rights: read it (list its
// names) and enter it (reach what is in it).
struct FolderAccess final {
    bool read = false;
    bool enter = false;
};
// The rights of this user for the real folder `name` of a folder opened
// before, never through a link; nothing where there is no such folder.
std::optional<FolderAccess> folderAccessIn(const FileHandle &folder, const QString &name);

// Whether `name` in a folder opened before is a real folder of this user's,
// open to this user alone (as NewFolder::Private makes it), with no folder
// in it.
bool privateFolderIn(const FileHandle &folder, const QString &name);

// The regular file or empty folder `name` of a folder opened before
// removed; 0 or an errno value.
int removeEntryIn(const FileHandle &folder, const QString &name, bool isFolder);
// The entries `a` and `b` of `folder` swap their names in one step; 0 or an
// errno value (EINVAL where the file system can't, as a network share).
int exchangeEntries(const FileHandle &folder, const QString &a, const QString &b);
// The name under which the open file or folder `entry` stands in `folder`,
// found by its identity; nothing where it stands there under none.
std::optional<QString> nameOfIn(const FileHandle &folder, const FileHandle &entry);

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

} // namespace tpx
