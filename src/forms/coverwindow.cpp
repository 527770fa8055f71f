#include "forms/coverwindow.h"

#include "forms/programtitle.h"

#include <QScreen>
#include <QWidget>

namespace tpx {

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
    auto *form = new QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint);
    form->setObjectName(QStringLiteral("frmTemp"));
    form->setWindowTitle(kProgramTitle);
    QPalette palette = form->palette();
    palette.setColor(QPalette::Window, QColor(224, 224, 224));
    form->setPalette(palette);
    form->setAutoFillBackground(true);
    form->setEnabled(false);
    return form;
}

void CoverWindow::showForm(QWidget &form)
{
    // The whole screen, panels included: nothing of the desktop shows through.
    form.setGeometry(form.screen()->geometry());
    form.show();
}

} // namespace tpx
