#pragma once

#include "forms/mdichildwindow.h"

#include <QStringList>

class QListWidget;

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
    // Fills a list of names (accounts, texts): a name too long for the list's
    // width is shortened in the middle, its whole name shown as the tip,
    // rather than cut off with the list scrolling sideways.
    static void namenZeigen(QListWidget &liste, const QStringList &namen);
};

} // namespace tpx
