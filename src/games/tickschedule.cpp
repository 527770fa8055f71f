/*
 * Works out when one game timer is next due on the model clock, never sooner than every
 * kFastestTickMs.
 */
#include "games/tickschedule.h"

namespace tpx {

void TickSchedule::start(qint64 now)
{
    running_ = true;
    next_ = now + period();
}

void TickSchedule::setInterval(qint64 ms, qint64 now)
{
    interval_ = ms;
    if (running_)
        start(now);
}

bool TickSchedule::takeDue(qint64 now)
{
    if (!running_ || now < next_)
        return false;
    // Example: with next_ 1000 and now 1500, next_ drops to 1400, so the missed ticks after it
    // come due one by one.
    if (now - next_ > kCatchUpMs)
        next_ = now - kCatchUpMs;
    next_ += period();
    return true;
}

} // namespace tpx
