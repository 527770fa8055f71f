#include "platform/singleinstance.h"

#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace tpx {

namespace {

// A real folder (no link) of this user that no one else may enter: a lock
// file in it can't have been made by another user, nor can the folder.
bool isPrivateFolder(const QByteArray &folder)
{
    struct stat st {};
    return ::lstat(folder.constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
           st.st_uid == ::geteuid() && (st.st_mode & 07777) == 0700;
}

// The folder `folder` made private to the user, made if need be. Nothing
// when it belongs to someone else or is no real folder.
bool makePrivateFolder(const QByteArray &folder)
{
    if (::mkdir(folder.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st {};
    if (::lstat(folder.constData(), &st) != 0 || !S_ISDIR(st.st_mode) ||
        st.st_uid != ::geteuid())
        return false;
    return (st.st_mode & 07777) == 0700 || ::chmod(folder.constData(), 0700) == 0;
}

} // namespace

SingleInstance::SingleInstance(const QString &lockPath) : lock_(lockPath)
{
    // The program runs for hours: only a lock whose process is gone is stale,
    // never one that is merely old.
    lock_.setStaleLockTime(0);
}

bool SingleInstance::tryAcquire()
{
    if (lock_.isLocked())
        return true;
    // Only this user's own copy can hold the lock: a file of another user
    // in its place (an administrator's, in the user's own folder) is no copy
    // of the program and goes.
    const QByteArray path = QFile::encodeName(lock_.fileName());
    struct stat st {};
    if (::lstat(path.constData(), &st) == 0 && (st.st_uid != ::geteuid() || !S_ISREG(st.st_mode)))
        (void)::unlink(path.constData());
    return lock_.tryLock(0);
}

QString SingleInstance::defaultLockPath()
{
    // One place whatever the session's environment: a copy started from a
    // desktop (with XDG_RUNTIME_DIR) and one started from a console or by su
    // (without it) must find each other's lock. The folder of the program's
    // in the user's home, which only the user (and an administrator) can
    // write. The host's name keeps the lock to this machine where homes lie
    // on a server that several computers of a classroom share.
    const QByteArray cache = QFile::encodeName(QDir::homePath() + QStringLiteral("/.cache"));
    const QByteArray own = cache + "/tippomatix";
    (void)::mkdir(cache.constData(), 0700);
    QString host = QSysInfo::machineHostName();
    for (QChar &c : host) {
        if (!(c.isLetterOrNumber() && c.unicode() < 0x80) && c != u'-' && c != u'.')
            c = u'_';
    }
    const QString name = host.isEmpty() ? QStringLiteral("/tippomatix.lock")
                                        : QStringLiteral("/tippomatix-%1.lock").arg(host);
    if (makePrivateFolder(own))
        return QFile::decodeName(own) + name;
    // A home that can't be written (a kiosk's) still lets the program run
    // once per session: the user's runtime folder, but only when no one else
    // could have made it or put a file in it, as a folder in the shared /tmp
    // that another user made first, with a lock file in it, would stop
    // every start.
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && isPrivateFolder(runtime))
        return QFile::decodeName(runtime) + name;
    return QFile::decodeName(own) + name;
}

} // namespace tpx
