#pragma once

#include "forms/formwindow.h"

namespace tpx {

// A pop-up that closes itself as soon as another window of the program becomes
// active. Focus that goes to another program, or to a message box or dialog
// that the pop-up opens, does not close it (see WindowRegistry). A subclass
// that overrides formDeactivate() calls this one.
class PopupWindow : public FormWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PopupWindow)

  public:
    using FormWindow::FormWindow;

  protected:
    void formDeactivate() override;
};

} // namespace tpx
