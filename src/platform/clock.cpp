/*
 * Supplies the shared steady clock; rounds milliseconds to seconds, halves away from zero (-1500
 * gives -2).
 */
#include "platform/clock.h"

namespace tpx {

Clock &systemClock()
{
    static SteadyClock clock;
    return clock;
}

qint64 roundedSeconds(qint64 elapsedMs)
{
    if (elapsedMs >= 0)
        return (elapsedMs + 500) / 1000;
    return -((-elapsedMs + 500) / 1000);
}

} // namespace tpx
