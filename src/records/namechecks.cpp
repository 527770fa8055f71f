#include "records/namechecks.h"

#include "records/safefilesinternal.h"

#include <QDir>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace tpx {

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

} // namespace tpx
