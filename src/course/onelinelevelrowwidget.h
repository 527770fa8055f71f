#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>
#include <vector>

namespace tpx {

class OneLineLevel;

// The three rows of the one-line level window, painted from its model: the
// template row with the practice line, the echo row with what the child
// typed, and behind both the cursor column that blinks at the cell to type.
// Cells after the Enter cell are not shown. The widget spans the rows' area
// of the 800 × 600 window; the booklet panel may cover its upper part.
// showModel() repaints only the columns whose look changed, since it comes
// with every key and every blink.
class OneLineLevelRowWidget final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OneLineLevelRowWidget)

  public:
    // Cell i lies at 7 + 14 × (i − 1): the template row at 427, the echo row
    // at 455, each cell 15 × 23; the cursor column at 420, 15 × 64.
    static constexpr int kTop = 420;
    static constexpr int kTemplateTop = 427;
    static constexpr int kEchoTop = 455;
    static constexpr int kCellHeight = 23;
    static constexpr int kColumnHeight = 64;

    static inline const QColor kTemplateBack{224, 224, 224};
    static inline const QColor kEchoBack{255, 255, 255};
    static inline const QColor kErrorBack{255, 0, 0};
    static inline const QColor kColumnWhite{255, 255, 255};
    static inline const QColor kColumnDark{0, 0, 0};
    static inline const QColor kColumnLight{192, 192, 192};

    // What one cell shows.
    struct Cell {
        bool shown = false;
        QString text;
        QColor background;
        bool mark = false; // the end marker of a full line, in the symbol font

        bool operator==(const Cell &) const = default;
    };

    OneLineLevelRowWidget(const OneLineLevel &level, QWidget *parent);

    // Cell i (1 to 56) of each row as the model has it now.
    Cell templateCell(int cell) const;
    Cell echoCell(int cell) const;
    // The cursor column behind cell i; invalid for a column not shown.
    QColor cursorColumn(int cell) const;

    // Asks for a repaint of the columns that look different from when this
    // was last called.
    void showModel();

  protected:
    void paintEvent(QPaintEvent *event) override;

  private:
    struct Column {
        QColor cursor;
        Cell templateCell;
        Cell echoCell;

        bool operator==(const Column &) const = default;
    };

    void paintCell(QPainter &painter, int cell, int top, const Cell &look) const;

    const OneLineLevel &level_;
    QFont cellFont_;
    QFont markFont_;
    std::vector<Column> shown_;
};

} // namespace tpx
