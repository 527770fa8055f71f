#pragma once

#include "games/fallingstonesgame.h"
#include "games/gamewindow.h"
#include "platform/clock.h"
#include "platform/random.h"

class QLabel;

namespace tpx {

class FallingStonesWidget;

// `Tetris`, "Spiel: Fallende Steine": the falling-stones game. The rules
// live in FallingStonesGame; this window maps START, the keys and the screen
// timer to it and paints the shaft, the preview, the two letters, the score
// and the high score. The restart button reacts to a click.
class FallingStonesWindow final : public GameWindowFor<FallingStonesGame> {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FallingStonesWindow)

  public:
    FallingStonesWindow(const Clock &clock, Random &random);
    ~FallingStonesWindow() override;

    // Controls while loaded, else nullptr.
    FallingStonesWidget *shaft() const;
    QLabel *lblScore() const;
    QLabel *lblLinks() const;
    QLabel *lblRechts() const;

    // Our own pictures: the background in RGB(236, 207, 200) with the
    // shaft's wall, and the arrows to the left and to the right (100 × 91)
    // under the two letters.
    static QPixmap hintergrund();
    static QPixmap pfeil(bool links);

  protected:
    void buildGame(QWidget &form) override;
    void formUnload() override;

    void showState() override;
    GameEvents keyReleased(int) override { return game_.keyRelease(); }

  private:
    struct Controls;
    LoadedParts<Controls> ui_;
};

} // namespace tpx
