/*
 * Runs a callback in a forked child under another user, once for each entry created in one folder,
 * and reports how often it acted. The constructor makes two pipes and forks. It then waits up to
 * ten seconds for the child's "W", which the child sends only after it has dropped its rights,
 * opened the folder and set the watch; ok() is true only then. stop() closes the stop pipe, which
 * wakes the child to write its count and exit, then reads that count and reaps the child. A later
 * call returns the stored count.
 */
#include "support/watchingpupil.h"

#include <QFile>
#include <array>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tpx::test {
namespace {

bool writeAll(int fd, const void *data, size_t size)
{
    return ::write(fd, data, size) == ssize_t(size);
}

// The pupil's process: after fork only system calls, and _exit at the end.
[[noreturn]] void watch(const QByteArray &folder, uid_t uid, gid_t gid, WatchingPupil::Act act,
                        int stopFd, int replyFd)
{
    // Root's own groups go first, so the pupil has only the rights she has.
    if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
        ::_exit(2);
    const int events = ::inotify_init1(IN_CLOEXEC);
    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (events < 0 || dir < 0 || ::inotify_add_watch(events, folder.constData(), IN_CREATE) < 0)
        ::_exit(3);
    if (!writeAll(replyFd, "W", 1))
        ::_exit(4);
    int acted = 0;
    // Room for 64 events with the longest name each. The buffer is aligned because events are read
    // in place.
    alignas(inotify_event) std::array<char, 64 * (sizeof(inotify_event) + NAME_MAX + 1)> buffer;
    for (;;) {
        std::array<pollfd, 2> wait{pollfd{events, POLLIN, 0}, pollfd{stopFd, POLLIN, 0}};
        if (::poll(wait.data(), wait.size(), -1) < 0 && errno != EINTR)
            ::_exit(5);
        if (wait[0].revents & POLLIN) {
            const ssize_t n = ::read(events, buffer.data(), buffer.size());
            // Events lie back to back, each followed by len bytes of name. Events with no name are
            // skipped.
            for (ssize_t at = 0; n > 0 && at < n;) {
                const auto *event = reinterpret_cast<const inotify_event *>(buffer.data() + at);
                if (event->len > 0 && act(dir, event->name, (event->mask & IN_ISDIR) != 0))
                    ++acted;
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
            // When both descriptors are ready, events are handled first, so entries seen before
            // the stop are still acted on.
            continue;
        }
        // The closed write end shows up as POLLHUP, so any revents counts as the stop.
        if (wait[1].revents != 0) {
            (void)writeAll(replyFd, &acted, sizeof acted);
            ::_exit(0);
        }
    }
}

} // namespace

WatchingPupil::WatchingPupil(const QString &folder, uid_t uid, gid_t gid, Act act)
{
    int stop[2];
    int reply[2];
    if (::pipe2(stop, O_CLOEXEC) != 0)
        return;
    if (::pipe2(reply, O_CLOEXEC) != 0) {
        ::close(stop[0]);
        ::close(stop[1]);
        return;
    }
    const QByteArray path = QFile::encodeName(folder);
    pid_ = ::fork();
    if (pid_ == 0) {
        ::close(stop[1]);
        ::close(reply[0]);
        watch(path, uid, gid, act, stop[0], reply[1]);
    }
    ::close(stop[0]);
    ::close(reply[1]);
    stopFd_ = stop[1];
    replyFd_ = reply[0];
    if (pid_ < 0)
        return;
    pollfd ready{replyFd_, POLLIN, 0};
    char watching = 0;
    ok_ = ::poll(&ready, 1, 10000) == 1 && ::read(replyFd_, &watching, 1) == 1 && watching == 'W';
}

WatchingPupil::~WatchingPupil()
{
    (void)stop();
}

int WatchingPupil::stop()
{
    if (stopFd_ >= 0) {
        ::close(stopFd_);
        stopFd_ = -1;
    }
    if (pid_ > 0) {
        int acted = 0;
        // The count is read only when the watch was set; otherwise acted_ keeps its last value, 0
        // at first.
        if (ok_ && ::read(replyFd_, &acted, sizeof acted) == ssize_t(sizeof acted))
            acted_ = acted;
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    if (replyFd_ >= 0) {
        ::close(replyFd_);
        replyFd_ = -1;
    }
    return acted_;
}

} // namespace tpx::test
