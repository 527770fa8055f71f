#pragma once

#include "forms/messagedialog.h"
#include "records/backgroundread.h"

#include <QTimer>
#include <optional>

namespace tpx {

// One tick of the timer by which a window looks for the reads it gave to
// the run's writer (BackgroundRead): their result once it has come, and
// the timer stopped then, or when no read is on the way; the timer kept
// running while one is. What the result brings may open a box, so it is
// taken only while no box of ours is open: it waits until the box is
// answered.
template <class T> std::optional<T> leseErgebnis(BackgroundRead<T> &lesung, QTimer &timer)
{
    if (!lesung.running()) {
        timer.stop();
        return std::nullopt;
    }
    if (std::optional<T> gelesen = meldungOffen() ? std::nullopt : lesung.take()) {
        timer.stop();
        return gelesen;
    }
    if (!timer.isActive())
        timer.start();
    return std::nullopt;
}

} // namespace tpx
