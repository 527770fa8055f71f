#pragma once

#include "platform/random.h"

#include <deque>
#include <initializer_list>

namespace tpx::testing {

// A chance source that gives the values it was told, in order, and then the
// last one again; counts how many it gave, so a test sees a draw repeat.
class ScriptedRandom final : public Random {
  public:
    ScriptedRandom(std::initializer_list<double> units) : units_(units) {}

    int below(int bound) override { return int(unit() * bound); }
    double unit() override
    {
        ++draws;
        if (units_.size() > 1) {
            const double next = units_.front();
            units_.pop_front();
            return next;
        }
        return units_.empty() ? 0.0 : units_.front();
    }
    void script(std::initializer_list<double> units) { units_.assign(units); }

    int draws = 0;

  private:
    std::deque<double> units_;
};

} // namespace tpx::testing
