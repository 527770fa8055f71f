#pragma once

namespace tpx {

class WindowRegistry;

// Makes the windows of the shell known by their names: the help window "Hilfe",
// later the start window and the title page.
void registerShellWindows(WindowRegistry &registry);

} // namespace tpx
