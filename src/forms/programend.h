#pragma once

#include <functional>

class QWidget;

namespace tpx {

// Ends the program at once: the event loop returns and nothing else is saved.
// The caller returns right afterwards.
void programmBeenden();

// Asked before the child or teacher ends the program: writes on their way
// get a moment to finish, and what the data folder has not taken yet (it
// does not answer) is told, since it is lost with the program. True when
// the program is to end; false when the user would rather wait for the
// share.
bool beendenTrotzUngespeichertem(QWidget *parent);

// Replaces the end while it lives (tests) and puts the former back.
class ScopedProgrammEnde final {
  public:
    explicit ScopedProgrammEnde(std::function<void()> ende);
    ~ScopedProgrammEnde();
    ScopedProgrammEnde(const ScopedProgrammEnde &) = delete;
    ScopedProgrammEnde &operator=(const ScopedProgrammEnde &) = delete;

  private:
    std::function<void()> previous_;
};

} // namespace tpx
