#include "app/program.h"

#include "course/coursewindows.h"
#include "forms/artwork.h"
#include "forms/fonts.h"
#include "forms/formwindow.h"
#include "forms/picturestore.h"
#include "forms/programtitle.h"
#include "forms/windowregistry.h"
#include "games/gameswindows.h"
#include "platform/clock.h"
#include "platform/klangspielen.h"
#include "platform/qttranslation.h"
#include "platform/random.h"
#include "settings/settingswindows.h"
#include "shell/shellwindows.h"
#include "texttyping/texttypingwindows.h"

#include <QApplication>
#include <QIcon>
#include <QTranslator>
#include <memory>

namespace tpx {

void registerProgramWindows(WindowRegistry &registry, const Clock &clock, Random &random)
{
    registerShellWindows(registry);
    registerCourseWindows(registry);
    registerTextTypingWindows(registry, clock);
    registerSettingsWindows(registry);
    registerGamesWindows(registry, clock, random);
}

int runTippomatix(SoundPlayer &sounds)
{
    QApplication::setApplicationName(kProgramTitle);
    installFontSubstitutions();
    setSoundPlayer(&sounds);
    // German whatever the user's locale, as every text of the program is.
    const std::unique_ptr<QTranslator> qtTexte = qtGermanTranslation();
    if (qtTexte)
        QCoreApplication::installTranslator(qtTexte.get());

    // Read beside the start window; it outlives the windows that take them.
    const PictureStore pictures(picturesAfterStart());
    // The registry holds every window of the run; it goes before the application.
    WindowRegistry registry;
    // The small picture only: every window hands its icon to the window
    // system as it is created, so a large one would be decoded and sent at
    // start-up. The desktop entry's icon is the large one.
    QApplication::setWindowIcon(QIcon(art::symbol));
    registerProgramWindows(registry, systemClock(), systemRandom());

    registry.window(QStringLiteral("frmStart"))->show();
    const int code = QApplication::exec();
    setSoundPlayer(nullptr);
    return code;
}

} // namespace tpx
