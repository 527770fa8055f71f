#pragma once

#include "keyboard/cellcolours.h"
#include "keyboard/textlayout.h"
#include "platform/keyinput.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QPixmap>
#include <QWidget>
#include <memory>
#include <vector>

namespace tpx {

// The typing strip: paints the cells of a TextLayout, each on the background
// colour its window gave it, scrolled up by whole lines. A cell is put down
// from a kept picture of its character on its colour, and a colour change
// repaints that cell alone, since a typed key changes two of them. It is the
// widget that holds the focus while the child types: with a KeyReceiver set,
// its key events (Tab included) go through a KeyInput to that receiver.
class TextDisplayWidget final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TextDisplayWidget)

  public:
    static constexpr QRgb White = cellcolours::White;
    static constexpr QRgb Current = cellcolours::Current;
    static constexpr QRgb CurrentBlink = cellcolours::CurrentBlink;
    static constexpr QRgb Correct = cellcolours::Correct;
    static constexpr QRgb Wrong = cellcolours::Wrong;

    explicit TextDisplayWidget(QWidget *parent = nullptr);
    ~TextDisplayWidget() override;

    // Takes a new layout: every cell white, the strip scrolled back to the top.
    void setTextLayout(const TextLayout &layout);
    const TextLayout &textLayout() const { return layout_; }

    // Positions as in the layout: 1 .. characterCount() + 1.
    void setCellColor(int position, QColor color);
    QColor cellColor(int position) const;

    void setScrolledLines(int lines);
    int scrolledLines() const { return scrolledLines_; }

    // The receiver of the strip's key events; nullptr leaves them to Qt.
    void setKeyReceiver(KeyReceiver *receiver);
    // Forgets a dead key that waits for its second stroke.
    void resetKeys();

    QSize sizeHint() const override { return {722, 106}; }

  protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

  private:
    const QPixmap &cellPicture(const TextCell &cell, QRgb color, qreal ratio);

    TextLayout layout_;
    std::vector<QRgb> colors_;
    int scrolledLines_ = 0;
    QFont cellFont_;
    QFont markFont_;
    QHash<QString, QPixmap> cellPictures_;
    std::unique_ptr<KeyInput> keys_;
};

} // namespace tpx
