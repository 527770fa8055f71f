#include "records/safefiles.h"

#include "records/sharedstate.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <map>
#include <mutex>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace tpx {
namespace {

struct Fault {
    int error = 0;
    int remaining = 0; // -1: until cleared
    int skip = 0;
};

// The start-up checks run on a thread of their own, so the seams and counts
// are shared between threads.
struct Seams {
    std::mutex mutex;
    Fault fault;
    std::atomic<int> operations{0};
    std::atomic<int> calls{0};
    std::atomic<long long> delayMicros{0};
    std::atomic<int> closeFault{0};
};

Seams &seams()
{
    static Seams s;
    return s;
}

std::atomic<bool> &outage()
{
    static std::atomic<bool> ongoing = false;
    return ongoing;
}

// Every call into the file system passes here: counted, and held up by the
// injected delay, as each call is by the round trip to a share's server.
void fileCall()
{
    Seams &s = seams();
    ++s.calls;
    if (const long long delay = s.delayMicros.load(); delay > 0)
        std::this_thread::sleep_for(std::chrono::microseconds(delay));
}

// The seam: true (with errno set) when the next operation is to fail. Every
// operation that can report a failure to its caller is one.
// The seam for an operation that a kept result spares: it counts, and may
// fail as the operation would, but takes no call. So the operations a test
// counts are the same whether a folder was kept or walked to.
bool faultedWithoutCall()
{
    Seams &s = seams();
    ++s.operations;
    const std::lock_guard lock(s.mutex);
    Fault &f = s.fault;
    if (f.error == 0 || f.remaining == 0)
        return false;
    if (f.skip > 0) {
        --f.skip;
        return false;
    }
    if (f.remaining > 0)
        --f.remaining;
    errno = f.error;
    return true;
}

bool faulted()
{
    fileCall();
    return faultedWithoutCall();
}

std::function<void(const QString &)> &openHook()
{
    static std::function<void(const QString &)> hook;
    return hook;
}

// Closes a descriptor, as one call of the file system.
int closeDescriptor(int fd, bool second = false)
{
    if (!second)
        fileCall();
    return ::close(fd);
}

QByteArray encoded(const QString &name)
{
    return QFile::encodeName(name);
}

// Retries a call interrupted by a signal, as every blocking call may be on a
// network file system.
template <typename Call> auto retrying(Call call)
{
    for (;;) {
        const auto result = call();
        if (result >= 0 || errno != EINTR)
            return result;
    }
}

// Why a name could not be opened the way it was asked: a link is refused as
// a link, whatever error the open gave for it.
int whyNot(int folderFd, const QByteArray &name, int error)
{
    struct stat st {};
    if ((error == ELOOP || error == ENOTDIR || error == EMLINK) && (fileCall(), true) &&
        ::fstatat(folderFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode))
        return ELOOP;
    return error;
}

// One name below an open folder, never through a link.
FileHandle openAt(int folderFd, const QString &name, int flags, mode_t mode, int &error)
{
    const QByteArray bytes = encoded(name);
    if (faulted()) {
        error = errno;
        return FileHandle();
    }
    const int fd = retrying([&] {
        return ::openat(folderFd, bytes.constData(), flags | O_NOFOLLOW | O_CLOEXEC, mode);
    });
    if (fd < 0) {
        error = whyNot(folderFd, bytes, errno);
        return FileHandle();
    }
    error = 0;
    return FileHandle(fd);
}

// The root may be a link; everything below it is opened a name at a time.
// The folders every data folder has right below it.
bool isOwnFolderOfADataFolder(const QString &name)
{
    return name.compare(QLatin1String("Gruppen"), Qt::CaseInsensitive) == 0 ||
           name.compare(QLatin1String("Data"), Qt::CaseInsensitive) == 0;
}

// The folders the run walked to, kept open: on a share a walk costs a round
// trip for each name and each close, while one look by the whole path tells
// whether the kept folder is still the one the path names. A folder renamed,
// removed, replaced or swapped for a link fails the look and is walked to
// afresh; a folder the path reaches over a link is the same folder.
class KeptFolders {
  public:
    static constexpr std::size_t kMost = 32;

    // `root`: the data folder itself, which may be a link, as its walk
    // follows it.
    std::optional<FileHandle> find(const QString &key, const QByteArray &whole, bool root)
    {
        const std::lock_guard lock(mutex_);
        const auto it = folders_.find(key);
        if (it == folders_.end())
            return std::nullopt;
        struct stat st {};
        const int fd = ::dup(it->second.folder.fd());
        if (fd >= 0 &&
            ::fstatat(AT_FDCWD, whole.constData(), &st, root ? 0 : AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISDIR(st.st_mode) && st.st_dev == it->second.device && st.st_ino == it->second.inode)
            return FileHandle::secondOf(fd);
        if (fd >= 0)
            ::close(fd);
        folders_.erase(it);
        return std::nullopt;
    }
    void keep(const QString &key, const FileHandle &folder)
    {
        struct stat st {};
        const int fd = ::dup(folder.fd());
        if (fd < 0 || ::fstat(fd, &st) != 0) {
            if (fd >= 0)
                ::close(fd);
            return;
        }
        const std::lock_guard lock(mutex_);
        if (folders_.size() >= kMost)
            folders_.clear();
        folders_.insert_or_assign(key, Kept{FileHandle::secondOf(fd), st.st_dev, st.st_ino});
    }
    void forgetAll()
    {
        const std::lock_guard lock(mutex_);
        folders_.clear();
    }

  private:
    struct Kept {
        FileHandle folder;
        dev_t device = 0;
        ino_t inode = 0;
    };
    std::mutex mutex_;
    std::map<QString, Kept> folders_;
};

KeptFolders &keptFolders()
{
    static KeptFolders kept;
    return kept;
}

Opened walkToFolder(const AnchoredPath &path, qsizetype depth)
{
    Opened result;
    if (faulted()) {
        result.error = errno;
        return result;
    }
    const QStringList names = path.parts.mid(0, depth);
    const QString whole =
        names.isEmpty() ? path.root : QDir(path.root).filePath(names.join(QLatin1Char('/')));
    if (auto kept = keptFolders().find(whole, encoded(whole), depth == 0)) {
        // The steps of the walk it spares, as operations that may fail.
        for (qsizetype i = 0; i < depth; ++i) {
            if (faultedWithoutCall()) {
                result.error = errno;
                return result;
            }
        }
        result.file = std::move(*kept);
        return result;
    }
    // The look above found nothing to keep: the walk's first step is
    // another call.
    fileCall();
    const int rootFd = retrying(
        [&] { return ::open(encoded(path.root).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
    // A folder below a data folder that is gone, or one of the data folder's
    // own folders that is gone, was not deleted: the whole folder is away. A
    // file right in a folder that is not there (the write test in a folder
    // that was never made) is just missing.
    const auto gone = [](int error) { return error == ENOENT || error == ENOTDIR; };
    if (rootFd < 0) {
        result.error = errno;
        if (depth > 0 && gone(result.error))
            result.error = kDataFolderGone;
        return result;
    }
    FileHandle folder(rootFd);
    for (qsizetype i = 0; i < depth; ++i) {
        FileHandle next =
            openAt(folder.fd(), path.parts[i], O_RDONLY | O_DIRECTORY, 0, result.error);
        if (!next.valid()) {
            if (i == 0 && gone(result.error) && isOwnFolderOfADataFolder(path.parts[0]))
                result.error = kDataFolderGone;
            return result;
        }
        folder = std::move(next);
    }
    keptFolders().keep(whole, folder);
    result.file = std::move(folder);
    return result;
}

bool isRegular(const FileHandle &file, int &error, struct stat &st)
{
    fileCall();
    if (::fstat(file.fd(), &st) != 0) {
        error = errno;
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        error = S_ISDIR(st.st_mode) ? EISDIR : kNotRegularFile;
        return false;
    }
    // A second name for the file may lie outside the data folder (a pupil's
    // hard link to another user's file): it is refused as a link is. The
    // kernel's protected_hardlinks is off on some systems, and a share has
    // no such rule.
    if (st.st_nlink > 1) {
        error = ELOOP;
        return false;
    }
    return true;
}

} // namespace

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

FileHandle FileHandle::secondOf(int fd)
{
    FileHandle handle(fd);
    handle.second_ = true;
    return handle;
}

FileHandle &FileHandle::operator=(FileHandle &&other) noexcept
{
    if (this != &other) {
        if (fd_ >= 0)
            closeDescriptor(fd_, second_);
        second_ = other.second_;
        fd_ = other.release();
    }
    return *this;
}

FileHandle::~FileHandle()
{
    if (fd_ >= 0)
        closeDescriptor(fd_, second_);
}

int FileHandle::close()
{
    if (fd_ < 0)
        return 0;
    // The descriptor is gone after close even when it fails; an EINTR says
    // nothing of the data (Linux), so only another error counts.
    const bool second = second_;
    const int result = closeDescriptor(release(), second);
    const int error = result != 0 && errno != EINTR ? errno : 0;
    if (const int injected = seams().closeFault.exchange(0))
        return injected;
    return error;
}

int FileHandle::release()
{
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

AnchoredPath AnchoredPath::parent() const
{
    AnchoredPath p = *this;
    if (!p.parts.isEmpty())
        p.parts.removeLast();
    return p;
}

AnchoredPath AnchoredPath::child(const QString &name) const
{
    AnchoredPath p = *this;
    p.parts << name;
    return p;
}

std::optional<AnchoredPath> anchoredPath(const QString &path, const QString &root)
{
    if (path.isEmpty() || path.contains(QChar(0)))
        return std::nullopt;
    const QString clean =
        QDir::cleanPath(QDir::isAbsolutePath(path) ? path : QDir::current().absoluteFilePath(path));
    QString anchor = root;
    if (anchor.isEmpty()) {
        const QString run = lauf().Datenablage;
        const QString cleanRun = run.isEmpty() ? QString() : QDir::cleanPath(run);
        const bool inRun =
            !cleanRun.isEmpty() &&
            (clean == cleanRun ||
             clean.startsWith(cleanRun.endsWith(QLatin1Char('/')) ? cleanRun
                                                                  : cleanRun + QLatin1Char('/')));
        anchor = inRun ? cleanRun : clean.left(std::max<qsizetype>(clean.lastIndexOf('/'), 1));
    }
    anchor = QDir::cleanPath(anchor);
    const QString prefix = anchor.endsWith(QLatin1Char('/')) ? anchor : anchor + QLatin1Char('/');
    if (clean != anchor && !clean.startsWith(prefix))
        return std::nullopt;
    AnchoredPath result{anchor, {}};
    if (clean != anchor)
        result.parts = clean.mid(prefix.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return result;
}

FileFailure failureOf(int error)
{
    switch (error) {
    case 0:
        return FileFailure::None;
    case ENOENT:
    case ENOTDIR:
        return FileFailure::Missing;
    case ELOOP:
    case EISDIR:
    case kNotRegularFile:
    case kTooLarge:
    case kWrongForm:
        return FileFailure::Refused;
    default:
        return FileFailure::Unreachable;
    }
}

bool heldFolderOutdated(int error)
{
    return failureOf(error) == FileFailure::Missing || error == ESTALE;
}

Opened openFolder(const AnchoredPath &path)
{
    return walkToFolder(path, path.parts.size());
}

Opened openFile(const AnchoredPath &path, OpenFor purpose)
{
    if (path.parts.isEmpty())
        return Opened{FileHandle(), EISDIR, false};
    Opened folder = walkToFolder(path, path.parts.size() - 1);
    if (!folder.ok())
        return folder;
    return openFileIn(folder.file, path.name(), purpose);
}

Opened openFileIn(const FileHandle &folder, const QString &name, OpenFor purpose)
{
    // O_NONBLOCK keeps a fifo planted under a file's name from holding the
    // program up; it does nothing to a regular file.
    const int access = purpose == OpenFor::Read ? O_RDONLY : O_RDWR;
    Opened result;
    // No O_CREAT on an existing file: the kernel refuses that for another
    // user's file in a sticky folder (protected_regular), and an exclusive
    // create never truncates a case twin on a case-insensitive share.
    if (purpose != OpenFor::CreateExclusive)
        result.file = openAt(folder.fd(), name, access | O_NONBLOCK, 0, result.error);
    if (!result.ok() && (purpose == OpenFor::CreateExclusive ||
                         (purpose == OpenFor::WriteOrCreate && result.error == ENOENT))) {
        result.file =
            openAt(folder.fd(), name, O_RDWR | O_CREAT | O_EXCL | O_NONBLOCK, 0666, result.error);
        result.created = result.ok();
        // Another computer made it meanwhile: it is used as it is.
        if (!result.ok() && result.error == EEXIST && purpose == OpenFor::WriteOrCreate)
            result.file = openAt(folder.fd(), name, O_RDWR | O_NONBLOCK, 0, result.error);
    }
    if (!result.ok())
        return result;
    if (const auto &hook = openHook())
        hook(name);
    struct stat st {};
    if (!isRegular(result.file, result.error, st)) {
        result.file = FileHandle();
        return result;
    }
    result.device = std::uint64_t(st.st_dev);
    result.inode = std::uint64_t(st.st_ino);
    result.owner = unsigned(st.st_uid);
    result.status = st;
    if (result.created)
        shareLikeFolder(folder, result.file);
    return result;
}

namespace {
int stillItsOnlyNameAt(int folderFd, const QByteArray &name, const Opened &file)
{
    struct stat st {};
    fileCall();
    if (::fstatat(folderFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? ELOOP : 0;
    const bool same = std::uint64_t(st.st_dev) == file.device &&
                      std::uint64_t(st.st_ino) == file.inode && st.st_nlink == 1;
    return same ? 0 : ELOOP;
}
} // namespace

int stillItsOnlyName(const FileHandle &folder, const QString &name, const Opened &file)
{
    return stillItsOnlyNameAt(folder.fd(), encoded(name), file);
}

bool onlyOwnersRenameIn(const FileHandle &folder)
{
    // A share's client may show modes of its own making (an SMB mount's
    // dir_mode) while the server lets others rename: only the file systems
    // whose modes are the ones enforced are believed.
    struct statfs fs {};
    fileCall();
    if (::fstatfs(folder.fd(), &fs) != 0)
        return false;
    constexpr std::array<unsigned long, 7> modesEnforced = {
        EXT4_SUPER_MAGIC, XFS_SUPER_MAGIC, BTRFS_SUPER_MAGIC,    TMPFS_MAGIC,
        F2FS_SUPER_MAGIC, NFS_SUPER_MAGIC, OVERLAYFS_SUPER_MAGIC};
    if (std::ranges::find(modesEnforced, static_cast<unsigned long>(fs.f_type)) ==
        modesEnforced.end())
        return false;
    struct stat st {};
    fileCall();
    if (::fstat(folder.fd(), &st) != 0)
        return false;
    const bool trustedOwner = st.st_uid == ::geteuid() || st.st_uid == 0;
    const bool othersMayWrite = (st.st_mode & (S_IWGRP | S_IWOTH)) != 0;
    return trustedOwner && (!othersMayWrite || (st.st_mode & S_ISVTX) != 0);
}

bool nameCantHaveMoved(bool onlyOwnersRename, const Opened &file)
{
    return onlyOwnersRename && file.ok() && file.owner == unsigned(::geteuid());
}

int stillItsOnlyName(const AnchoredPath &path, const Opened &file)
{
    // One look by the whole path: a folder above swapped for a link since
    // can only lead to another file, which is told as such.
    const QString whole = path.parts.isEmpty()
                              ? path.root
                              : QDir(path.root).filePath(path.parts.join(QLatin1Char('/')));
    return stillItsOnlyNameAt(AT_FDCWD, encoded(whole), file);
}

void setOpenHook(std::function<void(const QString &)> hook)
{
    openHook() = std::move(hook);
}

Opened makeFolder(const AnchoredPath &path)
{
    if (path.parts.isEmpty())
        return Opened{FileHandle(), EEXIST, false};
    Opened parent = openFolder(path.parent());
    if (!parent.ok())
        return parent;
    const QByteArray name = encoded(path.name());
    if (faulted() ||
        retrying([&] { return ::mkdirat(parent.file.fd(), name.constData(), 0777); }) != 0)
        return Opened{FileHandle(), errno, false};
    Opened made;
    made.file = openAt(parent.file.fd(), path.name(), O_RDONLY | O_DIRECTORY, 0, made.error);
    made.created = made.ok();
    if (made.ok())
        shareLikeFolder(parent.file, made.file);
    return made;
}

namespace {
// Runs `change` on the descriptor of the folder that holds `path` and the
// entry's encoded name; 0 or an errno value.
template <class Change> int changeInParent(const AnchoredPath &path, Change change)
{
    if (path.parts.isEmpty())
        return EBUSY;
    Opened parent = openFolder(path.parent());
    if (!parent.ok())
        return parent.error;
    if (faulted())
        return errno;
    return change(parent.file.fd(), encoded(path.name()));
}
} // namespace

int removeEntry(const AnchoredPath &path, bool folder)
{
    // A server may refuse to remove or rename a folder someone holds open.
    if (folder)
        keptFolders().forgetAll();
    return changeInParent(path, [folder](int parent, const QByteArray &name) {
        // unlinkat never follows a link: a link is removed, not its target.
        return ::unlinkat(parent, name.constData(), folder ? AT_REMOVEDIR : 0) == 0 ? 0 : errno;
    });
}

int renameEntry(const AnchoredPath &path, const QString &newName)
{
    keptFolders().forgetAll();
    const QByteArray to = encoded(newName);
    return changeInParent(path, [&to](int parent, const QByteArray &from) {
        if (::renameat2(parent, from.constData(), parent, to.constData(), RENAME_NOREPLACE) == 0)
            return 0;
        if (errno != EINVAL && errno != ENOSYS)
            return errno;
        // A file system without the no-replace flag (some network shares):
        // look first, which leaves a short window but never replaces knowingly.
        struct stat taken {};
        fileCall();
        if (::fstatat(parent, to.constData(), &taken, AT_SYMLINK_NOFOLLOW) == 0)
            return EEXIST;
        fileCall();
        return ::renameat(parent, from.constData(), parent, to.constData()) == 0 ? 0 : errno;
    });
}

std::optional<QString> otherOwnerInStickyFolder(const AnchoredPath &path)
{
    if (path.parts.isEmpty())
        return std::nullopt;
    Opened parent = openFolder(path.parent());
    struct stat folder {};
    struct stat entry {};
    if (!parent.ok() || ::fstat(parent.file.fd(), &folder) != 0 || !(folder.st_mode & S_ISVTX) ||
        ::fstatat(parent.file.fd(), encoded(path.name()).constData(), &entry,
                  AT_SYMLINK_NOFOLLOW) != 0 ||
        entry.st_uid == ::geteuid())
        return std::nullopt;
    struct passwd account {};
    struct passwd *found = nullptr;
    std::vector<char> buffer(16384);
    if (::getpwuid_r(entry.st_uid, &account, buffer.data(), buffer.size(), &found) == 0 && found)
        return QFile::decodeName(found->pw_name);
    return QString::number(entry.st_uid);
}

namespace {

// The kind of the entry `name` of an open folder as a list shows it; errno
// when there is none.
std::optional<EntryKind> kindAt(int folderFd, const char *name, int &error,
                                struct stat *seen = nullptr)
{
    struct stat local {};
    struct stat &st = seen ? *seen : local;
    fileCall();
    if (::fstatat(folderFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
        error = errno;
        return std::nullopt;
    }
    // A file with a second name is listed as a link is: opening it is refused.
    if (S_ISREG(st.st_mode) && st.st_nlink == 1)
        return EntryKind::File;
    if (S_ISDIR(st.st_mode))
        return EntryKind::Folder;
    return EntryKind::Other;
}

} // namespace

std::optional<EntryKind> entryKindIn(const FileHandle &folder, const QString &name, int *error)
{
    int e = 0;
    std::optional<EntryKind> kind;
    if (faulted())
        e = errno;
    else
        kind = kindAt(folder.fd(), encoded(name).constData(), e);
    if (error)
        *error = kind ? 0 : e;
    return kind;
}

Opened openFolderIn(const FileHandle &folder, const QString &name)
{
    Opened result;
    result.file = openAt(folder.fd(), name, O_RDONLY | O_DIRECTORY, 0, result.error);
    return result;
}

std::optional<std::vector<FolderEntry>> listFolder(const AnchoredPath &path, int *error)
{
    Opened folder = openFolder(path);
    if (!folder.ok()) {
        if (error)
            *error = folder.error;
        return std::nullopt;
    }
    return listFolderIn(folder.file, error);
}

namespace {

// Whether the name read as `raw` lost bytes when it was decoded: those
// that are no UTF-8 become U+FFFD, and the name no longer names its file.
bool undecodable(const QByteArray &raw, const QString &name)
{
    return name.contains(QChar::ReplacementCharacter) && QFile::encodeName(name) != raw;
}

} // namespace

std::optional<std::vector<FolderEntry>> listFolderIn(const FileHandle &folder, int *error,
                                                     LinkLook look)
{
    const auto failed = [error](int e) {
        if (error)
            *error = e;
        return std::nullopt;
    };
    // This operation stands for the reads of the folder's names (getdents),
    // which come in one reply for a folder of this program's size.
    if (faulted())
        return failed(errno);
    // The stream takes the descriptor over; a second one stays for fstatat.
    // The two share the read position, which a folder read before has moved,
    // and so do all descriptors of a folder the run keeps open: one listing
    // at a time.
    static std::mutex oneAtATime;
    const std::lock_guard listing(oneAtATime);
    const int streamFd = ::dup(folder.fd());
    DIR *dir = streamFd >= 0 ? ::fdopendir(streamFd) : nullptr;
    if (!dir) {
        const int e = errno;
        if (streamFd >= 0)
            closeDescriptor(streamFd);
        return failed(e);
    }
    ::rewinddir(dir);
    std::vector<FolderEntry> entries;
    // With `NamesOnly`: the folder's file number of each regular file taken
    // from the read, for the second names among them.
    std::vector<std::pair<ino_t, std::size_t>> unlooked;
    int readError = 0;
    for (;;) {
        // readdir tells its end from its failure only by errno, which the
        // fstatat of the entry before may have set.
        errno = 0;
        const dirent *entry = ::readdir(dir);
        if (!entry) {
            readError = errno;
            break;
        }
        const QByteArray raw(entry->d_name);
        if (raw == "." || raw == "..")
            continue;
        EntryKind kind = EntryKind::Other;
        struct stat st {};
        // The folder's read tells folders and links apart already; only a
        // regular file needs its link count, a hidden build folder its owner
        // and age (for removing leftovers), and a file system that tells no
        // type needs the look for every entry.
        const bool buildFolder = raw.startsWith(kBuildFolderMark);
        if (entry->d_type == DT_DIR && !buildFolder) {
            kind = EntryKind::Folder;
        } else if (entry->d_type == DT_REG && look == LinkLook::NamesOnly && !raw.startsWith('.')) {
            unlooked.emplace_back(entry->d_ino, entries.size());
            // No one's: the owner was not looked at.
            entries.push_back({QFile::decodeName(raw), EntryKind::File, unsigned(-1)});
            entries.back().undecodable = undecodable(raw, entries.back().name);
            continue;
        } else if (entry->d_type == DT_LNK) {
            st.st_mode = S_IFLNK;
        } else if (entry->d_type == DT_REG || entry->d_type == DT_UNKNOWN ||
                   entry->d_type == DT_DIR) {
            int e = 0;
            if (const auto found = kindAt(folder.fd(), entry->d_name, e, &st))
                kind = *found;
            else if (e == ENOENT)
                continue; // removed or renamed by another computer since it was read
        }
        const bool secondName = S_ISREG(st.st_mode) && st.st_nlink > 1;
        const bool link = S_ISLNK(st.st_mode) || secondName;
        entries.push_back({QFile::decodeName(raw), kind, unsigned(st.st_uid),
                           qint64(st.st_mtime), link, secondName});
        entries.back().undecodable = undecodable(raw, entries.back().name);
    }
    fileCall();
    ::closedir(dir);
    if (readError != 0)
        return failed(readError);
    std::ranges::sort(unlooked);
    for (std::size_t i = 1; i < unlooked.size(); ++i) {
        if (unlooked[i].first != unlooked[i - 1].first)
            continue;
        for (const std::size_t at : {unlooked[i - 1].second, unlooked[i].second}) {
            entries[at].kind = EntryKind::Other;
            entries[at].link = true;
            entries[at].secondName = true;
        }
    }
    if (error)
        *error = 0;
    return entries;
}

namespace {

// What a file or folder was when it was read: another read may use what
// that one found while all of this is the same.
struct Stamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};

    static Stamp of(const struct stat &st)
    {
        return {st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
    }
    bool matches(const struct stat &st) const
    {
        const auto same = [](const timespec &a, const timespec &b) {
            return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
        };
        return device == st.st_dev && inode == st.st_ino && size == st.st_size &&
               same(modified, st.st_mtim) && same(changed, st.st_ctim);
    }
};

// What a few reads found, by path, the latest last. A few are enough: the
// group list, a group's accounts and the texts for a teacher going through
// a few groups; one picture the course home shows and one lesson file a
// level window reads.
template <typename T> class KeptReads final {
  public:
    std::optional<T> find(const QString &key, const struct stat &st)
    {
        const std::lock_guard lock(mutex_);
        for (const auto &[name, kept] : reads_)
            if (name == key && kept.first.matches(st))
                return kept.second;
        return std::nullopt;
    }

    void keep(const QString &key, const struct stat &st, const T &value)
    {
        const std::lock_guard lock(mutex_);
        std::erase_if(reads_, [&key](const auto &entry) { return entry.first == key; });
        if (reads_.size() >= kAtMost)
            reads_.erase(reads_.begin());
        reads_.emplace_back(key, std::pair{Stamp::of(st), value});
    }

  private:
    static constexpr std::size_t kAtMost = 8;
    std::mutex mutex_;
    std::vector<std::pair<QString, std::pair<Stamp, T>>> reads_;
};

KeptReads<std::vector<FolderEntry>> &keptListings()
{
    static KeptReads<std::vector<FolderEntry>> kept;
    return kept;
}

KeptReads<QByteArray> &keptFiles()
{
    static KeptReads<QByteArray> kept;
    return kept;
}

constexpr time_t kStillSeconds = 2;

// Whether the entry was last changed more than `seconds` ago by this
// computer's clock.
bool stillFor(const struct stat &st, time_t seconds)
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return st.st_mtim.tv_sec + seconds < now.tv_sec;
}

} // namespace

std::optional<std::vector<FolderEntry>> listFolderKept(const AnchoredPath &path, int *error,
                                                       LinkLook look)
{
    Opened folder = openFolder(path);
    if (!folder.ok()) {
        if (error)
            *error = folder.error;
        return std::nullopt;
    }
    return listFolderKeptIn(folder.file, path, error, look);
}

std::optional<std::vector<FolderEntry>>
listFolderKeptIn(const FileHandle &folder, const AnchoredPath &path, int *error, LinkLook look)
{
    struct stat st {};
    fileCall();
    if (::fstat(folder.fd(), &st) != 0) {
        if (error)
            *error = errno;
        return std::nullopt;
    }
    const QString key = path.root + QLatin1Char('/') + path.parts.join('/') +
                        (look == LinkLook::NamesOnly ? QStringLiteral("//names") : QString());
    if (auto kept = keptListings().find(key, st)) {
        if (error)
            *error = 0;
        return kept;
    }
    auto entries = listFolderIn(folder, error, look);
    // The folder's times have steps: a second change in the step of the one
    // before leaves them as they were. So a listing is kept only once its
    // folder has been still for a while, by the clock of this computer (a
    // server whose clock is ahead only keeps fewer).
    if (entries && stillFor(st, kStillSeconds))
        keptListings().keep(key, st, *entries);
    return entries;
}

void removeOwnLeftovers(const AnchoredPath &folder, const std::vector<FolderEntry> &entries)
{
    constexpr qint64 unchangedFor = 60;
    const qint64 before = QDateTime::currentSecsSinceEpoch() - unchangedFor;
    const auto ownAndOld = [before](const FolderEntry &entry) {
        return entry.owner == unsigned(::geteuid()) && entry.modified < before;
    };
    for (const FolderEntry &entry : entries) {
        if (!ownAndOld(entry))
            continue;
        if (entry.kind == EntryKind::File && isReplacementFile(entry.name)) {
            (void)removeEntry(folder.child(entry.name), false);
        } else if (entry.kind == EntryKind::Folder &&
                   entry.name.startsWith(QLatin1String(kBuildFolderMark))) {
            // A build folder holds the new group's settings file, nothing else.
            const AnchoredPath build = folder.child(entry.name);
            if (const auto inside = listFolder(build))
                for (const FolderEntry &file : *inside)
                    if (file.kind == EntryKind::File && file.owner == unsigned(::geteuid()))
                        (void)removeEntry(build.child(file.name), false);
            (void)removeEntry(build, true);
        }
    }
}

bool isFile(const AnchoredPath &path)
{
    return openFile(path, OpenFor::Read).ok();
}

bool isFolder(const AnchoredPath &path)
{
    return openFolder(path).ok();
}

std::optional<QByteArray> readAt(const FileHandle &file, qint64 offset, qint64 count, int *error,
                                 bool shortAtEnd)
{
    QByteArray bytes(count, Qt::Uninitialized);
    qint64 done = 0;
    while (done < count) {
        if (faulted()) {
            if (error)
                *error = errno;
            return std::nullopt;
        }
        const ssize_t n = retrying([&] {
            return ::pread(file.fd(), bytes.data() + done, size_t(count - done), offset + done);
        });
        if (n < 0) {
            if (error)
                *error = errno;
            return std::nullopt;
        }
        if (n == 0)
            break;
        done += n;
        if (shortAtEnd && done < count)
            break;
    }
    bytes.truncate(done);
    if (error)
        *error = 0;
    return bytes;
}

int writeAt(const FileHandle &file, qint64 offset, const QByteArray &bytes)
{
    qint64 done = 0;
    while (done < bytes.size()) {
        if (faulted())
            return errno;
        const ssize_t n = retrying([&] {
            return ::pwrite(file.fd(), bytes.constData() + done, size_t(bytes.size() - done),
                            offset + done);
        });
        if (n < 0)
            return errno;
        if (n == 0)
            return EIO;
        done += n;
    }
    return 0;
}

namespace {

// The whole file, up to `limit` bytes; kTooLarge beyond it.
// `file` as opened by openFileIn, whose look at it gives the size to read.
int readUpTo(const Opened &file, qint64 limit, QByteArray &all)
{
    const struct stat &st = file.status;
    if (st.st_size > limit)
        return kTooLarge;
    // The whole file as it stands and one byte more in one read: a read that
    // comes back short has met the end, so that no second call is needed to
    // find it (on a share each is a round trip). A file that grew meanwhile
    // is read on in pieces to its real end.
    qint64 piece = std::min(qint64(st.st_size), limit) + 1;
    for (qint64 offset = 0;;) {
        int error = 0;
        const auto bytes = readAt(file.file, offset, piece, &error, true);
        if (!bytes)
            return error;
        all += *bytes;
        if (all.size() > limit) {
            all.clear();
            return kTooLarge;
        }
        if (bytes->size() < piece)
            return 0;
        offset += piece;
        piece = 1 << 16;
    }
}

FileContent readOpened(const Opened &file, qint64 limit)
{
    FileContent content;
    content.error = file.ok() ? readUpTo(file, limit, content.bytes) : file.error;
    noteOutcome(content.error, false);
    return content;
}

} // namespace

FileContent readDataFile(const QString &path, const QString &root, qint64 limit)
{
    const std::optional<AnchoredPath> anchored = anchoredPath(path, root);
    if (!anchored)
        return FileContent{QByteArray(), ENOENT};
    return readOpened(openFile(*anchored, OpenFor::Read), limit);
}

FileContent readDataFileKept(const QString &path, const QString &root, qint64 limit)
{
    const std::optional<AnchoredPath> anchored = anchoredPath(path, root);
    if (!anchored)
        return FileContent{QByteArray(), ENOENT};
    // Opened as every file is, link-free; only the reading is saved when
    // the file is the one read before, unchanged.
    Opened file = openFile(*anchored, OpenFor::Read);
    FileContent content;
    if (!file.ok()) {
        content.error = file.error;
    } else {
        // The look the open took at the file tells whether it changed.
        const struct stat &st = file.status;
        const QString key = anchored->root + QLatin1Char('/') + anchored->parts.join('/');
        if (auto kept = keptFiles().find(key, st)) {
            noteOutcome(0, false);
            return FileContent{*kept, 0};
        }
        content.error = readUpTo(file, limit, content.bytes);
        // As with the listings: a file changed twice within one step of its
        // times would look unchanged, so only a file still for a while is kept.
        if (content.ok() && stillFor(st, kStillSeconds))
            keptFiles().keep(key, st, content.bytes);
    }
    noteOutcome(content.error, false);
    return content;
}

void shareLikeFolder(const FileHandle &folder, const FileHandle &file)
{
    struct stat granted {};
    struct stat own {};
    fileCall();
    fileCall();
    if (::fstat(folder.fd(), &granted) != 0 || ::fstat(file.fd(), &own) != 0)
        return;
    const bool isFolder = S_ISDIR(own.st_mode);
    mode_t wanted = own.st_mode & 07777;
    // Read and write as the folder grants them; the search right only for a
    // folder, which needs it to be entered. A file never gets execute rights.
    // A folder also keeps the sticky bit of its parent, so that no user can
    // delete or replace another user's files in it either.
    const mode_t share =
        S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH | (isFolder ? S_IXGRP | S_IXOTH | S_ISVTX : 0);
    wanted |= granted.st_mode & share;
    if (wanted != (own.st_mode & 07777)) {
        fileCall();
        ::fchmod(file.fd(), wanted);
    }
}

bool outageOngoing()
{
    return outage();
}

void noteOutcome(int error, bool write)
{
    if (failureOf(error) == FileFailure::Unreachable)
        outage() = true;
    else if (error == 0 && write)
        outage() = false;
}

void injectFileFault(int error, int operations, int skip)
{
    const std::lock_guard lock(seams().mutex);
    seams().fault = Fault{error, operations, skip};
}

void clearFileFault()
{
    const std::lock_guard lock(seams().mutex);
    seams().fault = Fault{};
}

int fileOperations()
{
    return seams().operations;
}

void injectCloseFault(int error)
{
    seams().closeFault = error;
}

void injectFileDelay(std::chrono::microseconds delay)
{
    seams().delayMicros = delay.count();
}

int fileSystemCalls()
{
    return seams().calls;
}

namespace {

std::function<void(ReplaceStep)> &replaceStepHook()
{
    static std::function<void(ReplaceStep)> hook;
    return hook;
}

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

int syncedClose(FileHandle &file)
{
    if (faulted() || retrying([&] { return ::fsync(file.fd()); }) != 0) {
        const int error = errno;
        file = FileHandle();
        return error;
    }
    return file.close();
}

Replaced writeInPlace(const FileHandle &folder, const QString &name, const QByteArray &bytes)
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

    QString tempName;
    Opened temp = createReplacement(folder, name, tempName);
    // Every name taken is as good as a refused new file: the text is still
    // written, in place.
    if (!temp.ok())
        return refusedHere(temp.error) || temp.error == EEXIST
                   ? writeInPlace(folder, name, bytes)
                   : Replaced{temp.error, ReplacedBy::Rename};
    const auto removeTemp = [&] {
        fileCall();
        (void)::unlinkat(folder.fd(), encoded(tempName).constData(), 0);
    };
    reached(ReplaceStep::TempCreated);
    if (rights != 0) {
        fileCall();
        ::fchmod(temp.file.fd(), rights);
    }
    int error = writeAt(temp.file, 0, bytes);
    if (error == 0) {
        reached(ReplaceStep::TempWritten);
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
    // A rename never follows a link in the target's place: it replaces it.
    if (!faulted() && retrying([&] {
                          return ::renameat(folder.fd(), from.constData(), folder.fd(),
                                            to.constData());
                      }) == 0)
        return Replaced{0, ReplacedBy::Rename};
    error = errno;
    removeTemp();
    if (refusedHere(error))
        return writeInPlace(folder, name, bytes);
    return Replaced{error, ReplacedBy::Rename};
}

Replaced writeFileInPlace(const FileHandle &folder, const QString &name, const QByteArray &bytes)
{
    return writeInPlace(folder, name, bytes);
}

bool isReplacementFile(const QString &name)
{
    return name.startsWith(replacementMark);
}

void setReplaceStepHook(std::function<void(ReplaceStep)> hook)
{
    replaceStepHook() = std::move(hook);
}

FileContent readFileIn(const FileHandle &folder, const QString &name, qint64 limit)
{
    return readOpened(openFileIn(folder, name, OpenFor::Read), limit);
}

} // namespace tpx
