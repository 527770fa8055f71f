#pragma once

#include "forms/formwindow.h"

namespace tpx {

// The cover window frmTemp: a borderless light grey surface over the whole
// screen that stays open behind the current main window for the whole run, so
// that the desktop never shows while one window is closed and the next built.
// It is disabled except during a window switch.
class CoverWindow final : public FormWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CoverWindow)

  public:
    CoverWindow();

    // Loads the window when needed.
    void setEnabled(bool enabled);
    bool isEnabled() const;

  protected:
    QWidget *createForm() override;
    void showForm(QWidget &form) override;
    // The cover stays for the whole run: a close by the window system is
    // turned down.
    void formClose() override {}
};

} // namespace tpx
