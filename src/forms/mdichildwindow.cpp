#include "forms/mdichildwindow.h"

#include "forms/windowregistry.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace tpx {

MdiChildWindow::MdiChildWindow(QString name, QString frame, QPoint position)
    : FormWindow(std::move(name)), frame_(std::move(frame)), position_(position)
{
}

void MdiChildWindow::showForm(QWidget &form)
{
    auto *sub = qobject_cast<QMdiSubWindow *>(form.parentWidget());
    if (!sub) {
        FormWindow *frame = windows().window(frame_);
        QMdiArea *area = frame ? frame->mdiArea() : nullptr;
        Q_ASSERT(area);
        if (!area)
            return;
        sub = area->addSubWindow(&form, Qt::SubWindow | Qt::CustomizeWindowHint |
                                            Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                            Qt::WindowCloseButtonHint);
        // The unload deletes it; a close must not delete it a second time.
        sub->setAttribute(Qt::WA_DeleteOnClose, false);
        // A fixed border: neither the form nor its frame can be resized.
        form.setFixedSize(form.size());
        sub->adjustSize();
        sub->setFixedSize(sub->size());
        sub->move(position_);
    }
    sub->show();
    sub->mdiArea()->setActiveSubWindow(sub);
}

} // namespace tpx
