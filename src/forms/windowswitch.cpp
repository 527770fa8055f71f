#include "forms/windowswitch.h"

#include "forms/coverwindow.h"
#include "forms/formwindow.h"
#include "forms/windowregistry.h"

namespace tpx {

void Fensterwechsel(FormWindow &current, FormWindow &next, FormWindow *alsoUnload)
{
    CoverWindow &cover = windows().cover();
    // The order matters: the grey cover is in front and painted before the old
    // window goes, and the new one is built while the cover hides the screen.
    cover.setEnabled(true);
    cover.show();
    cover.refresh();
    current.unload();
    if (alsoUnload)
        alsoUnload->unload();
    next.show();
    cover.setEnabled(false);
}

bool Fensterwechsel(FormWindow &current, const QString &next, const QString &alsoUnload)
{
    WindowRegistry &registry = windows();
    FormWindow *nextWindow = registry.window(next);
    if (!nextWindow)
        return false;
    FormWindow *extra = alsoUnload.isEmpty() ? nullptr : registry.window(alsoUnload);
    Fensterwechsel(current, *nextWindow, extra);
    return true;
}

} // namespace tpx
