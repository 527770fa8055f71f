#include "course/lessonpicturewidget.h"

#include "forms/fonts.h"
#include "records/lektionsplan.h"

#include <QMouseEvent>
#include <QPainter>

namespace tpx {

LessonPictureWidget::LessonPictureWidget(QWidget *parent) : QWidget(parent) {}

void LessonPictureWidget::setStretched(bool stretched)
{
    stretched_ = stretched;
    groesseAnpassen();
    update();
}

bool LessonPictureWidget::zeigeLektion(const QString &datenablage, int lektion)
{
    return zeigeLektion(lektionsbildLesen(datenablage, lektion).bytes, lektion);
}

bool LessonPictureWidget::zeigeLektion(const QByteArray &bytes, int lektion)
{
    // Looked at each time it is shown (its bytes are read again only when
    // the file changed), so a picture replaced in the data folder shows at
    // once; a damaged file, or a link planted in its place, reads as a null
    // image.
    image_ = QImage::fromData(bytes);
    platzhalter_ = image_.isNull() ? QStringLiteral("Lektion %1").arg(lektion) : QString();
    groesseAnpassen();
    update();
    return !image_.isNull();
}

void LessonPictureWidget::leeren()
{
    image_ = QImage();
    platzhalter_.clear();
    update();
}

void LessonPictureWidget::groesseAnpassen()
{
    if (stretched_)
        return;
    resize(image_.isNull() ? Bildgroesse : image_.size());
}

void LessonPictureWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (!image_.isNull()) {
        if (stretched_)
            painter.drawImage(rect(), image_);
        else
            painter.drawImage(QPoint(0, 0), image_);
        return;
    }
    if (platzhalter_.isEmpty())
        return;
    painter.fillRect(rect(), QColor(236, 236, 236));
    painter.setPen(QPen(QColor(160, 160, 160), 1));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setPen(QColor(96, 96, 96));
    painter.setFont(courierNew(stretched_ ? 12 : 24, true));
    painter.drawText(rect(), Qt::AlignCenter, platzhalter_);
}

void LessonPictureWidget::mousePressEvent(QMouseEvent *event)
{
    leftDown_ = event->button() == Qt::LeftButton;
    event->accept();
}

void LessonPictureWidget::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click = leftDown_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    leftDown_ = false;
    event->accept();
    if (click)
        emit clicked();
}

} // namespace tpx
