#pragma once

#include <functional>

namespace tpx {

// Ends the program at once: the event loop returns and nothing else is saved
// (everything is on disk already). The caller returns right afterwards.
void programmBeenden();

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
