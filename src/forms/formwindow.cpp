#include "forms/formwindow.h"

#include "forms/windowregistry.h"

#include <QCloseEvent>
#include <QMdiSubWindow>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <utility>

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

namespace {

// Watches a window and its controls for the first paint, which comes once
// the window system has the window on the screen, and then runs its step.
class ErstesZeichnen final : public QObject {
  public:
    ErstesZeichnen(QWidget &form, std::function<void()> schritt)
        : QObject(&form), schritt_(std::move(schritt))
    {
        form.installEventFilter(this);
        const auto controls = form.findChildren<QWidget *>();
        for (QWidget *control : controls)
            control->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && schritt_) {
            // After the whole window is drawn: the paints of one pass come
            // before the next turn of the event loop.
            QTimer::singleShot(0, parent(), std::exchange(schritt_, {}));
            deleteLater();
        }
        return false;
    }

  private:
    std::function<void()> schritt_;
};

} // namespace

void FormWindow::nachDemZeichnen(std::function<void()> schritt)
{
    if (!form_)
        return;
    QPointer<QWidget> form = form_;
    auto danach = [this, form, schritt = std::move(schritt)] {
        if (form && form_ == form)
            schritt();
    };
    const QWindow *fenster = form->windowHandle();
    if (form->isVisible() && fenster && fenster->isExposed())
        QTimer::singleShot(0, form, std::move(danach));
    else
        new ErstesZeichnen(*form, std::move(danach));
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
