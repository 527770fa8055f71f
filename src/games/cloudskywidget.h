#pragma once

#include <QPixmap>
#include <QRegion>
#include <QWidget>

namespace tpx {

class CloudShooting;

// The picture of the cloud-shooting game, painted from its model: the sky
// with the two trees and their arrow signs, the grass and the grey bar
// (`Tastatur3`'s background), the five clouds `imgKiste` with their values
// `lblKiste`, the figure `Flitz` and the beam `schuss`. It fills the whole
// window beneath the controls and takes no input.
class CloudSkyWidget final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CloudSkyWidget)

  public:
    static inline const QColor kBeamColour{0xCC, 0x66, 0x66};
    // The figure's body: the game's help text calls it "der grüne Flitz".
    static inline const QColor kFigureGreen{30, 160, 90};
    static constexpr int kBeamWidth = 2;

    CloudSkyWidget(const CloudShooting &game, QWidget *parent);

    // Repaints where the game's pictures were and are now: the clouds, their
    // values, the figure and the beam; the rest of the sky stands still.
    void showGame();

    // The artwork, drawn once per run: 800 × 600, 52 × 32 and 80 × 55.
    static const QPixmap &background();
    static const QPixmap &cloudPicture();
    static const QPixmap &figurePicture();

  protected:
    void paintEvent(QPaintEvent *event) override;

  private:
    QRegion scene() const;

    const CloudShooting &game_;
    QRegion shown_;
};

} // namespace tpx
