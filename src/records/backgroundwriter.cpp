#include "records/backgroundwriter.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace tpx {
namespace {

constexpr std::chrono::milliseconds kDefaultKeyWait{4};
// At the end of the run the jobs given get this long to finish.
constexpr std::chrono::seconds kLastWait{3};

std::atomic<std::chrono::milliseconds::rep> &keyWaitSetting()
{
    static std::atomic<std::chrono::milliseconds::rep> wait = kDefaultKeyWait.count();
    return wait;
}

std::function<BackgroundWriter::Clock::time_point()> &nowSource()
{
    static std::function<BackgroundWriter::Clock::time_point()> source;
    return source;
}

} // namespace

struct BackgroundWriter::State {
    struct Job {
        Ticket ticket;
        Clock::time_point given;
        std::function<bool()> run;
        QString what; // a kept job's, else empty
        bool kept = false;
        bool failed = false; // a kept job that could not store yet
        Clock::time_point againAt{};
        bool triedAtEnd = false;
    };
    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    std::deque<Job> jobs; // the running one first
    Ticket next = 1;
    Ticket done = 0; // every job up to this one has finished
    bool ending = false;
    bool stopped = false; // the thread has returned

    void work();
};

void BackgroundWriter::State::work()
{
    std::unique_lock lock(mutex);
    for (;;) {
        changed.wait(lock, [&] { return !jobs.empty() || ending; });
        if (jobs.empty())
            break;
        Job &head = jobs.front();
        if (head.failed) {
            // At the end of the run a kept job that could not store gets one
            // more try; what it holds is then lost with the program, as the
            // end of the run has told.
            if (ending && head.triedAtEnd)
                break;
            if (!ending && Clock::now() < head.againAt) {
                changed.wait_until(lock, head.againAt,
                                   [&] { return !jobs.front().failed || ending; });
                continue;
            }
            head.triedAtEnd = ending;
            head.failed = false;
        }
        // The job stays first in the queue while it runs, so that
        // busySince() counts it; a kept job keeps what it took with it.
        std::function<bool()> run = std::move(head.run);
        lock.unlock();
        const bool stored = run();
        lock.lock();
        Job &ran = jobs.front();
        if (!stored && ran.kept) {
            ran.run = std::move(run);
            ran.failed = true;
            ran.againAt = Clock::now() + kAgainAfter;
            changed.notify_all();
            continue;
        }
        done = ran.ticket;
        jobs.pop_front();
        changed.notify_all();
    }
    stopped = true;
    changed.notify_all();
}

BackgroundWriter::BackgroundWriter() : state_(std::make_shared<State>()) {}

BackgroundWriter::~BackgroundWriter()
{
    if (!thread_.joinable())
        return;
    std::unique_lock lock(state_->mutex);
    state_->ending = true;
    state_->changed.notify_all();
    const bool drained = state_->changed.wait_for(
        lock, kLastWait, [this] { return state_->jobs.empty() || state_->stopped; });
    lock.unlock();
    if (drained)
        thread_.join();
    else
        thread_.detach();
}

BackgroundWriter &BackgroundWriter::shared()
{
    static BackgroundWriter writer;
    return writer;
}

BackgroundWriter::Ticket BackgroundWriter::submit(std::function<void()> job)
{
    return give(
        {},
        [job = std::move(job)] {
            job();
            return true;
        },
        false);
}

BackgroundWriter::Ticket BackgroundWriter::submitKept(QString what, std::function<bool()> job)
{
    return give(std::move(what), std::move(job), true);
}

BackgroundWriter::Ticket BackgroundWriter::give(QString what, std::function<bool()> job, bool kept)
{
    const std::lock_guard lock(state_->mutex);
    if (!thread_.joinable())
        thread_ = std::thread([state = state_] { state->work(); });
    const Ticket ticket = state_->next++;
    state_->jobs.push_back({ticket, now(), std::move(job), std::move(what), kept});
    // A write behind one the share did not take goes to the share anyway:
    // the kept one tries again first, so that the order holds.
    tryHeadAgain();
    return ticket;
}

QStringList BackgroundWriter::unstored() const
{
    const std::lock_guard lock(state_->mutex);
    QStringList what;
    for (const State::Job &job : state_->jobs)
        if (job.kept && !what.contains(job.what))
            what.push_back(job.what);
    return what;
}

void BackgroundWriter::againNow()
{
    const std::lock_guard lock(state_->mutex);
    tryHeadAgain();
}

void BackgroundWriter::tryHeadAgain()
{
    if (!state_->jobs.empty())
        state_->jobs.front().failed = false;
    state_->changed.notify_all();
}

bool BackgroundWriter::waitFor(Ticket ticket, std::chrono::milliseconds bound) const
{
    std::unique_lock lock(state_->mutex);
    const auto done = [&] { return state_->done >= ticket; };
    const auto over = [&] {
        return done() || (!state_->jobs.empty() && state_->jobs.front().failed);
    };
    if (bound == std::chrono::milliseconds::max())
        state_->changed.wait(lock, over);
    else
        state_->changed.wait_for(lock, bound, over);
    return done();
}

bool BackgroundWriter::waitsForShare() const
{
    const std::lock_guard lock(state_->mutex);
    return !state_->jobs.empty() && state_->jobs.front().failed;
}

bool BackgroundWriter::finished(Ticket ticket) const
{
    const std::lock_guard lock(state_->mutex);
    return state_->done >= ticket;
}

std::optional<BackgroundWriter::Clock::time_point> BackgroundWriter::busySince() const
{
    const std::lock_guard lock(state_->mutex);
    if (state_->jobs.empty())
        return std::nullopt;
    return state_->jobs.front().given;
}

std::chrono::milliseconds BackgroundWriter::keyWait()
{
    return std::chrono::milliseconds(keyWaitSetting().load());
}

void BackgroundWriter::setKeyWait(std::chrono::milliseconds wait)
{
    keyWaitSetting() = wait.count();
}

std::chrono::milliseconds BackgroundWriter::waitUpTo(std::chrono::milliseconds bound)
{
    const std::chrono::milliseconds key = keyWait();
    return key == std::chrono::milliseconds::max() ? key : bound;
}

bool BackgroundWriter::waitForAll(std::chrono::milliseconds bound) const
{
    std::unique_lock lock(state_->mutex);
    const auto over = [this] { return state_->jobs.empty() || state_->jobs.front().failed; };
    if (bound == std::chrono::milliseconds::max())
        state_->changed.wait(lock, over);
    else
        state_->changed.wait_for(lock, bound, over);
    return state_->jobs.empty();
}

BackgroundWriter::Clock::time_point BackgroundWriter::now()
{
    const auto &source = nowSource();
    return source ? source() : Clock::now();
}

void BackgroundWriter::setNow(std::function<Clock::time_point()> now)
{
    nowSource() = std::move(now);
}

} // namespace tpx
