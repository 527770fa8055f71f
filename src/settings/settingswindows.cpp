/*
 * Ties each settings window name to a factory that makes its window object. This lets the registry
 * create, by name, the frame, the group list, the start page, the accounts, the general settings,
 * the own texts and the teacher code windows. The data folder dialog and the title page are not
 * registered here.
 */
#include "settings/settingswindows.h"

#include "forms/windowregistry.h"
#include "settings/childaccountswindow.h"
#include "settings/generalsettingswindow.h"
#include "settings/grouplistwindow.h"
#include "settings/owntextswindow.h"
#include "settings/settingsframewindow.h"
#include "settings/startpagewindow.h"
#include "settings/teachercodewindow.h"

namespace tpx {

void registerSettingsWindows(WindowRegistry &registry)
{
    // Each lambda returns a new instance every time it is called; when that happens is left to
    // WindowRegistry.
    registry.registerWindow(einst::Rahmen, [] { return std::make_unique<SettingsFrameWindow>(); });
    registry.registerWindow(einst::Klassen, [] { return std::make_unique<GroupListWindow>(); });
    registry.registerWindow(einst::Haupt, [] { return std::make_unique<StartPageWindow>(); });
    registry.registerWindow(einst::Tastatur,
                            [] { return std::make_unique<ChildAccountsWindow>(); });
    registry.registerWindow(einst::Allgemein,
                            [] { return std::make_unique<GeneralSettingsWindow>(); });
    registry.registerWindow(einst::Texte, [] { return std::make_unique<OwnTextsWindow>(); });
    registry.registerWindow(einst::Code, [] { return std::make_unique<TeacherCodeWindow>(); });
}

} // namespace tpx
