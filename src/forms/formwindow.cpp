#include "forms/formwindow.h"

#include "forms/windowregistry.h"

#include <QCloseEvent>
#include <QMdiSubWindow>
#include <QTimer>
#include <QWidget>

namespace tpx {

FormWindow::FormWindow(QString name) : name_(std::move(name)) {}

FormWindow::~FormWindow()
{
    // Only the registry destroys instances, never from a handler of the form.
    delete form_.data();
}

void FormWindow::load()
{
    if (form_)
        return;
    QWidget *form = createForm();
    Q_ASSERT(form && !form->parent());
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    form->installEventFilter(this);
    form_ = form;
    formLoad();
    if (form_)
        emit loaded();
}

void FormWindow::show()
{
    load();
    // Form_Load may have unloaded the window again.
    if (!form_)
        return;
    showForm(*form_);
    // In front means seen: a window the user minimised comes back.
    if (form_->isMinimized())
        form_->setWindowState(form_->windowState() & ~Qt::WindowMinimized);
    form_->raise();
    form_->activateWindow();
    if (WindowRegistry *registry = WindowRegistry::current())
        registry->windowShown(*this);
}

void FormWindow::unload()
{
    if (!form_ || unloading_)
        return;
    unloading_ = true;
    formUnload();
    QWidget *form = form_;
    form_ = nullptr;
    unloading_ = false;

    form->removeEventFilter(this);
    // A hidden widget keeps its timers and connections until it is deleted;
    // a window that is gone must not act any more.
    const auto timers = form->findChildren<QTimer *>();
    for (QTimer *timer : timers)
        timer->stop();
    const auto objects = form->findChildren<QObject *>();
    for (QObject *object : objects)
        object->blockSignals(true);
    form->blockSignals(true);
    // A child window goes with the frame around it inside the frame's area.
    QWidget *outer = form;
    if (auto *sub = qobject_cast<QMdiSubWindow *>(form->parentWidget()))
        outer = sub;
    outer->hide();
    outer->deleteLater();
    if (WindowRegistry *registry = WindowRegistry::current())
        registry->windowUnloaded(*this);
    emit unloaded();
}

void FormWindow::refresh()
{
    if (form_)
        form_->repaint();
}

void FormWindow::showForm(QWidget &form)
{
    form.show();
}

bool FormWindow::formEvent(QEvent *)
{
    return false;
}

void FormWindow::formClose()
{
    unload();
}

bool FormWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != form_.data())
        return false;
    if (formEvent(event))
        return true;
    if (event->type() == QEvent::Close && event->isAccepted()) {
        formClose();
        // A window that takes its own way out and is still there (the title
        // page asks first) stays on the screen: hidden but loaded, it would
        // leave only the cover, with nothing to click or type into.
        if (form_ == watched) {
            event->ignore();
            return true;
        }
    }
    return false;
}

} // namespace tpx
