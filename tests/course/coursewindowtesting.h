#pragma once

// The account fixture with the course windows registered.

#include "course/coursewindows.h"
#include "support/accountwindowtesting.h"

namespace tpx::testing {

class CourseWindowTest : public AccountWindowTest {
  protected:
    void registerWindows() override { registerCourseWindows(*registry); }
};

} // namespace tpx::testing
