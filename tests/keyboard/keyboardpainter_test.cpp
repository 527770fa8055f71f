#include "keyboard/keyboardlayout.h"
#include "keyboard/keyboardpainter.h"
#include "keyboard/keyflash.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace tpx {
namespace {

QImage render(const KeyboardScene &scene, KeyboardPainter *cached)
{
    QImage image(800, 600, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    if (cached)
        cached->paint(p, scene);
    else
        paintKeyboard(p, scene);
    return image;
}

// The fast painter puts down kept pictures of keys and fingers; it must show
// the same as drawing everything anew, whatever the guidance shows (up to the
// smoothing of edges).
TEST(KeyboardPainter, keptPicturesShowTheSameAsAFullDrawing)
{
    struct Step {
        const char *name;
        GuidanceCell cell;
        bool fehlerOffen;
        int keyCode; // key-down before the character, 0: none
        QChar typed;
    };
    const std::vector<Step> steps = {
        {"f", {"f", CellKind::Text}, false, 0, u'f'},
        {"A with Shift", {"A", CellKind::Text}, false, 16, u'A'},
        {"space: thumb and marker", {" ", CellKind::Text}, false, 0, u' '},
        {"paragraph mark", {"", CellKind::Mark}, false, 0, QChar(13)},
        {"Backspace guidance", {"x", CellKind::Text}, true, 17, QChar(8)},
        {"double quote", {"\"", CellKind::Text}, false, 0, u'"'},
        {"space again", {" ", CellKind::Text}, false, 0, u' '},
        {"micro sign, lifted on the thumb", {"µ", CellKind::Text}, false, 0, u'µ'},
    };
    ManualClock clock;
    KeyboardModel model(GuidanceForm::TextExercise);
    KeyFlash flash(GuidanceForm::TextExercise, clock);
    KeyboardPainter painter(GuidanceForm::TextExercise);
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        flash.keyUp();
        if (step.keyCode)
            flash.keyDown(step.keyCode);
        flash.tastenLeuchten(step.typed);
        model.fingerLeuchten(step.cell, step.fehlerOffen);
        const KeyboardScene scene = sceneOf(model, &flash);
        const QImage fast = render(scene, &painter);
        const QImage full = render(scene, nullptr);
        int differing = 0;
        for (int y = 0; y < full.height(); ++y) {
            for (int x = 0; x < full.width(); ++x) {
                const QColor a = fast.pixelColor(x, y);
                const QColor b = full.pixelColor(x, y);
                if (std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
                        std::abs(a.blue() - b.blue()) >
                    48)
                    ++differing;
            }
        }
        EXPECT_LT(differing, 40);
        clock.advance(200);
    }
}

// A character without a finger stays where the last one stood; on the thumb
// its tail would reach into the text strip that begins at 411 below the
// keyboard, which covers it.
TEST(KeyboardPainter, aCharacterOnTheThumbStaysAboveTheTextStrip)
{
    KeyboardModel model(GuidanceForm::TextExercise);
    model.fingerLeuchten({" ", CellKind::Text}, false);
    for (const char *caption : {"µ", "g", "y", "j"}) {
        SCOPED_TRACE(caption);
        Fingertip tip = model.fingertip();
        tip.caption = QString::fromUtf8(caption);
        KeyboardScene scene = sceneOf(model, nullptr);
        scene.fingertipVisible = true;
        scene.fingertip = tip;
        const QImage image = render(scene, nullptr);
        int inked = 0;
        for (int y = 380; y < 411; ++y)
            for (int x = 420; x < 500; ++x)
                inked += qGray(image.pixel(x, y)) < 60;
        EXPECT_GT(inked, 20) << "the character is drawn";
        int below = 0;
        for (int y = 411; y < 430; ++y)
            for (int x = 420; x < 500; ++x)
                below += qGray(image.pixel(x, y)) < 60;
        EXPECT_EQ(below, 0);
    }
}

TEST(KeyboardPainter, everyKeyCarriesItsFaceColour)
{
    const QImage image = render(KeyboardScene{}, nullptr);
    for (int k = 1; k <= keys::Count; ++k) {
        const QRect r = keyRect(k);
        // Low on the right of the cap, clear of legends and dots.
        const QColor seen = image.pixelColor(r.right() - 4, r.bottom() - 8);
        const QColor face = faceColour(keyCap(k).face);
        EXPECT_LT(std::abs(seen.red() - face.red()) + std::abs(seen.green() - face.green()) +
                      std::abs(seen.blue() - face.blue()),
                  30)
            << "key " << k;
    }
}

} // namespace
} // namespace tpx
