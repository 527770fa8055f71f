// The evaluation sheet's frame on a real X server: what a window manager
// reads when it first frames the sheet.
#include "support/windowtesting.h"
#include "support/xserver.h"
#include "texttyping/evaluationsheetwindow.h"

#include <QWidget>
#include <algorithm>
#include <cstring>
#include <vector>

namespace tpx {
namespace {

using testing::onX;
using testing::settle;
using testing::xConnection;

xcb_atom_t atom(const char *name)
{
    xcb_connection_t *c = xConnection();
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The atoms an atom-list property of `window` holds, in their order.
std::vector<xcb_atom_t> atomsOf(const QWidget &window, const char *property)
{
    xcb_connection_t *c = xConnection();
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(c,
                               xcb_get_property(c, 0, xcb_window_t(window.winId()), atom(property),
                                                XCB_ATOM_ATOM, 0, 64),
                               nullptr),
        &std::free);
    if (!reply)
        return {};
    const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply.get()));
    return {atoms, atoms + xcb_get_property_value_length(reply.get()) / sizeof(xcb_atom_t)};
}

// Under openbox a minimised sheet comes back only at the next text's end:
// openbox gives a dialog its minimise and maximise buttons whatever its
// flags ask, and leaves them off a window of the type of a torn-off toolbar.
// It reads the type once, when it first frames the window, so the type must
// be on the X window before the sheet is first shown.
TEST(EvaluationSheetX, sheetAsksForTheCloseBoxOnlyBeforeItIsFirstShown)
{
    if (!onX())
        GTEST_SKIP() << "no X server";
    EvaluationSheetWindow sheet;
    sheet.load();
    QWidget *form = sheet.form();
    ASSERT_NE(form, nullptr);
    ASSERT_FALSE(form->isVisible());
    EXPECT_TRUE(form->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(form->windowFlags() & Qt::WindowMinMaxButtonsHint);

    const xcb_atom_t toolbar = atom("_NET_WM_WINDOW_TYPE_TOOLBAR");
    std::vector<xcb_atom_t> types = atomsOf(*form, "_NET_WM_WINDOW_TYPE");
    ASSERT_FALSE(types.empty());
    EXPECT_EQ(types.front(), toolbar);
    // A window manager that knows no toolbars takes the next: a dialog.
    EXPECT_NE(std::find(types.begin(), types.end(), atom("_NET_WM_WINDOW_TYPE_DIALOG")),
              types.end());

    // Shown and kept above the other windows, it stays of that type.
    sheet.show();
    settle();
    ASSERT_TRUE(form->isVisible());
    ASSERT_TRUE(form->windowFlags() & Qt::WindowStaysOnTopHint);
    types = atomsOf(*form, "_NET_WM_WINDOW_TYPE");
    ASSERT_FALSE(types.empty());
    EXPECT_EQ(types.front(), toolbar);
    sheet.unload();
    settle();
}

} // namespace
} // namespace tpx
