#include "platform/clock.h"

namespace tpx {

Clock &systemClock()
{
    static SteadyClock clock;
    return clock;
}

} // namespace tpx
