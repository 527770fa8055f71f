#pragma once

namespace tpx {

class SoundPlayer;

// Runs Tippomatix from its start window until the program ends: the fonts, the
// windows by their names, the icon; `sounds` plays every sound of the run. The
// program and the start-up benchmark share it, so that the benchmark measures
// the real start-up.
int runTippomatix(SoundPlayer &sounds);

} // namespace tpx
