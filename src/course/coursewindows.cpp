#include "course/coursewindows.h"

#include "course/coursehomewindow.h"
#include "course/lessonarchivewindow.h"
#include "shell/windowregistry.h"

namespace tpx {

void registerCourseWindows(WindowRegistry &registry)
{
    registry.registerWindow(CourseHomeWindow::Name,
                            [] { return std::make_unique<CourseHomeWindow>(); });
    registry.registerWindow(LessonArchiveWindow::Name,
                            [] { return std::make_unique<LessonArchiveWindow>(); });
}

} // namespace tpx
