#pragma once

#include "keyboard/keyboardmodel.h"
#include "keyboard/keyboardpainter.h"
#include "keyboard/keyflash.h"

#include <QTimer>
#include <QWidget>

namespace tpx {

// The on-screen keyboard of a typing window: keys, glow frame, hands and the
// fingertip character, painted from the guidance and the flash. A change
// repaints only the parts that look different (the keys that lit up or went
// dark, the old and the new frame, finger and character), since it comes
// with every key the child types. It places itself at the keyboard's area of
// an 800 × 600 window.
class KeyboardWidget final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(KeyboardWidget)

  public:
    KeyboardWidget(GuidanceForm form, const Clock &clock, QWidget *parent = nullptr);

    KeyboardModel &model() { return model_; }
    const KeyboardModel &model() const { return model_; }
    KeyFlash &flash() { return flash_; }
    const KeyFlash &flash() const { return flash_; }

    // FingerLeuchten of the window's form; see KeyboardModel.
    void fingerLeuchten(int position, int zeilenlaenge, const GuidanceCell &cell);
    void fingerLeuchten(const GuidanceCell &cell, bool fehlerOffen);

    // The key handlers' part of the flash; the results say what to click.
    FlashResult keyDown(int tastencode);
    void keyUp();
    FlashResult tastenLeuchten(QChar zeichen);

    // Shows the flash's latest state at once and schedules the next change.
    void refreshFlash();

  protected:
    void paintEvent(QPaintEvent *event) override;

  private:
    // Asks for a repaint of what differs from the scene last asked for.
    void showScene();

    KeyboardModel model_;
    KeyFlash flash_;
    KeyboardPainter painter_;
    KeyboardScene scene_;
    QTimer flashTimer_;
};

} // namespace tpx
