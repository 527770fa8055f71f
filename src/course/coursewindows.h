#pragma once

namespace tpx {

class WindowRegistry;

// Makes the windows of the keyboard course known by their names: the course
// home "Tastatur0" and the lesson picture archive "frmAbbildung".
void registerCourseWindows(WindowRegistry &registry);

} // namespace tpx
