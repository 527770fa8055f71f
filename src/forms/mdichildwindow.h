#pragma once

#include "forms/formwindow.h"

#include <QPoint>

namespace tpx {

// A child window of a frame window (the settings mode's frame): its form opens
// inside the frame's area, at a fixed place, with a fixed border and no
// minimize or maximize button. Loading, unloading and the Activate and
// Deactivate handlers work as for every other window: the registry follows
// the area's active child as well as the focus of the top-level windows.
class MdiChildWindow : public FormWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MdiChildWindow)

  public:
    // `frame` is the name of the frame window, `position` the child's place
    // in pixels inside the frame's area.
    MdiChildWindow(QString name, QString frame, QPoint position);

    const QString &frameName() const { return frame_; }

  protected:
    // The form goes into the frame's area; the frame must be loaded.
    void showForm(QWidget &form) override;

  private:
    QString frame_;
    QPoint position_;
};

} // namespace tpx
