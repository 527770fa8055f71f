/*
 * Unloads the pop-up whenever the registry reports that another window of ours became active.
 */
#include "forms/popupwindow.h"

namespace tpx {

void PopupWindow::formDeactivate()
{
    unload();
}

} // namespace tpx
