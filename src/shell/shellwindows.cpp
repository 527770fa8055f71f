/*
 * Binds each window name the program asks for to a factory that makes a fresh window of that kind.
 * It also names the title page's pictures as the ones to decode while the start window shows.
 */
#include "shell/shellwindows.h"

#include "shell/datafolderdialog.h"
#include "shell/helpwindow.h"
#include "shell/kontowindow.h"
#include "shell/startwindow.h"
#include "shell/titlepagewindow.h"
#include "forms/windowregistry.h"

namespace tpx {

void registerShellWindows(WindowRegistry &registry)
{
    registry.registerWindow(QStringLiteral("frmStart"),
                            [] { return std::make_unique<StartWindow>(); });
    registry.registerWindow(QStringLiteral("Lern1"),
                            [] { return std::make_unique<TitlePageWindow>(); });
    registry.registerWindow(QStringLiteral("Hilfe"), [] { return std::make_unique<HelpWindow>(); });
    // StartWindow looks up "Lern1" and "frmPfad" by these exact strings; without "frmPfad" it ends
    // the program after the invalid-folder message.
    registry.registerWindow(QStringLiteral("Konto"),
                            [] { return std::make_unique<KontoWindow>(); });
    registry.registerWindow(QStringLiteral("frmPfad"),
                            [] { return std::make_unique<DataFolderDialog>(); });
}

QStringList picturesAfterStart()
{
    return TitlePageWindow::pictures();
}

} // namespace tpx
