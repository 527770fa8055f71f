#pragma once

#include <QPixmap>
#include <QWidget>
#include <array>

namespace tpx {

class ConveyorBelt;

// The belt of `Fließband` painted from its model: the two ends, the wheels
// in their frame, the two runs of the belt and the five stones with their
// letters. It lies over the window's background and takes no mouse clicks.
class BeltWidget final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BeltWidget)

  public:
    // The part of the window it covers: the belt with its ends and wheels.
    static constexpr QRect kArea{0, 240, 800, 140};

    BeltWidget(const ConveyorBelt &belt, QWidget *parent);

    // The pictures, drawn for this program: a fresh stone (1) and a typed
    // one (2), 36 x 36; the wheel in its frames 1 to 3, 64 x 64; the right
    // end (67 x 61), where groups start, and the left end (57 x 61).
    static const QPixmap &stonePicture(bool typed);
    static const QPixmap &wheelPicture(int frame);
    static const QPixmap &endPicture(bool right);

  protected:
    void paintEvent(QPaintEvent *event) override;

  private:
    const ConveyorBelt &belt_;
};

} // namespace tpx
