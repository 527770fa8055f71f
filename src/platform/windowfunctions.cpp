#include "platform/windowfunctions.h"

#include "platform/documenturl.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QWidget>

namespace tpx {

void VordergrundSetzen(QWidget *widget, bool onTop)
{
    if (!widget)
        return;
    QWidget *window = widget->window();
    const bool isOnTop = window->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    if (isOnTop == onTop)
        return;
    const bool visible = window->isVisible();
    const QRect geometry = window->geometry();
    // Changing the flags re-creates the native window and hides it.
    window->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    if (!visible)
        return;
    window->setGeometry(geometry);
    window->show();
}

bool DokumentOeffnen(QWidget *widget, const QString &target)
{
    Q_UNUSED(widget)
    const auto url = documentUrl(target);
    return url && QDesktopServices::openUrl(*url);
}

QString browseForFolder(QWidget *parent, const QString &title, const QString &startFolder)
{
    return QFileDialog::getExistingDirectory(parent, title, startFolder, QFileDialog::ShowDirsOnly);
}

} // namespace tpx
