#pragma once

#include "platform/random.h"

#include <vector>

namespace tpx::testing {

// Chance by script, round and round: a game that draws the same things at
// every step (letters, then a piece) replays the same step for ever.
class CyclingRandom final : public Random {
  public:
    explicit CyclingRandom(std::vector<double> units) : units_(std::move(units)) {}
    int below(int bound) override { return int(unit() * bound); }
    double unit() override { return units_[next_++ % units_.size()]; }

  private:
    std::vector<double> units_;
    std::size_t next_ = 0;
};

} // namespace tpx::testing
