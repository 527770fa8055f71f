#include "records/fileopens.h"

#include "records/replacefile.h"
#include "records/safefilesinternal.h"
#include "records/sharedstate.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace tpx {
namespace {

std::atomic<bool> &outage()
{
    static std::atomic<bool> ongoing = false;
    return ongoing;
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

} // namespace

// Closes a descriptor, as one call of the file system.
int closeDescriptor(int fd, bool second)
{
    if (!second)
        fileCall();
    return ::close(fd);
}

QByteArray encoded(const QString &name)
{
    return QFile::encodeName(name);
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

namespace {

// The root may be a link; everything below it is opened a name at a time.
// The folders every data folder has right below it.
bool isOwnFolderOfADataFolder(const QString &name)
{
    return name.compare(QLatin1String("Gruppen"), Qt::CaseInsensitive) == 0 ||
           name.compare(QLatin1String("Data"), Qt::CaseInsensitive) == 0;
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
    if (auto kept = keptFolder(whole, encoded(whole), depth == 0)) {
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
    keepFolder(whole, folder);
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
    if (const int injected = takeCloseFault())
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
    case kSwappedFolder:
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

// A file system whose server gives every folder the mode and owner it
// sets (an SMB share, through the kernel's client or a FUSE one such as
// smbnetfs): a new folder there never has the mode it was made with, and
// no mode or owner tells one user's folder from another's.
bool modesOfTheServer(int fd)
{
    constexpr long kFuse = 0x65735546;
    constexpr long kCifs = 0xFF534D42;
    constexpr long kSmb2 = 0xFE534D42;
    constexpr long kSmb = 0x517B;
    struct statfs fs {};
    if (::fstatfs(fd, &fs) != 0)
        return false;
    const long type = long(fs.f_type);
    return type == kFuse || type == kCifs || type == kSmb2 || type == kSmb;
}

} // namespace

Opened makeFolder(const AnchoredPath &path, NewFolder open)
{
    if (path.parts.isEmpty())
        return Opened{FileHandle(), EEXIST, false};
    Opened parent = openFolder(path.parent());
    if (!parent.ok())
        return parent;
    const QByteArray name = encoded(path.name());
    if (faulted() || retrying([&] {
                         return ::mkdirat(parent.file.fd(), name.constData(),
                                          open == NewFolder::Private ? 0700 : 0777);
                     }) != 0)
        return Opened{FileHandle(), errno, false};
    Opened made;
    made.file = openAt(parent.file.fd(), path.name(), O_RDONLY | O_DIRECTORY, 0, made.error);
    made.created = made.ok();
    if (made.ok() && open == NewFolder::Shared)
        shareLikeFolder(parent.file, made.file);
    // Between the making and the opening, another user who may rename in
    // the parent (no sticky bit) can put a folder of hers under the name.
    struct stat st {};
    if (made.ok() && open == NewFolder::Private) {
        fileCall();
        if (::fstat(made.file.fd(), &st) != 0 ||
            ((st.st_uid != ::geteuid() || (st.st_mode & 0777) != 0700) &&
             !modesOfTheServer(made.file.fd())))
            return Opened{FileHandle(), kSwappedFolder, false};
    }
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
        forgetKeptFolders();
    return changeInParent(path, [folder](int parent, const QByteArray &name) {
        // unlinkat never follows a link: a link is removed, not its target.
        return ::unlinkat(parent, name.constData(), folder ? AT_REMOVEDIR : 0) == 0 ? 0 : errno;
    });
}

int renameEntry(const AnchoredPath &path, const QString &newName)
{
    forgetKeptFolders();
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

QString userName(unsigned uid)
{
    struct passwd account {};
    struct passwd *found = nullptr;
    std::vector<char> buffer(16384);
    if (::getpwuid_r(uid_t(uid), &account, buffer.data(), buffer.size(), &found) == 0 && found)
        return QFile::decodeName(found->pw_name);
    return QString::number(uid);
}

std::optional<struct stat> statusOf(const FileHandle &file)
{
    struct stat st {};
    fileCall();
    if (::fstat(file.fd(), &st) != 0)
        return std::nullopt;
    return st;
}

std::optional<unsigned> ownerIn(const FileHandle &folder, const QString &name)
{
    struct stat st {};
    fileCall();
    if (::fstatat(folder.fd(), encoded(name).constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return std::nullopt;
    return unsigned(st.st_uid);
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
    return userName(entry.st_uid);
}

std::optional<QString> otherOwnerOf(const AnchoredPath &path)
{
    // One look by the whole path, for a message only: no operation that a
    // test's fault could fail.
    const QString whole = path.parts.isEmpty()
                              ? path.root
                              : QDir(path.root).filePath(path.parts.join(QLatin1Char('/')));
    struct stat entry {};
    fileCall();
    if (::fstatat(AT_FDCWD, encoded(whole).constData(), &entry, AT_SYMLINK_NOFOLLOW) != 0 ||
        entry.st_uid == ::geteuid())
        return std::nullopt;
    return userName(entry.st_uid);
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

namespace {

// The file number a folder read gave for the entry `name`.
ino_t entryNumber(const QByteArray &name, ino_t given)
{
    const auto &hook = entryNumberHook();
    return hook ? hook(name, given) : given;
}

// The numbers a client gives when it has none: FUSE's "unknown", and 0,
// which no file has.
bool unknownFileNumber(ino_t number)
{
    return number == 0 || number == ino_t(0xffffffffU) || number == ino_t(-1);
}

} // namespace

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
    // A descriptor of its own, opened afresh: the descriptors of a folder the
    // run keeps open share one read position, and a share's client (smbnetfs)
    // answers a folder read again from its start with no names at all, so a
    // listing never rewinds a descriptor that was read before.
    fileCall();
    const int streamFd =
        retrying([&] { return ::openat(folder.fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
    DIR *dir = streamFd >= 0 ? ::fdopendir(streamFd) : nullptr;
    if (!dir) {
        const int e = errno;
        if (streamFd >= 0)
            closeDescriptor(streamFd);
        return failed(e);
    }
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
            unlooked.emplace_back(entryNumber(raw, entry->d_ino), entries.size());
            // No one's: the owner was not looked at.
            entries.push_back({QFile::decodeName(raw), EntryKind::File, unsigned(-1)});
            entries.back().undecodable = undecodable(raw, entries.back().name);
            entries.back().number = std::uint64_t(unlooked.back().first);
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
        entries.push_back({QFile::decodeName(raw), kind, unsigned(st.st_uid), qint64(st.st_mtime),
                           link, secondName});
        entries.back().undecodable = undecodable(raw, entries.back().name);
        entries.back().number = std::uint64_t(entryNumber(raw, entry->d_ino));
    }
    fileCall();
    ::closedir(dir);
    if (readError != 0)
        return failed(readError);
    // Two names with one file number may be one file with two names, or a
    // client that has no numbers to give: a FUSE mount without them says
    // "unknown" (0xffffffff) for every entry, and another may repeat some
    // other value. So the number only picks the few entries worth a look,
    // and the file's own link count decides.
    std::ranges::sort(unlooked);
    std::vector<std::size_t> shared;
    for (std::size_t i = 0; i < unlooked.size(); ++i) {
        const ino_t number = unlooked[i].first;
        const bool same = (i > 0 && unlooked[i - 1].first == number) ||
                          (i + 1 < unlooked.size() && unlooked[i + 1].first == number);
        if (same && !unknownFileNumber(number))
            shared.push_back(unlooked[i].second);
    }
    std::vector<std::size_t> gone;
    for (const std::size_t at : shared) {
        // Its decoded name names no file; the lists leave it out anyway.
        if (entries[at].undecodable)
            continue;
        int e = 0;
        const auto kind = kindAt(folder.fd(), encoded(entries[at].name).constData(), e);
        if (!kind && e == ENOENT) {
            gone.push_back(at);
        } else if (kind && *kind != EntryKind::File) {
            entries[at].kind = EntryKind::Other;
            entries[at].link = true;
            entries[at].secondName = true;
        }
    }
    std::ranges::sort(gone, std::greater<>());
    for (const std::size_t at : gone)
        entries.erase(entries.begin() + std::ptrdiff_t(at));
    if (error)
        *error = 0;
    return entries;
}

FolderLook lookIntoFolder(const FileHandle &folder, const QString &name, const QString &file)
{
    Opened inner = openFolderIn(folder, name);
    if (!inner.ok())
        return FolderLook{inner.error};
    // The names alone, read through the descriptor just opened, which no
    // one has read before: an open, a read and a close, the fewest a look
    // into a folder costs on a share, where each is a round trip.
    if (faulted())
        return FolderLook{errno};
    const int fd = inner.file.release();
    DIR *dir = ::fdopendir(fd);
    if (!dir) {
        const int e = errno;
        closeDescriptor(fd);
        return FolderLook{e};
    }
    const QByteArray wanted = encoded(file);
    FolderLook look;
    for (;;) {
        errno = 0;
        const dirent *entry = ::readdir(dir);
        if (!entry) {
            look.error = errno;
            break;
        }
        if (QByteArray(entry->d_name).compare(wanted, Qt::CaseInsensitive) != 0)
            continue;
        if (entry->d_type == DT_REG) {
            look.holds = true;
        } else if (entry->d_type == DT_UNKNOWN) {
            // A file system that tells no type: the look decides, and a
            // folder that may be listed but not entered can't be told.
            struct stat st {};
            fileCall();
            look.holds = ::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0
                             ? errno == EACCES
                             : S_ISREG(st.st_mode);
        }
        if (look.holds)
            break;
    }
    fileCall();
    ::closedir(dir);
    if (look.holds)
        look.error = 0;
    return look;
}

std::optional<FolderAccess> folderAccessIn(const FileHandle &folder, const QString &name)
{
    const QByteArray bytes = encoded(name);
    if (entryKindIn(folder, name) != EntryKind::Folder)
        return std::nullopt;
    // By the rights as the kernel judges them for the effective user, the
    // link itself where one stood there meanwhile.
    const auto may = [&](int right) {
        fileCall();
        return ::faccessat(folder.fd(), bytes.constData(), right,
                           AT_EACCESS | AT_SYMLINK_NOFOLLOW) == 0;
    };
    return FolderAccess{may(R_OK), may(X_OK)};
}

bool privateFolderIn(const FileHandle &folder, const QString &name)
{
    struct stat st {};
    fileCall();
    return ::fstatat(folder.fd(), encoded(name).constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
           S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 0777) == 0700 &&
           st.st_nlink == 2;
}

int removeEntryIn(const FileHandle &folder, const QString &name, bool isFolder)
{
    if (isFolder)
        forgetKeptFolders();
    if (faulted())
        return errno;
    return ::unlinkat(folder.fd(), encoded(name).constData(), isFolder ? AT_REMOVEDIR : 0) == 0
               ? 0
               : errno;
}

int exchangeEntries(const FileHandle &folder, const QString &a, const QString &b)
{
    forgetKeptFolders();
    if (faulted())
        return errno;
    return ::renameat2(folder.fd(), encoded(a).constData(), folder.fd(), encoded(b).constData(),
                       RENAME_EXCHANGE) == 0
               ? 0
               : errno;
}

std::optional<QString> nameOfIn(const FileHandle &folder, const FileHandle &entry)
{
    struct stat own {};
    fileCall();
    if (::fstat(entry.fd(), &own) != 0)
        return std::nullopt;
    const auto entries = listFolderIn(folder, nullptr, LinkLook::NamesOnly);
    if (!entries)
        return std::nullopt;
    // The folder's read gives each entry's number; the look by the name
    // decides, since a share's client may give one number to many.
    for (const FolderEntry &candidate : *entries) {
        if (candidate.undecodable || (candidate.number != std::uint64_t(own.st_ino) &&
                                      !unknownFileNumber(ino_t(candidate.number))))
            continue;
        struct stat st {};
        fileCall();
        if (::fstatat(folder.fd(), encoded(candidate.name).constData(), &st, AT_SYMLINK_NOFOLLOW) ==
                0 &&
            st.st_dev == own.st_dev && st.st_ino == own.st_ino)
            return candidate.name;
    }
    return std::nullopt;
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

namespace {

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

void shareLikeFolder(const FileHandle &folder, const FileHandle &file)
{
    struct stat granted {};
    struct stat own {};
    fileCall();
    fileCall();
    if (::fstat(folder.fd(), &granted) != 0 || ::fstat(file.fd(), &own) != 0)
        return;
    const bool isFolder = S_ISDIR(own.st_mode);
    // Read and write for the group and for others exactly as the folder
    // grants them, whatever the umask left: in a folder of the group layout
    // (2770) nobody outside the group reads a new file; the search right only
    // for a folder, which needs it to be entered. A file never gets execute
    // rights. A folder also keeps the sticky bit of its parent, so that no
    // user can delete or replace another user's files in it either.
    const mode_t share =
        S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH | (isFolder ? S_IXGRP | S_IXOTH | S_ISVTX : 0);
    const mode_t wanted = (own.st_mode & 07777 & ~share) | (granted.st_mode & share);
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

FileContent readFileIn(const FileHandle &folder, const QString &name, qint64 limit)
{
    return readOpened(openFileIn(folder, name, OpenFor::Read), limit);
}

} // namespace tpx
