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

    // Shows the cover, then `front` in front of it. The cover is filled once
    // `front` has been painted, by the window system where it can, else by
    // the cover's own paint: the page a person waits for reaches the screen
    // first, and the grey, as large as the screen, right after it.
    void showBehind(FormWindow &front);

  protected:
    QWidget *createForm() override;
    void showForm(QWidget &form) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The cover stays for the whole run: a close by the window system is
    // turned down.
    void formClose() override {}

  private:
    void fill();

    // Set while showBehind() shows the cover: its fill waits.
    bool fillLater_ = false;
    // Shown, not yet filled.
    bool fillPending_ = false;
    // The window whose first paint the fill waits for.
    QPointer<QWidget> front_;
};

} // namespace tpx
