#include "platform/singleinstance.h"

#include <QDir>
#include <QStandardPaths>
#include <unistd.h>

namespace tpx {

SingleInstance::SingleInstance(const QString &lockPath) : lock_(lockPath)
{
    // The program runs for hours: only a lock whose process is gone is stale,
    // never one that is merely old.
    lock_.setStaleLockTime(0);
}

bool SingleInstance::tryAcquire()
{
    return lock_.isLocked() || lock_.tryLock(0);
}

QString SingleInstance::defaultLockPath()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    // The shared temporary folder needs the user in the name, so that one
    // user's copy doesn't stop another's.
    if (folder.isEmpty())
        return QDir::tempPath() + QStringLiteral("/tippomatix-%1.lock").arg(getuid());
    return folder + QStringLiteral("/tippomatix.lock");
}

} // namespace tpx
