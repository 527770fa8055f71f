#pragma once

#include "games/fallingstones.h"

#include <QRect>
#include <QWidget>
#include <bitset>

namespace tpx {

// The shaft of `Tetris` with its 10 × 23 visible cells and the preview of
// the next piece, painted from the board. Each cell is 22 × 22 pixels on a
// pitch of 21, so that neighbours share one border line. The widget lies over
// the window's background and takes no mouse clicks; only the cells whose
// colour changed are repainted.
class FallingStonesWidget final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FallingStonesWidget)

  public:
    // The part of the window it covers: from the shaft's top left cell to
    // the preview's bottom right one.
    static constexpr QRect kArea{295, 15, 414, 490};
    static constexpr int kCellSize = 22;
    static constexpr int kPitch = 21;

    FallingStonesWidget(const FallingStones &board, QWidget *parent);

    // Where board cell (x, y) of a visible row and preview cell (c, r) lie
    // in the window.
    static QRect cellRect(int x, int y);
    static QRect previewRect(int c, int r);

    // Schedules the repaint of the cells the board reports as changed.
    void repaintCells(const std::bitset<FallingStones::kTrackedCells> &changed);

  protected:
    void paintEvent(QPaintEvent *event) override;

  private:
    const FallingStones &board_;
};

} // namespace tpx
