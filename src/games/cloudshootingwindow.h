#pragma once

#include "games/cloudshooting.h"
#include "games/gamewindow.h"
#include "platform/clock.h"
#include "platform/random.h"

class QLabel;

namespace tpx {

class CloudSkyWidget;

// `Tastatur3`, "Spiel: Wolken treffen": the cloud-shooting game. The rules
// live in CloudShooting; this window maps START, the keys, their releases
// and the screen timer to it, and paints the sky with the clouds, the figure
// and the beam, the trees' letters, the time, the score and the high score.
class CloudShootingWindow final : public GameWindowFor<CloudShooting> {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CloudShootingWindow)

  public:
    static inline const QColor kTimeRed{255, 0, 0};

    CloudShootingWindow(const Clock &clock, Random &random);
    ~CloudShootingWindow() override;

    // Controls while loaded, else nullptr.
    CloudSkyWidget *himmel() const;
    QLabel *lblLinks() const;
    QLabel *lblRechts() const;
    QLabel *lblZeit() const;
    QLabel *lblPunkte() const;

  protected:
    void buildGame(QWidget &form) override;
    void formUnload() override;

    void showState() override;
    GameEvents keyReleased(int vk) override;

  private:
    struct Controls;
    LoadedParts<Controls> ui_;
};

} // namespace tpx
