#pragma once

#include <QStringList>

namespace tpx {

class WindowRegistry;

// Makes the windows of the shell known by their names: the start window
// "frmStart", the title page "Lern1" and the help window "Hilfe".
void registerShellWindows(WindowRegistry &registry);

// The pictures of the windows that follow the start window, for decoding
// while it is on the screen.
QStringList picturesAfterStart();

} // namespace tpx
