#include "platform/windowfunctions.h"

#include "platform/documenturl.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QGuiApplication>
#include <QWidget>
#include <xcb/xcb.h>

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

void closeBoxOnly(QWidget &window)
{
    window.setWindowFlags(
        (window.windowFlags() & ~(Qt::WindowMinMaxButtonsHint | Qt::WindowSystemMenuHint)) |
        Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Qt hands the type on only to a native window that exists; set before,
    // it is dropped when the window is made.
    window.winId();
    window.setAttribute(Qt::WA_X11NetWmWindowTypeToolBar);
}

namespace {

xcb_connection_t *x11Connection()
{
    const auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                              : nullptr;
    if (!x11 || !x11->connection())
        return nullptr;
    // The pixel is the colour itself on the true-colour screens of today;
    // anything older paints as before.
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(x11->connection())).data;
    return screen && screen->root_depth >= 24 ? x11->connection() : nullptr;
}

} // namespace

bool windowSystemFills()
{
    return x11Connection() != nullptr;
}

bool fillByWindowSystem(QWidget *widget, const QColor &colour)
{
    xcb_connection_t *connection = x11Connection();
    if (!connection || !widget || !widget->window()->isVisible())
        return false;
    // Set once the native window is shown: Qt may create it anew on showing.
    const xcb_window_t window = xcb_window_t(widget->window()->winId());
    const uint32_t pixel = colour.rgb() & 0xffffffu;
    xcb_change_window_attributes(connection, window, XCB_CW_BACK_PIXEL, &pixel);
    // The server fills the window now; no picture of it crosses the wire.
    xcb_clear_area(connection, 0, window, 0, 0, 0, 0);
    xcb_flush(connection);
    return true;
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
