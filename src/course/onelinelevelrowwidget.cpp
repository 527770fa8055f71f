/*
 * Paints the template row, the echo row and the cursor column of the one-line level from the
 * OneLineLevel it is given. templateCell, echoCell and cursorColumn read the model. showModel
 * compares each column's look with the copy kept in shown_ and asks for a repaint of changed
 * columns only. paintEvent then draws each dirty column from the model again.
 */
#include "course/onelinelevelrowwidget.h"

#include "keyboard/keyboardlayout.h"
#include "course/onelinelevel.h"
#include "forms/fonts.h"

#include <QPaintEvent>
#include <QPainter>

namespace tpx {

namespace {

// Gives the column's x within the widget, which itself starts at kCellLeft: cell 3 lies at 14 × 2
// = 28.
int columnLeft(int cell)
{
    return OneLineLevel::kCellPitch * (cell - 1);
}

} // namespace

OneLineLevelRowWidget::OneLineLevelRowWidget(const OneLineLevel &level, QWidget *parent)
    : QWidget(parent), level_(level), cellFont_(characterCellFont()), markFont_(characterMarkFont())
{
    setGeometry(OneLineLevel::kCellLeft, kTop, int(OneLineLevel::kBarWidth), kColumnHeight);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

OneLineLevelRowWidget::Cell OneLineLevelRowWidget::templateCell(int cell) const
{
    Cell look;
    look.shown = cell >= 1 && cell <= level_.enterCell();
    if (!look.shown)
        return look;
    look.background = kTemplateBack;
    // Cell 56 is the Enter cell only for a 55-character line, where templateText would give empty
    // text; there the end marker shows in the symbol font instead.
    if (cell == OneLineLevel::kCellCount && level_.endMarkerShown()) {
        look.text = QString(kMarkSymbol);
        look.mark = true;
    } else {
        look.text = level_.templateText(cell);
    }
    return look;
}

OneLineLevelRowWidget::Cell OneLineLevelRowWidget::echoCell(int cell) const
{
    Cell look;
    look.shown = cell >= 1 && cell <= level_.enterCell();
    if (!look.shown)
        return look;
    const EchoCell &echo = level_.echoCell(cell);
    // A wrong Backspace or Enter in strict mode shows no character.
    if (!echo.text.isEmpty() && echo.text.front().isPrint())
        look.text = echo.text;
    look.background = echo.red ? kErrorBack : kEchoBack;
    return look;
}

QColor OneLineLevelRowWidget::cursorColumn(int cell) const
{
    if (cell < 1 || cell > level_.enterCell())
        return {};
    if (cell != level_.position())
        return kColumnWhite;
    return level_.cursorColumnDark() ? kColumnDark : kColumnLight;
}

void OneLineLevelRowWidget::paintCell(QPainter &painter, int cell, int top, const Cell &look) const
{
    const QRect box(columnLeft(cell), top, OneLineLevel::kCellWidth, kCellHeight);
    painter.fillRect(box, look.background);
    painter.setPen(Qt::black);
    // The outline stays inside the 15-pixel box, so at the 14-pixel pitch neighbouring cells share
    // their border column.
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    if (look.text.isEmpty())
        return;
    painter.setFont(look.mark ? markFont_ : cellFont_);
    painter.drawText(box, Qt::AlignCenter, look.text);
}

void OneLineLevelRowWidget::showModel()
{
    shown_.resize(std::size_t(OneLineLevel::kCellCount));
    for (int cell = 1; cell <= OneLineLevel::kCellCount; ++cell) {
        Column now{cursorColumn(cell), templateCell(cell), echoCell(cell)};
        Column &before = shown_[std::size_t(cell - 1)];
        // The first call finds default columns in shown_, which equal those of hidden cells, so
        // only shown cells get repainted.
        if (now == before)
            continue;
        before = std::move(now);
        update(columnLeft(cell), 0, OneLineLevel::kCellWidth, kColumnHeight);
    }
}

void OneLineLevelRowWidget::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QRegion &dirty = event->region();
    // Columns past the Enter cell are not painted at all.
    const int last = level_.enterCell();
    for (int cell = 1; cell <= last; ++cell) {
        const QRect column(columnLeft(cell), 0, OneLineLevel::kCellWidth, kColumnHeight);
        if (!dirty.intersects(column))
            continue;
        // The cursor column lies behind both rows; only its ends and the gap
        // between the rows show.
        painter.fillRect(column, cursorColumn(cell));
        // Row tops are relative to the widget's top at kTop: the template row at 7, the echo row
        // at 35.
        paintCell(painter, cell, kTemplateTop - kTop, templateCell(cell));
        paintCell(painter, cell, kEchoTop - kTop, echoCell(cell));
    }
}

} // namespace tpx
