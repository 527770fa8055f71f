/*
 * Paints the typing strip and passes its key events on. colors_ keeps one colour per layout cell,
 * indexed position - 1. setCellColor asks for a repaint of just that cell's box, moved up by the
 * scrolled lines. paintEvent clears the dirty area to white. It then finds the first line worth
 * drawing by a binary search over the line-ordered cells, and puts down each dirty cell from
 * cellPicture's cache. event hands every event to the KeyInput before Qt can turn Tab into a focus
 * move.
 */
#include "keyboard/textdisplaywidget.h"

#include "forms/fonts.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

namespace tpx {

TextDisplayWidget::TextDisplayWidget(QWidget *parent)
    : QWidget(parent), cellFont_(characterCellFont()), markFont_(characterMarkFont())
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Dead keys must reach the key adapter uncomposed.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setFocusPolicy(Qt::StrongFocus);
    resize(sizeHint());
    // The default layout holds only its end cell, so this gives colors_ one entry.
    colors_.assign(static_cast<std::size_t>(layout_.cellCount()), White);
}

TextDisplayWidget::~TextDisplayWidget() = default;

void TextDisplayWidget::setTextLayout(const TextLayout &layout)
{
    layout_ = layout;
    colors_.assign(static_cast<std::size_t>(layout_.cellCount()), White);
    scrolledLines_ = 0;
    update();
}

void TextDisplayWidget::setCellColor(int position, QColor color)
{
    if (position < 1 || position > layout_.cellCount())
        return;
    QRgb &slot = colors_[static_cast<std::size_t>(position - 1)];
    // An unchanged colour neither repaints nor rebuilds a picture.
    if (slot == color.rgb())
        return;
    slot = color.rgb();
    const TextCell &cell = layout_.cell(position);
    const int top = cell.top - scrolledLines_ * layout_.geometry().linePitch();
    update(cell.left, top, layout_.geometry().cellWidth, layout_.geometry().cellHeight);
}

QColor TextDisplayWidget::cellColor(int position) const
{
    if (position < 1 || position > layout_.cellCount())
        return {};
    return QColor(colors_[static_cast<std::size_t>(position - 1)]);
}

void TextDisplayWidget::setScrolledLines(int lines)
{
    if (lines == scrolledLines_)
        return;
    scrolledLines_ = lines;
    update();
}

void TextDisplayWidget::setKeyReceiver(KeyReceiver *receiver)
{
    keys_ = receiver ? std::make_unique<KeyInput>(*receiver) : nullptr;
}

void TextDisplayWidget::resetKeys()
{
    if (keys_)
        keys_->reset();
}

bool TextDisplayWidget::event(QEvent *event)
{
    // Here, before QWidget::event, Tab is still a key and not a focus move.
    if (keys_ && keys_->handle(event))
        return true;
    // A dead key waiting for its second stroke is forgotten when the strip loses focus.
    if (keys_ && event->type() == QEvent::FocusOut)
        keys_->reset();
    return QWidget::event(event);
}

const QPixmap &TextDisplayWidget::cellPicture(const TextCell &cell, QRgb color, qreal ratio)
{
    QString text = TextLayout::displayText(cell);
    // A tab or other control character of the text shows as an empty cell.
    if (text == u" " || (cell.kind == TextCellKind::Character && !text.isEmpty() &&
                         !text.front().isPrint()))
        text.clear();
    const bool mark = cell.kind == TextCellKind::ParagraphMark;
    // The key holds colour, mark flag, pixel ratio and text. A change of screen ratio therefore
    // builds new pictures instead of reusing ones of the wrong size.
    const QString id = QStringLiteral("%1|%2|%3|").arg(color).arg(int(mark)).arg(ratio) + text;
    auto it = cellPictures_.constFind(id);
    if (it != cellPictures_.constEnd())
        return it.value();

    const TextLayoutGeometry &g = layout_.geometry();
    const QRect box(0, 0, g.cellWidth, g.cellHeight);
    // Sized in device pixels: an 11 × 22 cell at ratio 2 gives a 22 × 44 pixmap that paints as 11
    // × 22.
    QPixmap picture(box.size() * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(QColor(color));
    if (!text.isEmpty()) {
        QPainter p(&picture);
        p.setPen(Qt::black);
        p.setFont(mark ? markFont_ : cellFont_);
        p.drawText(box, Qt::AlignCenter, text);
    }
    return cellPictures_.insert(id, picture).value();
}

void TextDisplayWidget::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QRegion &dirty = event->region();
    for (const QRect &r : dirty)
        painter.fillRect(r, Qt::white);

    const TextLayoutGeometry &g = layout_.geometry();
    const int shift = scrolledLines_ * g.linePitch();
    const QRect bounds = dirty.boundingRect();
    const qreal ratio = devicePixelRatioF();
    // The cells lie in line order, so the painted lines are one run of cells.
    const int firstLine = std::max(0, (bounds.top() + shift - g.templateTop) / g.linePitch() - 1);
    const auto &cells = layout_.cells();
    auto it = std::lower_bound(cells.begin(), cells.end(), firstLine,
                               [](const TextCell &c, int line) { return c.line < line; });
    for (; it != cells.end(); ++it) {
        const QRect box(it->left, it->top - shift, g.cellWidth, g.cellHeight);
        // Cells come in line order, so once a box starts below the dirty area, no later cell can
        // be dirty.
        if (box.top() > bounds.bottom())
            break;
        if (!dirty.intersects(box))
            continue;
        // colors_ has one entry per layout cell, so the iterator's offset is also the colour
        // index.
        const QRgb color = colors_[static_cast<std::size_t>(it - cells.begin())];
        painter.drawPixmap(box.topLeft(), cellPicture(*it, color, ratio));
    }
}

} // namespace tpx
