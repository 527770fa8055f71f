#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

namespace tpx {

// A lesson picture: stretched into its box on the course home, at its own size
// in the archive. A picture that can't be loaded (missing, unreadable) gives a
// plain placeholder reading "Lektion N" instead; the archive's blank shows
// nothing at all. A click with the left button emits clicked().
class LessonPictureWidget final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LessonPictureWidget)

  public:
    // The size of a lesson picture, and of the placeholder at its own size.
    static constexpr QSize Bildgroesse{718, 368};

    explicit LessonPictureWidget(QWidget *parent = nullptr);

    // Stretched: the picture fills the widget. Otherwise the widget takes the
    // picture's size.
    void setStretched(bool stretched);

    // The picture of lesson `lektion` in the data folder `datenablage`;
    // false when the placeholder shows instead.
    bool zeigeLektion(const QString &datenablage, int lektion);
    // The same from the picture's bytes, read before (lektionsbildLesen).
    bool zeigeLektion(const QByteArray &bild, int lektion);
    // No picture and no placeholder.
    void leeren();

    bool hatBild() const { return !image_.isNull(); }
    bool zeigtPlatzhalter() const { return !platzhalter_.isEmpty(); }
    // "Lektion N" while the placeholder shows, else "".
    const QString &platzhalter() const { return platzhalter_; }
    const QImage &bild() const { return image_; }

  signals:
    void clicked();

  protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

  private:
    void groesseAnpassen();

    QImage image_;
    QString platzhalter_;
    bool stretched_ = true;
    bool leftDown_ = false;
};

} // namespace tpx
