#pragma once

namespace tpx {

class WindowRegistry;

// Makes the windows of the shell known by their names: the start window
// "frmStart", the title page "Lern1" and the help window "Hilfe".
void registerShellWindows(WindowRegistry &registry);

} // namespace tpx
