/*
 * Paints the shaft and the preview from a FallingStones board that it only reads. cellRect and
 * previewRect turn board and preview coordinates into window pixels. repaintCells turns the
 * board's changed-cell bitset into a window region and schedules an update. paintEvent then
 * repaints each visible cell that the dirty region touches. All positions are worked out in window
 * coordinates and shifted by kArea's top left, both for the update region and for the painter.
 */
#include "games/fallingstoneswidget.h"

#include <QPaintEvent>
#include <QPainter>

namespace tpx {
namespace {

constexpr int kBoardLeft = 295;
constexpr int kRowOneTop = 477;
constexpr int kPreviewLeft = 623;
constexpr int kPreviewTop = 441;

void paintCell(QPainter &p, const QRect &cell, QRgb border, QRgb fill)
{
    p.fillRect(cell, QColor(border));
    // The outer ring of one pixel keeps the border colour. With 22-pixel cells on a pitch of 21,
    // that ring overlaps the neighbour's ring.
    p.fillRect(cell.adjusted(1, 1, -1, -1), QColor(fill));
}

} // namespace

FallingStonesWidget::FallingStonesWidget(const FallingStones &board, QWidget *parent)
    : QWidget(parent), board_(board)
{
    setObjectName(QStringLiteral("Shape1"));
    setGeometry(kArea);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QRect FallingStonesWidget::cellRect(int x, int y)
{
    // Rows count upward, so a larger y moves the cell up. Row 23 lies at 477 − 21 × 22 = 15, which
    // is the top of kArea.
    return {kBoardLeft + kPitch * (x - 1), kRowOneTop - kPitch * (y - 1), kCellSize, kCellSize};
}

QRect FallingStonesWidget::previewRect(int c, int r)
{
    return {kPreviewLeft + kPitch * (c - 1), kPreviewTop + kPitch * (r - 1), kCellSize,
            kCellSize};
}

void FallingStonesWidget::repaintCells(const std::bitset<FallingStones::kTrackedCells> &changed)
{
    if (changed.none())
        return;
    constexpr int boardCells = FallingStones::kColumns * FallingStones::kRows;
    QRegion region;
    for (int i = 0; i < FallingStones::kTrackedCells; ++i) {
        if (!changed.test(std::size_t(i)))
            continue;
        if (i < boardCells) {
            const int y = i / FallingStones::kColumns + 1;
            // Index 237 gives y = 24, a hidden row, so it adds nothing. Index 15 gives column 6,
            // row 2.
            if (y <= FallingStones::kVisibleRows)
                region += cellRect(i % FallingStones::kColumns + 1, y);
        } else {
            // Preview bits follow the 250 board bits: bit 255 gives k = 5, which is column 2, row
            // 2.
            const int k = i - boardCells;
            region += previewRect(k % FallingStones::kPreviewColumns + 1,
                                  k / FallingStones::kPreviewColumns + 1);
        }
    }
    update(region.translated(-kArea.topLeft()));
}

void FallingStonesWidget::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    p.translate(-kArea.topLeft());
    const QRegion dirty = event->region().translated(kArea.topLeft());
    for (int y = 1; y <= FallingStones::kVisibleRows; ++y) {
        for (int x = 1; x <= FallingStones::kColumns; ++x) {
            const QRect cell = cellRect(x, y);
            if (dirty.intersects(cell))
                paintCell(p, cell, FallingStones::kBorder, board_.cellColour(x, y));
        }
    }
    for (int r = 1; r <= FallingStones::kPreviewRows; ++r) {
        for (int c = 1; c <= FallingStones::kPreviewColumns; ++c) {
            const QRect cell = previewRect(c, r);
            if (dirty.intersects(cell))
                paintCell(p, cell, FallingStones::kPreviewBorder, board_.previewColour(c, r));
        }
    }
}

} // namespace tpx
