#pragma once

#include "records/grouplists.h"

#include <QPoint>
#include <QSize>
#include <QStringList>
#include <array>

class QLabel;
class QObject;
class QWidget;

namespace tpx {

// The nine group rows of the title page and of the settings mode's group
// list: labels that show nine consecutive groups from a scroll value, the
// row under the mouse highlighted. The window that owns them builds them when
// it loads and drops them when it unloads.
class GroupRows final {
  public:
    struct Layout {
        QPoint first; // row 0
        QSize size;
        int step;      // from one row's top to the next
        double points; // Courier New, bold
    };

    // `filter` gets the rows' events (mouse moves and presses).
    void build(QWidget *parent, const Layout &layout, QObject *filter);
    void drop() { rows_.fill(nullptr); }

    QLabel *row(int i) const { return rows_[std::size_t(i)]; }
    // The row `watched` is, or -1.
    int indexOf(const QObject *watched) const;

    // GruppenzeilenFuellen: the groups from `scrollValue` on; a row without
    // a group is hidden.
    void fill(const QStringList &gruppen, int scrollValue);
    // Row `index` highlighted, every other one transparent; -1 for none.
    void highlight(int index);

  private:
    std::array<QLabel *, Gruppenzeilen> rows_{};
};

} // namespace tpx
