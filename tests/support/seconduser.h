#pragma once

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Other users of a shared data folder, for tests run as root: the test
// switches its effective user and group to act as a pupil or a teacher and
// back to root afterwards. Run as anyone else, such tests are skipped.
namespace tpx::test {

inline constexpr uid_t kPupil = 65534; // "nobody"
inline constexpr gid_t kPupilGroup = 65534;
inline constexpr uid_t kTeacher = 4711; // a user with no entry, as on a share
inline constexpr gid_t kClassGroup = 4712;

inline bool canActAsOtherUsers()
{
    return ::geteuid() == 0;
}

// Acts as `uid` with the group `gid` (and its own group) while it lives,
// then as the user it acted as before: a pupil's step amid a teacher's.
class AsUser final {
  public:
    AsUser(uid_t uid, gid_t gid) : uid_(::geteuid()), gid_(::getegid())
    {
        ok_ = ::seteuid(0) == 0 && ::setegid(gid) == 0 && ::seteuid(uid) == 0;
    }
    AsUser(const AsUser &) = delete;
    AsUser &operator=(const AsUser &) = delete;
    ~AsUser()
    {
        (void)::seteuid(0);
        (void)::setegid(gid_);
        (void)::seteuid(uid_);
    }
    bool ok() const { return ok_; }

  private:
    uid_t uid_;
    gid_t gid_;
    bool ok_ = false;
};

inline bool setOwner(const QString &path, uid_t uid, gid_t gid)
{
    return ::lchown(QFile::encodeName(path).constData(), uid, gid) == 0;
}

inline bool setMode(const QString &path, mode_t mode)
{
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

// Lets other users pass through the folder that holds `folder` (a
// temporary folder is made for its owner alone).
inline bool openParentOf(const QString &folder)
{
    const QString clean = QDir::cleanPath(folder);
    return setMode(clean.left(clean.lastIndexOf(QLatin1Char('/'))), 0755);
}

// Opens each folder of `relative` below `root` to every user, with the
// sticky bit, as the prepared data folder has them.
inline bool shareFolders(const QString &root, const QString &relative)
{
    QString path = QDir::cleanPath(root);
    for (const QString &part : relative.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        path += QLatin1Char('/') + part;
        if (!setMode(path, 01777))
            return false;
    }
    return true;
}

// Gives `root` and everything below it the layout an administrator sets up
// for one class: the class's group owns it, folders are 2770 (without the
// sticky bit, so any user of the group may delete or rename anything in
// them) and files 0660; the folder above lets users pass through.
inline bool groupLayout(const QString &root)
{
    if (!openParentOf(root) || !setOwner(root, 0, kClassGroup) || !setMode(root, 02770))
        return false;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry = it.nextFileInfo();
        if (entry.isSymLink())
            continue;
        if (!setOwner(entry.filePath(), 0, kClassGroup) ||
            !setMode(entry.filePath(), entry.isDir() ? 02770 : 0660))
            return false;
    }
    return true;
}

// Sets the modification time of `path` `seconds` into the past.
inline bool makeOlder(const QString &path, int seconds)
{
    struct timespec times[2];
    ::clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec -= seconds;
    times[1] = times[0];
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW) ==
           0;
}

} // namespace tpx::test
