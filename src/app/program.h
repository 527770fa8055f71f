#pragma once

namespace tpx {

class Clock;
class Random;
class SoundPlayer;
class WindowRegistry;

// Registers every window of the program by its name; the games and the
// exercises take their time and chance from `clock` and `random`. The
// program, the start-up benchmark and the end-to-end tests share it.
void registerProgramWindows(WindowRegistry &registry, const Clock &clock, Random &random);

// Runs Tippomatix from its start window until the program ends: the fonts, the
// windows by their names, the icon; `sounds` plays every sound of the run. The
// program and the start-up benchmark share it, so that the benchmark measures
// the real start-up.
int runTippomatix(SoundPlayer &sounds);

} // namespace tpx
