#include "keyboard/keyboardwidget.h"

#include "keyboard/keyboardlayout.h"
#include "keyboard/keyboardpainter.h"

#include <QPaintEvent>
#include <QPainter>

namespace tpx {

KeyboardWidget::KeyboardWidget(GuidanceForm form, const Clock &clock, QWidget *parent)
    : QWidget(parent), model_(form), flash_(form, clock), painter_(form)
{
    setGeometry(kKeyboardArea);
    // The keyboard takes no keys: the window judges them and tells it.
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The keyboard puts down the window's background beneath it itself (see
    // paintEvent), so Qt need not paint the window under it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    flashTimer_.setSingleShot(true);
    connect(&flashTimer_, &QTimer::timeout, this, &KeyboardWidget::refreshFlash);
}

void KeyboardWidget::fingerLeuchten(int position, int zeilenlaenge, const GuidanceCell &cell)
{
    model_.fingerLeuchten(position, zeilenlaenge, cell);
    showScene();
}

void KeyboardWidget::fingerLeuchten(const GuidanceCell &cell, bool fehlerOffen)
{
    model_.fingerLeuchten(cell, fehlerOffen);
    showScene();
}

FlashResult KeyboardWidget::keyDown(int tastencode)
{
    const FlashResult r = flash_.keyDown(tastencode);
    if (r.first != 0)
        refreshFlash();
    return r;
}

void KeyboardWidget::keyUp()
{
    flash_.keyUp();
}

FlashResult KeyboardWidget::tastenLeuchten(QChar zeichen)
{
    const FlashResult r = flash_.tastenLeuchten(zeichen);
    if (r.first != 0)
        refreshFlash();
    return r;
}

void KeyboardWidget::refreshFlash()
{
    showScene();
    // The timer wakes the widget when the next lit key is due to go dark;
    // nothing waits in between, so keys typed meanwhile are handled at once.
    if (const auto left = flash_.msUntilChange())
        flashTimer_.start(static_cast<int>(qMax<qint64>(1, *left)));
    else
        flashTimer_.stop();
}

void KeyboardWidget::showScene()
{
    KeyboardScene now = sceneOf(model_, &flash_);
    const QRegion changed = KeyboardPainter::changedArea(scene_, now);
    scene_ = std::move(now);
    if (!changed.isEmpty())
        update(changed.translated(-kKeyboardArea.topLeft()));
}

void KeyboardWidget::paintEvent(QPaintEvent *event)
{
    // A change made through model() or flash() without a call here shows
    // with the next repaint of its parts.
    showScene();
    QPainter p(this);
    // The keyboard is the first control of its window, so nothing but the
    // window's background lies beneath it. Painted by Qt under every changed
    // key, that fill was a tall one that Qt hands to its thread pool, which
    // cost more than all the rest of a judged key.
    const QWidget *beneath = parentWidget() ? parentWidget() : this;
    p.setBrushOrigin(beneath == this ? QPoint() : -pos());
    KeyboardPainter::fillInBands(p, event->region(),
                                 beneath->palette().brush(beneath->backgroundRole()));
    p.setBrushOrigin(QPoint());
    p.translate(-kKeyboardArea.topLeft());
    painter_.paint(p, scene_, event->region().translated(kKeyboardArea.topLeft()));
}

} // namespace tpx
