#include "app/program.h"

#include "course/coursewindows.h"
#include "platform/klangspielen.h"
#include "shell/artwork.h"
#include "shell/fonts.h"
#include "shell/formwindow.h"
#include "shell/shellwindows.h"
#include "shell/windowregistry.h"

#include <QApplication>
#include <QIcon>

namespace tpx {

int runTippomatix(SoundPlayer &sounds)
{
    QApplication::setApplicationName(QStringLiteral("Tippomatix"));
    installFontSubstitutions();
    setSoundPlayer(&sounds);

    // The registry holds every window of the run; it goes before the application.
    WindowRegistry registry;
    QIcon icon(art::symbolGross);
    icon.addFile(art::symbol, QSize(32, 32));
    QApplication::setWindowIcon(icon);
    registerShellWindows(registry);
    registerCourseWindows(registry);

    registry.window(QStringLiteral("frmStart"))->show();
    const int code = QApplication::exec();
    setSoundPlayer(nullptr);
    return code;
}

} // namespace tpx
