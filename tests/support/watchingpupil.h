#pragma once

#include <QString>
#include <sys/types.h>

// A pupil's program that watches a folder of the data folder (inotify) and
// acts on every entry made in it the moment it appears: a pupil with bad
// intent in the group layout (2770), where any pupil of the group may put
// things into a folder or delete and rename anything in it. It runs in a
// process of its own under the pupil's user and group, so that it races the
// program under test as the real one does. Only root can start it; the
// tests that use it skip otherwise (seconduser.h).
namespace tpx::test {

class WatchingPupil final {
  public:
    // What the pupil does to the new entry `name` of the watched folder
    // (open as `folderFd`), a folder if `isFolder`; true when it did it. It
    // runs in the pupil's process, so it uses plain system calls only.
    using Act = bool (*)(int folderFd, const char *name, bool isFolder);

    WatchingPupil(const QString &folder, uid_t uid, gid_t gid, Act act);
    ~WatchingPupil();
    WatchingPupil(const WatchingPupil &) = delete;
    WatchingPupil &operator=(const WatchingPupil &) = delete;

    // Whether the pupil's watch is set.
    bool ok() const { return ok_; }
    // Stops the pupil: how often it acted.
    int stop();

  private:
    pid_t pid_ = -1;
    int stopFd_ = -1;  // closed to stop the pupil
    int replyFd_ = -1; // the pupil's "watching" and, at the end, its count
    bool ok_ = false;
    int acted_ = 0;
};

} // namespace tpx::test
