#pragma once

#include <QPixmap>
#include <QWidget>

namespace tpx {

// A picture that acts as a button: clicked() for a click with the left
// button, pressed() as soon as any mouse button goes down on it. A disabled
// one shows its picture unchanged and reacts to nothing. It never takes the
// keyboard focus, so Space and Enter stay with the exercise.
class PictureButtonWidget final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PictureButtonWidget)

  public:
    explicit PictureButtonWidget(QWidget *parent = nullptr);
    PictureButtonWidget(const QString &picture, const QString &toolTip, QWidget *parent);

    void setPicture(const QString &resource);
    void setPixmap(const QPixmap &pixmap);
    const QPixmap &pixmap() const { return pixmap_; }
    // The resource the picture came from ("" when none or set as a pixmap).
    const QString &pictureName() const { return pictureName_; }
    bool hasPicture() const { return !pixmap_.isNull(); }
    // A fixed single border around the picture (a picture flash).
    void setFramed(bool framed);
    bool isFramed() const { return framed_; }

  signals:
    void pressed(Qt::MouseButton button);
    void clicked();

  protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

  private:
    QPixmap pixmap_;
    QString pictureName_;
    bool leftDown_ = false;
    bool framed_ = false;
};

} // namespace tpx
