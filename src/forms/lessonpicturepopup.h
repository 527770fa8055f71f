#pragma once

#include "forms/popupwindow.h"

#include <QString>

namespace tpx {

// frmAbbildung, the course's lesson picture pop-up, as a window of another
// subsystem opens it: by its name through the window registry.
class LessonPicturePopup : public PopupWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LessonPicturePopup)

  public:
    static inline const QString Name = QStringLiteral("frmAbbildung");

    using PopupWindow::PopupWindow;

    // The click sound, then the picture of lesson N with the caption
    // "Lektion N" alone, without the archive bar.
    virtual void oeffnenOhneArchiv(int lektion) = 0;
};

} // namespace tpx
