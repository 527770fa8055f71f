/*
 * Gives one process-wide source, seeded once from Qt's global generator on its first call.
 */
#include "platform/random.h"

namespace tpx {

Random &systemRandom()
{
    static SeededRandom random(QRandomGenerator::global()->generate());
    return random;
}

} // namespace tpx
