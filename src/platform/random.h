#pragma once

#include <QRandomGenerator>

namespace tpx {

// Chance comes in through this interface so that games replay exactly in tests.
class Random {
public:
    virtual ~Random() = default;
    // A whole number in [0, bound); bound must be positive.
    virtual int below(int bound) = 0;
    // A number in [0, 1), like the original's Rnd.
    virtual double unit() = 0;
};

class SeededRandom final : public Random {
public:
    explicit SeededRandom(quint32 seed) : gen_(seed) {}
    int below(int bound) override { return int(gen_.bounded(quint32(bound))); }
    double unit() override { return gen_.generateDouble(); }

private:
    QRandomGenerator gen_;
};

// The source windows use unless a test gives them another one.
Random &systemRandom();

} // namespace tpx
