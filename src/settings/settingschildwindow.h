#pragma once

#include "forms/mdichildwindow.h"

namespace tpx {

class SettingsFrameWindow;

// A child window of the settings frame: at Left 100, Top 100 twips inside the
// frame's area, with a fixed border and no minimize or maximize button.
class SettingsChildWindow : public MdiChildWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SettingsChildWindow)

  public:
    explicit SettingsChildWindow(QString name);

  protected:
    // The settings frame; it is loaded while any child is.
    static SettingsFrameWindow &frame();
    // A child's form: `caption`, a client area of `width` x `height` pixels.
    QWidget *newForm(const QString &caption, int width, int height) const;
};

} // namespace tpx
