#pragma once

#include <QElapsedTimer>
#include <QtGlobal>

namespace tpx {

// A monotonic clock in milliseconds. The original read "seconds since
// midnight"; a monotonic clock never jumps back, so nothing hangs or turns
// negative at midnight. Rules take a Clock so that tests drive time by hand.
class Clock {
public:
    virtual ~Clock() = default;
    virtual qint64 msecs() const = 0;
};

class SteadyClock final : public Clock {
public:
    SteadyClock() { timer_.start(); }
    qint64 msecs() const override { return timer_.elapsed(); }

private:
    QElapsedTimer timer_;
};

// The clock windows use unless a test gives them another one.
Clock &systemClock();

// A clock that moves only when told; for tests and replays.
class ManualClock final : public Clock {
public:
    qint64 msecs() const override { return now_; }
    void advance(qint64 ms) { now_ += ms; }
    void set(qint64 ms) { now_ = ms; }

private:
    qint64 now_ = 0;
};

// Whole seconds of an elapsed time, halves rounded up ("###0").
qint64 roundedSeconds(qint64 elapsedMs);

} // namespace tpx
