#pragma once

#include "keyboard/guidancetable.h"
#include "keyboard/keyboardmodel.h"

#include <QBrush>
#include <QHash>
#include <QImage>
#include <QTransform>
#include <QRect>
#include <QRegion>
#include <array>
#include <functional>

class QPainter;

namespace tpx {

class KeyFlash;

// Everything the keyboard picture shows, in window pixels.
struct KeyboardScene {
    GuidanceForm form = GuidanceForm::OneLine;
    std::array<bool, keys::Count + 1> lit{};    // flashing keys (index = key number)
    std::array<bool, keys::Count + 1> marked{}; // keys a lesson picture points out
    std::array<bool, fingers::Count + 1> fingers{};
    bool frameVisible = false;
    QRect frame;
    bool fingertipVisible = false;
    Fingertip fingertip;
};

// The scene of a window's keyboard: its guidance, and its flash when given.
KeyboardScene sceneOf(const KeyboardModel &model, const KeyFlash *flash = nullptr);

// Paints the keyboard case, the keys, the glow frame, the hands and the
// fingertip character. The painter works in window pixels.
void paintKeyboard(QPainter &painter, const KeyboardScene &scene);

// Paints a window's keyboard fast enough for every key stroke: the parts that
// never change are drawn once and kept. Lesson-picture marks are not cached.
class KeyboardPainter final {
  public:
    explicit KeyboardPainter(GuidanceForm form);
    // Parts that lie wholly outside `dirty` (window pixels) are not drawn; an
    // empty region means the whole keyboard.
    void paint(QPainter &painter, const KeyboardScene &scene, const QRegion &dirty = {});

    // Fills `region` with `brush` in bands of rows that Qt's raster engine
    // keeps on the painting thread (see putDown in the .cpp).
    static void fillInBands(QPainter &p, const QRegion &region, const QBrush &brush);

    // Where the two scenes' pictures differ, in window pixels: the keys that
    // lit up or went dark, the old and the new glow frame, fingers and
    // fingertip character. Empty when they look the same.
    static QRegion changedArea(const KeyboardScene &before, const KeyboardScene &after);

  private:
    const QImage &sprite(int id, const QRect &bounds, qreal dpr,
                         const std::function<void(QPainter &)> &draw);

    GuidanceForm form_;
    QHash<int, QImage> sprites_;
    QHash<QString, QImage> tips_;
    qreal baseRatio_ = 0;
};

// The lesson picture: the whole keyboard with the keys of the lesson's new
// characters marked, their fingers shown and the lesson number, 718 × 368.
QImage lessonPicture(int lesson, const QString &newCharacters);

// The lesson picture archive lays its bar over the picture's bottom rows:
// the keyboard is drawn a little smaller, centred in the rows above them, so
// that no finger or thumb lies under the bar.
inline constexpr int kLessonPictureBarRows = 18;
// Where a point of the window's keyboard lands in a lesson picture.
QTransform lessonPictureTransform();

} // namespace tpx
