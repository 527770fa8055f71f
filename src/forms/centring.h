#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace tpx {

// Every window of the program is centred on the whole screen (not the
// available area): (screen width − window width) / 2, the same for the height,
// where the window is measured with its frame, caption bar included. Not
// clamped: on a screen smaller than the window it starts left of and above the
// screen's corner.

// Where the frame's top left corner goes for a window whose frame is `frame`.
QPoint zentriert(const QRect &screen, const QSize &frame);
// The same for a window of inner size `inner` with the frame `margins` around it.
QPoint zentriert(const QRect &screen, const QSize &inner, const QMargins &margins);

// Centres the top-level `window` on its screen by its frame. The frame of a
// window with a caption bar is known only once the window manager has framed
// it, so the window is centred again whenever its frame changes size (not when
// the user moves it).
void zentrieren(QWidget &window);

} // namespace tpx
