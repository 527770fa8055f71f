#include "records/keptreads.h"

#include "records/safefilesinternal.h"

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace tpx {

namespace {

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

std::optional<FileHandle> keptFolder(const QString &key, const QByteArray &whole, bool root)
{
    return keptFolders().find(key, whole, root);
}

void keepFolder(const QString &key, const FileHandle &folder)
{
    keptFolders().keep(key, folder);
}

void forgetKeptFolders()
{
    keptFolders().forgetAll();
}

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

} // namespace tpx
