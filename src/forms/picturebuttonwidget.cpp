/*
 * Draws a picture stretched over the whole widget, with an optional one-pixel black border, and
 * turns mouse input into pressed() and clicked(). The picture comes either from a resource through
 * picture(), which may hand over an image the picture store decoded ahead, or from a ready pixmap;
 * only the first sets pictureName_. A click needs a left press on the widget followed by a left
 * release inside it.
 */
#include "forms/picturebuttonwidget.h"
#include "forms/picturestore.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

namespace tpx {

PictureButtonWidget::PictureButtonWidget(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover, false);
}

PictureButtonWidget::PictureButtonWidget(const QString &picture, const QString &toolTip,
                                         QWidget *parent)
    : PictureButtonWidget(parent)
{
    setPicture(picture);
    setToolTip(toolTip);
}

void PictureButtonWidget::setPicture(const QString &resource)
{
    pixmap_ = picture(resource);
    // A resource that yields no image leaves the name empty, so pictureName() never names a
    // picture that isn't shown.
    pictureName_ = pixmap_.isNull() ? QString() : resource;
    update();
}

void PictureButtonWidget::setPixmap(const QPixmap &pixmap)
{
    pixmap_ = pixmap;
    pictureName_.clear();
    update();
}

void PictureButtonWidget::setFramed(bool framed)
{
    framed_ = framed;
    update();
}

void PictureButtonWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (!pixmap_.isNull())
        painter.drawPixmap(rect(), pixmap_);
    if (framed_) {
        painter.setPen(Qt::black);
        // A one-pixel pen draws the right and bottom edges outside the rectangle, so it is shrunk
        // by one: a 32×32 widget gets its border on pixels 0 to 31.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void PictureButtonWidget::mousePressEvent(QMouseEvent *event)
{
    // Accepted for every button, so no press reaches the parent window.
    event->accept();
    if (event->button() == Qt::LeftButton)
        leftDown_ = true;
    // A handler may unload the whole window; nothing of this widget is used
    // after the signal.
    emit pressed(event->button());
}

void PictureButtonWidget::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    // A release whose press began elsewhere gives no click.
    if (event->button() != Qt::LeftButton || !leftDown_)
        return;
    leftDown_ = false;
    // Dragging off the picture before letting go cancels the click.
    if (rect().contains(event->position().toPoint()))
        emit clicked();
}

} // namespace tpx
