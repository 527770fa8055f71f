/*
 * Makes the course's windows known to the registry by name: the home and the picture archive each
 * with a lambda that builds the window, the two level windows through their own registration
 * functions.
 */
#include "course/coursewindows.h"

#include "course/coursehomewindow.h"
#include "course/flowingtextlevelwindow.h"
#include "course/lessonarchivewindow.h"
#include "course/onelinelevelwindow.h"
#include "forms/windowregistry.h"

namespace tpx {

void registerCourseWindows(WindowRegistry &registry)
{
    registry.registerWindow(CourseHomeWindow::Name,
                            [] { return std::make_unique<CourseHomeWindow>(); });
    registry.registerWindow(LessonArchiveWindow::Name,
                            [] { return std::make_unique<LessonArchiveWindow>(); });
    registerOneLineLevelWindow(registry);
    registerFlowingTextLevelWindow(registry);
}

} // namespace tpx
