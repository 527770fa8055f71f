#pragma once

// The tests that need a real X server (support/xservermain.cpp): where the
// window system itself draws, stacks and places windows.

#include <QGuiApplication>
#include <QRect>
#include <QRgb>
#include <QWidget>
#include <cstdlib>
#include <memory>
#include <vector>
#include <xcb/xcb.h>

namespace tpx::testing {

// Whether the tests run on their private Xvfb.
bool onX();

inline xcb_connection_t *xConnection()
{
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

inline xcb_window_t xRoot()
{
    return xcb_setup_roots_iterator(xcb_get_setup(xConnection())).data->root;
}

// The colour the X server shows at a point of the screen, whatever window
// put it there.
inline QRgb screenPixel(const QPoint &at)
{
    xcb_connection_t *c = xConnection();
    const std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> image(
        xcb_get_image_reply(c,
                            xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, xRoot(), int16_t(at.x()),
                                          int16_t(at.y()), 1, 1, ~0u),
                            nullptr),
        &std::free);
    if (!image || xcb_get_image_data_length(image.get()) < 4)
        return 0;
    const uint8_t *bgrx = xcb_get_image_data(image.get());
    return qRgb(bgrx[2], bgrx[1], bgrx[0]);
}

// The mapped top-level windows as the X server stacks them, bottom first.
inline std::vector<xcb_window_t> mappedWindowsBottomFirst()
{
    xcb_connection_t *c = xConnection();
    std::vector<xcb_window_t> mapped;
    const std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
        xcb_query_tree_reply(c, xcb_query_tree(c, xRoot()), nullptr), &std::free);
    if (!tree)
        return mapped;
    const xcb_window_t *children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        const std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, children[i]), nullptr),
            &std::free);
        if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE)
            mapped.push_back(children[i]);
    }
    return mapped;
}

// Where the X server has a top-level window.
inline QRect xGeometry(const QWidget &window)
{
    xcb_connection_t *c = xConnection();
    const std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, xcb_window_t(window.winId())), nullptr),
        &std::free);
    return geometry ? QRect(geometry->x, geometry->y, geometry->width, geometry->height) : QRect();
}

} // namespace tpx::testing
