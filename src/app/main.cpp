// Start-up wiring only: the application, the sounds, the windows by their
// names; the start window does the rest.
#include "course/coursewindows.h"
#include "platform/klangspielen.h"
#include "platform/soundeffectplayer.h"
#include "shell/artwork.h"
#include "shell/fonts.h"
#include "shell/formwindow.h"
#include "shell/shellwindows.h"
#include "shell/windowregistry.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tippomatix"));
    tpx::installFontSubstitutions();

    tpx::SoundEffectPlayer sounds;
    sounds.preload({QStringLiteral("knopf.wav")});
    tpx::setSoundPlayer(&sounds);

    // The registry holds every window of the run; it goes before the application.
    tpx::WindowRegistry registry;
    QIcon icon(tpx::art::symbolGross);
    icon.addFile(tpx::art::symbol, QSize(32, 32));
    QApplication::setWindowIcon(icon);
    tpx::registerShellWindows(registry);
    tpx::registerCourseWindows(registry);

    registry.window(QStringLiteral("frmStart"))->show();
    const int code = QApplication::exec();
    tpx::setSoundPlayer(nullptr);
    return code;
}
