#pragma once

#include <QLockFile>
#include <QString>

namespace tpx {

// Makes sure that only one copy of the program runs for a user: the first copy
// holds a lock file in a folder of the user's own for as long as it runs. The
// lock of a copy that crashed is taken over, since its process is gone.
class SingleInstance final {
public:
    explicit SingleInstance(const QString &lockPath = defaultLockPath());
    SingleInstance(const SingleInstance &) = delete;
    SingleInstance &operator=(const SingleInstance &) = delete;

    // True when this copy holds the lock (now or from an earlier call); false
    // when another running copy holds it or the lock can't be made.
    bool tryAcquire();

    // In a folder of the program's in the user's home (made with mode 0700),
    // named for this host; in the user's runtime folder only when that
    // folder can't be made and the runtime folder is the user's own with
    // mode 0700.
    static QString defaultLockPath();

private:
    QLockFile lock_;
};

} // namespace tpx
