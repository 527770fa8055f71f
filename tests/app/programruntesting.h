#pragma once

// The account fixture with every window of the program registered as the
// program registers them, for runs that start on the title page.

#include "app/program.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "support/accountwindowtesting.h"

namespace tpx::testing {

class ProgramRunTest : public AccountWindowTest {
  protected:
    void registerWindows() override { registerProgramWindows(*registry, clock, random); }

    ManualClock clock;
    SeededRandom random{1};
};

} // namespace tpx::testing
