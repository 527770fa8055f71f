#pragma once

#include <QtGlobal>

namespace tpx {

// One timer of a game model, kept on the model's clock instead of a QTimer:
// the window's screen timer asks it which ticks are due and the model runs
// them, so that tests drive a game tick by tick with a hand-moved clock.
//
// The games ask for intervals down to 1 ms, but the timers of the machines
// they were made for never ticked faster than about every 15 ms, and the
// speed of a game rests on that: a tick is due at most every kFastestTickMs.
// The interval the game set is kept as it is; only the pace is bounded.
class TickSchedule final {
  public:
    static constexpr qint64 kFastestTickMs = 15;
    // After a stall (a message box, a busy machine) the ticks missed are not
    // all made up at once: at most this much of them is caught up.
    static constexpr qint64 kCatchUpMs = 100;

    explicit TickSchedule(qint64 intervalMs) : interval_(intervalMs) {}

    // Starts the count afresh: the first tick one interval after `now`.
    void start(qint64 now);
    void stop() { running_ = false; }
    bool running() const { return running_; }

    // The interval as the game set it. A running schedule counts afresh from
    // `now`, as a timer does whose interval is set.
    qint64 interval() const { return interval_; }
    void setInterval(qint64 ms, qint64 now);

    // A pause of `ms` in which no tick ran: the next one moves on by as much.
    void shift(qint64 ms) { next_ += ms; }

    // Whether a tick is due at `now`; when it is, the schedule moves to the next.
    bool takeDue(qint64 now);
    // When the next tick is due (while running).
    qint64 nextDue() const { return next_; }

  private:
    qint64 period() const { return qMax(interval_, kFastestTickMs); }

    qint64 interval_;
    qint64 next_ = 0;
    bool running_ = false;
};

} // namespace tpx
