/*
 * Hooks the background writer and the file-open seam so that the writer's opens block until
 * answer(), its clock moves only through pass(), and opens on the constructing thread are counted
 * instead of held. The destructor releases the held jobs before it takes the hooks away.
 */
#include "support/deadshare.h"

#include "records/fileseams.h"

namespace tpx::test {

DeadShare::DeadShare() : now_(BackgroundWriter::Clock::now().time_since_epoch().count())
{
    BackgroundWriter::setKeyWait(std::chrono::milliseconds(4));
    BackgroundWriter::setNow([this] {
        return BackgroundWriter::Clock::time_point(BackgroundWriter::Clock::duration(now_.load()));
    });
    setOpenHook([this](const QString &) {
        if (std::this_thread::get_id() == window_) {
            ++windowOpens_;
            return;
        }
        std::unique_lock lock(mutex_);
        ++waiting_;
        // answering_ never goes back to false, so once answer() has run every later open passes
        // straight through, and a spurious wake-up before then just waits again.
        changed_.wait(lock, [this] { return answering_; });
        --waiting_;
    });
}

DeadShare::~DeadShare()
{
    // Blocked jobs must be released and finished before the hook is cleared, or they would still
    // be running inside it.
    answer();
    // Only once no job is in it any more.
    setOpenHook({});
    BackgroundWriter::setNow({});
    BackgroundWriter::setKeyWait(std::chrono::milliseconds::max());
}

void DeadShare::pass(std::chrono::milliseconds time)
{
    now_ += std::chrono::duration_cast<BackgroundWriter::Clock::duration>(time).count();
}

void DeadShare::answer()
{
    {
        const std::lock_guard lock(mutex_);
        answering_ = true;
    }
    changed_.notify_all();
    (void)BackgroundWriter::shared().waitForAll(std::chrono::seconds(30));
}

int DeadShare::opensOnTheWindowThread()
{
    // exchange(0) reads and resets in one step, so no open that lands between the two calls is
    // lost.
    return windowOpens_.exchange(0);
}

} // namespace tpx::test
