#pragma once

// Shared by the tests of the level models: readable events in failure
// messages, and typing a string of keys into a model.

#include "course/levelprogress.h"

#include <QString>
#include <ostream>

namespace tpx {

void PrintTo(const LevelEvent &e, std::ostream *os);

namespace test {

// Every key of `keys` through the model's keyPress, the events in order.
template <class Model> LevelEvents typeKeys(Model &model, const QString &keys)
{
    LevelEvents all;
    for (QChar c : keys) {
        const LevelEvents events = model.keyPress(c);
        all.insert(all.end(), events.begin(), events.end());
    }
    return all;
}

} // namespace test
} // namespace tpx
