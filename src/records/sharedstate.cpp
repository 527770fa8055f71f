/*
 * Keeps one SharedState for the whole run, created on the first call.
 */
#include "records/sharedstate.h"

namespace tpx {

SharedState &lauf()
{
    static SharedState state;
    return state;
}

} // namespace tpx
