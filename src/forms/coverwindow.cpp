#include "forms/coverwindow.h"

#include "forms/programtitle.h"
#include "platform/windowfunctions.h"

#include <QScreen>
#include <QWidget>

namespace tpx {
namespace {

const QColor CoverGrey(224, 224, 224);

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
    return form;
}

void CoverWindow::showForm(QWidget &form)
{
    // The whole screen, panels included: nothing of the desktop shows through.
    form.setGeometry(form.screen()->geometry());
    const bool shown = form.isVisible();
    form.show();
    if (!shown && windowSystemFills())
        fillByWindowSystem(&form, CoverGrey);
}

} // namespace tpx
