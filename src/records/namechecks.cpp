/*
 * Tells whether a name or path still leads to a known file or folder by comparing device and inode
 * from a stat that never follows a final link. Each check returns 0 or ELOOP. ELOOP covers another
 * entry, a vanished name, or, for files, a second hard link, since sameOnlyFile also demands a
 * link count of one. A look that fails for other reasons returns 0.
 */
#include "records/namechecks.h"

#include "records/safefilesinternal.h"

#include <QDir>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>

namespace tpx {

namespace {
bool sameOnlyFile(const struct stat &st, const Opened &file)
{
    return std::uint64_t(st.st_dev) == file.device && std::uint64_t(st.st_ino) == file.inode &&
           st.st_nlink == 1;
}
} // namespace

int stillItsOnlyName(const FileHandle &folder, const QString &name, const Opened &file)
{
    struct stat st {};
    fileCall();
    if (::fstatat(folder.fd(), encoded(name).constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? ELOOP : 0;
    return sameOnlyFile(st, file) ? 0 : ELOOP;
}

int stillNamesFolder(const FileHandle &folder, const QString &name, const FileHandle &entry)
{
    struct stat own {};
    struct stat named {};
    fileCall();
    if (::fstat(entry.fd(), &own) != 0)
        return 0;
    fileCall();
    if (::fstatat(folder.fd(), encoded(name).constData(), &named, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? ELOOP : 0;
    return named.st_dev == own.st_dev && named.st_ino == own.st_ino ? 0 : ELOOP;
}

int stillReachedByPath(const AnchoredPath &path, const Opened &file)
{
    // With root /data and parts a and b.txt the look goes to /data/a/b.txt; with no parts, to the
    // root itself.
    const QString whole = path.parts.isEmpty()
                              ? path.root
                              : QDir(path.root).filePath(path.parts.join(QLatin1Char('/')));
    struct stat st {};
    fileCall();
    if (::fstatat(AT_FDCWD, encoded(whole).constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        // A folder on the way that is gone, is no folder or can't be passed
        // (a link into a folder of another user's) leaves the file unreached.
        const int error = errno;
        return error == ENOENT || error == ENOTDIR || error == EACCES || error == ELOOP ? ELOOP : 0;
    }
    return sameOnlyFile(st, file) ? 0 : ELOOP;
}

} // namespace tpx
