/*
 * Counts file opens, reads and writes, and folder opens and listings, in the given folders through
 * one non-blocking inotify descriptor. collect() drains the queued events into counts per file
 * name and per folder. listings() and folderOpens() add up the per-folder counts, and clear()
 * drains the queue before it empties them.
 */
#include "support/fileaccesscount.h"

#include <QFile>
#include <sys/inotify.h>
#include <unistd.h>

namespace tpx::test {

FileAccessCount::FileAccessCount(const QStringList &folders)
    : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)), folders_(folders)
{
    // When inotify cannot start, no folder is watched and collect()'s read fails at once, so every
    // count stays zero.
    if (fd_ < 0)
        return;
    for (const QString &folder : folders) {
        const int wd = inotify_add_watch(fd_, QFile::encodeName(folder).constData(),
                                         IN_OPEN | IN_ACCESS | IN_MODIFY);
        // A folder that cannot be watched is left out of watches_ and adds nothing to any count.
        if (wd >= 0)
            watches_[wd] = folder;
    }
}

FileAccessCount::~FileAccessCount()
{
    if (fd_ >= 0)
        ::close(fd_);
}

void FileAccessCount::collect()
{
    alignas(inotify_event) char buffer[64 * 1024];
    for (;;) {
        // The descriptor is non-blocking, so once the queue is empty read returns -1 and
        // collecting ends.
        const ssize_t got = ::read(fd_, buffer, sizeof buffer);
        if (got <= 0)
            return;
        for (ssize_t at = 0; at < got;) {
            const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
            // Each record is the fixed header followed by len bytes of padded name, so the next
            // record starts that far on.
            at += ssize_t(sizeof(inotify_event) + event->len);
            const QString name = event->len ? QFile::decodeName(event->name) : QString();
            // A folder's own watch reports its opening and its reading (a
            // listing) without a name; the parent's watch reports the same
            // by name and is left out.
            if (event->mask & IN_ISDIR) {
                if (name.isEmpty() && (event->mask & IN_OPEN))
                    ++folderOpens_[watches_[event->wd]];
                if (name.isEmpty() && (event->mask & IN_ACCESS))
                    ++listings_[watches_[event->wd]];
                continue;
            }
            if (name.isEmpty())
                continue;
            // Files are keyed by bare name only, so files with the same name in two watched
            // folders share one count.
            File &file = files_[name];
            // One event can carry several of these bits, and each bit is counted on its own.
            file.opens += (event->mask & IN_OPEN) ? 1 : 0;
            file.reads += (event->mask & IN_ACCESS) ? 1 : 0;
            file.writes += (event->mask & IN_MODIFY) ? 1 : 0;
        }
    }
}

namespace {

int sum(const std::map<QString, int> &counts)
{
    int all = 0;
    for (const auto &[folder, count] : counts)
        all += count;
    return all;
}

} // namespace

int FileAccessCount::listings() const
{
    return sum(listings_);
}

int FileAccessCount::folderOpens() const
{
    return sum(folderOpens_);
}

void FileAccessCount::clear()
{
    // Events still queued from before the clear would otherwise show up in the next count.
    collect();
    listings_.clear();
    folderOpens_.clear();
    files_.clear();
}

} // namespace tpx::test
