/*
 * Centres top-level windows on their screen by their framed size and keeps them centred.
 * zentrieren places a window at once and gives it one FrameWatcher child, which centres it again
 * whenever the window manager changes the frame's size.
 */
#include "forms/centring.h"

#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QtMath>

namespace tpx {

namespace {

// Measures each side as the difference between frame and inner geometry, so every side is zero
// until the window manager has framed the window.
QMargins frameMargins(const QWidget &window)
{
    const QRect frame = window.frameGeometry();
    const QRect inner = window.geometry();
    return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
            frame.bottom() - inner.bottom()};
}

void centreNow(QWidget &window)
{
    const QScreen *screen = window.screen();
    if (!screen)
        return;
    // move() places the frame's corner, so the frame's size decides.
    window.move(zentriert(screen->geometry(), window.size(), frameMargins(window)));
}

// Centres its window again when the window manager gives it a frame of
// another size (the caption bar arrives after the window is shown).
class FrameWatcher final : public QObject {
  public:
    static inline const QString Name = QStringLiteral("tpxFrameWatcher");

    explicit FrameWatcher(QWidget &window) : QObject(&window), window_(&window)
    {
        setObjectName(Name);
        frame_ = window.frameGeometry().size();
        window.installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == window_ && (event->type() == QEvent::Move ||
                                   event->type() == QEvent::Resize ||
                                   event->type() == QEvent::Show)) {
            const QSize frame = window_->frameGeometry().size();
            if (frame != frame_) {
                frame_ = frame;
                centreNow(*window_);
            }
        }
        // The filter only watches: every event still goes on to the window.
        return false;
    }

  private:
    QPointer<QWidget> window_;
    QSize frame_;
};

} // namespace

// qFloor rounds a half down, also below zero. A 1024-wide screen and an 809-wide frame give 107,
// and a 640-wide screen gives −85.
QPoint zentriert(const QRect &screen, const QSize &frame)
{
    return {screen.left() + qFloor((screen.width() - frame.width()) / 2.0),
            screen.top() + qFloor((screen.height() - frame.height()) / 2.0)};
}

QPoint zentriert(const QRect &screen, const QSize &inner, const QMargins &margins)
{
    return zentriert(screen, inner.grownBy(margins));
}

void zentrieren(QWidget &window)
{
    centreNow(window);
    // A second call finds the watcher by its object name and adds no other.
    if (!window.findChild<QObject *>(FrameWatcher::Name, Qt::FindDirectChildrenOnly))
        new FrameWatcher(window);
}

} // namespace tpx
