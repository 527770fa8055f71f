#include "shell/shellwindows.h"

#include "shell/helpwindow.h"
#include "shell/windowregistry.h"

namespace tpx {

void registerShellWindows(WindowRegistry &registry)
{
    registry.registerWindow(QStringLiteral("Hilfe"), [] { return std::make_unique<HelpWindow>(); });
}

} // namespace tpx
