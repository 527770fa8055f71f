#pragma once

#include <QString>
#include <QStringList>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

namespace tpx {

// The writes a window hands off so that a child never waits for a network
// share to see a key: they run one after another, in the order they were
// given, on a thread of their own. A server that stops answering holds that
// thread (a share's client gives up only after 20 seconds or more), never
// the window. Whatever a job reads or writes goes through the link-free file
// layer as on the window's thread; a job keeps its own copy of what it
// writes, so it may finish after the window that gave it has gone.
class BackgroundWriter final {
  public:
    using Clock = std::chrono::steady_clock;
    using Ticket = std::uint64_t;

    BackgroundWriter();
    // Waits a few seconds at most for the jobs given; a thread still held by
    // a server that does not answer is let go, and its jobs are lost with
    // the program as they would be with a kill.
    ~BackgroundWriter();
    BackgroundWriter(const BackgroundWriter &) = delete;
    BackgroundWriter &operator=(const BackgroundWriter &) = delete;

    // The writer all windows of the run share, so that the writes to one
    // account keep their order from one window to the next.
    static BackgroundWriter &shared();

    Ticket submit(std::function<void()> job);
    // A write the data folder may not take just now: `job` returns false
    // when it could not store what it holds (the share is away) and keeps
    // its place at the head of the queue; it runs again kAgainAfter later,
    // or at once when another job is given, until it returns true or the
    // run ends. What it holds belongs to the run, not to the window that
    // gave it: it is stored once the share answers, whatever window is open
    // by then. `what` says in the user's words what it stores, for the end
    // of the run (unstored()).
    Ticket submitKept(QString what, std::function<bool()> job);
    static constexpr std::chrono::milliseconds kAgainAfter{2000};
    // What the kept jobs not stored yet hold, oldest first, each named once.
    QStringList unstored() const;
    // The kept job at the head runs again now, rather than at its time.
    void againNow();
    // Whether the job `ticket` has finished, waiting at most `bound` for it,
    // and no longer than until the queue waits for the share (see
    // waitsForShare()): no wait brings the job's turn then.
    bool waitFor(Ticket ticket, std::chrono::milliseconds bound) const;
    // Whether a kept job at the head could not store and waits to try
    // again: the data folder does not answer, and every job behind it waits.
    bool waitsForShare() const;
    bool finished(Ticket ticket) const;
    // Since when the oldest job not yet finished waits; nothing when every
    // job has finished.
    std::optional<Clock::time_point> busySince() const;

    // How long a key's handler waits for its write before it draws the key
    // without it: a write on a local disk is done by then, and the window
    // behaves as if it wrote in place, while one on a share goes on behind
    // the typing.
    static std::chrono::milliseconds keyWait();
    // A seam for tests: the key's wait, `std::chrono::milliseconds::max()`
    // to wait for every write as a local disk would.
    static void setKeyWait(std::chrono::milliseconds wait);
    // `bound`, or no bound at all where the key's wait has none: a window
    // waits for a write no longer than this.
    static std::chrono::milliseconds waitUpTo(std::chrono::milliseconds bound);
    // Whether every job given has finished, waiting at most `bound`, and no
    // longer than until the queue waits for the share.
    bool waitForAll(std::chrono::milliseconds bound) const;

    // The time the jobs are given at, and busySince() is measured against.
    static Clock::time_point now();
    // A seam for tests: where now() comes from; an empty function gives
    // the steady clock back.
    static void setNow(std::function<Clock::time_point()> now);

  private:
    struct State;

    Ticket give(QString what, std::function<bool()> job, bool kept);
    // With the state's mutex held: a kept job waiting at the head runs now.
    void tryHeadAgain();

    std::shared_ptr<State> state_;
    std::thread thread_;
};

} // namespace tpx
