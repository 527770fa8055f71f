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
        std::function<void()> run;
    };
    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    std::deque<Job> jobs; // the running one first
    Ticket next = 1;
    Ticket done = 0; // every job up to this one has finished
    bool ending = false;
};

BackgroundWriter::BackgroundWriter() : state_(std::make_shared<State>()) {}

BackgroundWriter::~BackgroundWriter()
{
    if (!thread_.joinable())
        return;
    std::unique_lock lock(state_->mutex);
    state_->ending = true;
    state_->changed.notify_all();
    const bool drained =
        state_->changed.wait_for(lock, kLastWait, [this] { return state_->jobs.empty(); });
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
    const std::lock_guard lock(state_->mutex);
    if (!thread_.joinable())
        thread_ = std::thread([state = state_] {
            std::unique_lock lock(state->mutex);
            for (;;) {
                state->changed.wait(lock, [&] { return !state->jobs.empty() || state->ending; });
                if (state->jobs.empty())
                    return;
                // The job stays first in the queue while it runs, so that
                // busySince() counts it.
                std::function<void()> run = std::move(state->jobs.front().run);
                lock.unlock();
                run();
                lock.lock();
                state->done = state->jobs.front().ticket;
                state->jobs.pop_front();
                state->changed.notify_all();
            }
        });
    const Ticket ticket = state_->next++;
    state_->jobs.push_back({ticket, now(), std::move(job)});
    state_->changed.notify_all();
    return ticket;
}

bool BackgroundWriter::waitFor(Ticket ticket, std::chrono::milliseconds bound) const
{
    std::unique_lock lock(state_->mutex);
    const auto done = [&] { return state_->done >= ticket; };
    if (bound == std::chrono::milliseconds::max()) {
        state_->changed.wait(lock, done);
        return true;
    }
    return state_->changed.wait_for(lock, bound, done);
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
    return state_->changed.wait_for(lock, bound, [this] { return state_->jobs.empty(); });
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
