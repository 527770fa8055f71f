/*
 * Builds the group-row labels one below another, fills them from a scroll value and highlights one
 * row by letting only it paint its background. fill() and highlight() use the stored pointers
 * unchecked, so they may run only between build() and drop().
 */
#include "forms/grouprows.h"

#include "forms/fonts.h"

#include <QLabel>

namespace tpx {

void GroupRows::build(QWidget *parent, const Layout &layout, QObject *filter)
{
    for (int i = 0; i < Gruppenzeilen; ++i) {
        auto *row = new QLabel(parent);
        row->setObjectName(QStringLiteral("LblGruppe%1").arg(i));
        // Row i starts step * i pixels below the first; with a step of 30, row 2 starts 60 pixels
        // down.
        row->setGeometry(QRect(layout.first + QPoint(0, layout.step * i), layout.size));
        row->setFont(courierNew(layout.points, true));
        row->setAlignment(Qt::AlignCenter);
        row->setFrameShape(QFrame::Box);
        row->setLineWidth(1);
        QPalette palette = row->palette();
        // Shown only while the row is opaque: the highlight.
        palette.setColor(QPalette::Window, QColor(236, 207, 200));
        palette.setColor(QPalette::WindowText, Qt::black);
        row->setPalette(palette);
        // Off at first, so the row stays transparent; highlight() switches the fill on for one row
        // only.
        row->setAutoFillBackground(false);
        row->setCursor(Qt::PointingHandCursor);
        row->setMouseTracking(true);
        row->installEventFilter(filter);
        rows_[std::size_t(i)] = row;
    }
}

int GroupRows::indexOf(const QObject *watched) const
{
    for (int i = 0; i < Gruppenzeilen; ++i) {
        if (watched == rows_[std::size_t(i)])
            return i;
    }
    return -1;
}

void GroupRows::fill(const QStringList &gruppen, int scrollValue)
{
    const auto zeilen = gruppenzeilen(gruppen, scrollValue);
    for (int i = 0; i < Gruppenzeilen; ++i) {
        QLabel *label = row(i);
        label->setText(zeilen[std::size_t(i)]);
        label->setVisible(!label->text().isEmpty());
    }
}

void GroupRows::highlight(int index)
{
    for (int i = 0; i < Gruppenzeilen; ++i) {
        row(i)->setAutoFillBackground(i == index);
        row(i)->update();
    }
}

} // namespace tpx
