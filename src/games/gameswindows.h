#pragma once

namespace tpx {

class Clock;
class Random;
class WindowRegistry;

// Makes the game windows known under the names the exercise table gives
// them; time and chance come from `clock` and `random`.
void registerGamesWindows(WindowRegistry &registry, const Clock &clock, Random &random);

} // namespace tpx
