#include "forms/coverwindow.h"

#include "forms/programtitle.h"
#include "platform/windowfunctions.h"

#include <QEvent>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace tpx {
namespace {

const QColor CoverGrey(224, 224, 224);

// Should the window in front never be painted (the window system keeps it
// hidden), the cover is filled all the same after this long.
constexpr int kFillBoundMs = 1000;

// The cover as the window system fills it: the program paints nothing of
// it, so a cover as large as the screen costs no picture of that size in
// memory, nor its transfer to the X server, at start-up or on a switch.
class ServerFilledForm final : public QWidget {
  public:
    ServerFilledForm() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
    {
        setAttribute(Qt::WA_PaintOnScreen);
        setAttribute(Qt::WA_NoSystemBackground);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    QPaintEngine *paintEngine() const override { return nullptr; }

  protected:
    void paintEvent(QPaintEvent *) override {}
};

} // namespace

CoverWindow::CoverWindow() : FormWindow(QStringLiteral("frmTemp")) {}

void CoverWindow::setEnabled(bool enabled)
{
    load();
    form()->setEnabled(enabled);
}

bool CoverWindow::isEnabled() const
{
    return form() && form()->isEnabled();
}

QWidget *CoverWindow::createForm()
{
    QWidget *form = windowSystemFills()
                        ? new ServerFilledForm
                        : new QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint);
    form->setObjectName(QStringLiteral("frmTemp"));
    form->setWindowTitle(kProgramTitle);
    QPalette palette = form->palette();
    palette.setColor(QPalette::Window, CoverGrey);
    form->setPalette(palette);
    form->setAutoFillBackground(!windowSystemFills());
    form->setEnabled(false);
    fillPending_ = false;
    return form;
}

void CoverWindow::showForm(QWidget &form)
{
    // The whole screen, panels included: nothing of the desktop shows through.
    form.setGeometry(form.screen()->geometry());
    const bool shown = form.isVisible();
    // A cover that paints itself waits with it as the window system would.
    if (!shown && fillLater_ && !windowSystemFills())
        form.setUpdatesEnabled(false);
    form.show();
    if (!shown)
        fillPending_ = true;
    // A cover shown in front (the window switch) is grey before anything
    // goes behind it.
    if (!fillLater_)
        fill();
}

void CoverWindow::showBehind(FormWindow &front)
{
    fillLater_ = true;
    show();
    fillLater_ = false;
    front.show();
    if (!fillPending_)
        return;
    QWidget *frontForm = front.form();
    if (!frontForm || !frontForm->isVisible()) {
        fill();
        return;
    }
    // Until then the X server shows what was on the screen where the cover
    // is, for two or three frames, while it draws the front page without
    // first filling the millions of the cover's pixels.
    if (front_)
        front_->removeEventFilter(this);
    front_ = frontForm;
    frontForm->installEventFilter(this);
    connect(frontForm, &QObject::destroyed, this, &CoverWindow::fill, Qt::UniqueConnection);
    QTimer::singleShot(kFillBoundMs, this, &CoverWindow::fill);
}

bool CoverWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (front_ && watched == front_.data() && event->type() == QEvent::Paint) {
        front_->removeEventFilter(this);
        front_.clear();
        // Queued: the painted page goes to the window system when its paint
        // ends, and the fill comes after it.
        QTimer::singleShot(0, this, &CoverWindow::fill);
    }
    return FormWindow::eventFilter(watched, event);
}

void CoverWindow::fill()
{
    if (!fillPending_)
        return;
    fillPending_ = false;
    if (front_) {
        front_->removeEventFilter(this);
        front_.clear();
    }
    QWidget *cover = form();
    if (!cover)
        return;
    if (!windowSystemFills())
        cover->setUpdatesEnabled(true); // and paints it
    else if (cover->isVisible())
        fillByWindowSystem(cover, CoverGrey);
}

} // namespace tpx
