/*
 * Checks the keyboard widget as a whole: where it sits, what it paints for guidance and flashes,
 * and which parts it repaints. A ManualClock drives the flash timing, so a flash goes dark only
 * after the clock is advanced and refreshFlash is called. ShownKeyboard puts the widget in an
 * offscreen window and records each paint event's region in window coordinates. It also reads the
 * shown pixels back from the screen, so a run of partial repaints can be compared with one full
 * repaint.
 */
#include "keyboard/keyboardlayout.h"
#include "keyboard/keyboardwidget.h"

#include <QApplication>
#include <QImage>
#include <QPaintEvent>
#include <QPixmap>
#include <QScreen>
#include <gtest/gtest.h>
#include <functional>
#include <vector>

namespace tpx {
namespace {

TEST(KeyboardWidget, standsAtTheKeyboardAreaAndPaintsTheGuidance)
{
    ManualClock clock;
    KeyboardWidget widget(GuidanceForm::TextExercise, clock);
    EXPECT_EQ(widget.geometry(), kKeyboardArea);
    EXPECT_EQ(widget.focusPolicy(), Qt::NoFocus);

    widget.fingerLeuchten({QStringLiteral("f"), CellKind::Text}, false);
    const QImage image = widget.grab().toImage();
    // The grab holds only the widget, while keyRect gives window coordinates, so each point is
    // moved by the keyboard area's top left before it is read.
    ASSERT_EQ(image.size(), kKeyboardArea.size());
    // The ring round F is white; the same place round G is the dark case.
    const QPoint ring =
        QPoint(keyRect(33).center().x(), keyRect(33).top() - 1) - kKeyboardArea.topLeft();
    const QPoint noRing =
        QPoint(keyRect(34).center().x(), keyRect(34).top() - 1) - kKeyboardArea.topLeft();
    EXPECT_GT(image.pixelColor(ring).lightness(), 200);
    EXPECT_LT(image.pixelColor(noRing).lightness(), 120);
}

TEST(KeyboardWidget, flashShowsAndGoesDarkWhenTheClockMovesOn)
{
    ManualClock clock;
    KeyboardWidget widget(GuidanceForm::OneLine, clock);
    const FlashResult r = widget.tastenLeuchten(u'j');
    EXPECT_EQ(r.first, 36);
    EXPECT_TRUE(r.click);
    // Two pixels inside J's left edge is where the flash draws its border; the same pixel is read
    // while lit and again after the flash ends.
    const QPoint edge =
        QPoint(keyRect(36).left() + 2, keyRect(36).center().y()) - kKeyboardArea.topLeft();
    const QColor lit = widget.grab().toImage().pixelColor(edge);
    // 101 ms, not 100, because a flash still shows at exactly its start plus 100 ms; refreshFlash
    // makes the widget take the clock's new reading.
    clock.advance(101);
    widget.refreshFlash();
    EXPECT_FALSE(widget.flash().isLit(36));
    const QColor dark = widget.grab().toImage().pixelColor(edge);
    EXPECT_LT(lit.lightness(), dark.lightness()) << "the flash draws a dark border";
}


// A keyboard in an 800 x 600 window, shown offscreen, whose repaints are
// recorded; what the window shows is read back from its backing store.
class ShownKeyboard : public QObject {
  public:
    explicit ShownKeyboard(GuidanceForm form) : keyboard(form, clock, &window)
    {
        window.resize(800, 600);
        // The filter watches the keyboard widget's own paint events; eventFilter returns false, so
        // each paint still goes ahead.
        keyboard.installEventFilter(this);
        window.show();
        settle();
    }
    void settle()
    {
        // Called twice so that work posted while the first pass runs is also handled before the
        // window is read.
        QApplication::processEvents();
        QApplication::processEvents();
    }
    QImage shown() const
    {
        // Reads what reached the screen rather than rendering anew, so only pixels the widget
        // actually repainted can differ; the keyboard area is cut out and made RGB32 so two
        // readings compare pixel by pixel.
        return window.screen()
            ->grabWindow(window.winId())
            .toImage()
            .copy(kKeyboardArea)
            .convertToFormat(QImage::Format_RGB32);
    }
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Paint regions are widget-local; moving them by the area's top left makes them comparable
        // with kKeyboardArea and with the step rectangles.
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent *>(event)->region().translated(
                kKeyboardArea.topLeft());
        return false;
    }

    ManualClock clock;
    QWidget window;
    KeyboardWidget keyboard;
    QRegion painted; // window pixels
};

// Every step repaints only its parts, yet the keyboard then shows exactly
// what a repaint of the whole shows (which then is the start of the next step).
TEST(KeyboardWidget, repaintsOfTheChangedPartsAddUpToTheWholePicture)
{
    // Both forms are run because the one-line form takes the line's position and length, while
    // flowing text takes an error flag, set here on every fifth step.
    for (GuidanceForm form : {GuidanceForm::OneLine, GuidanceForm::FlowingText}) {
        ShownKeyboard k(form);
        const QString line = QStringLiteral("fjdk sla\u00f6 ghAB qay? 12 \u00e4\u00dc.");
        for (qsizetype i = 0; i < line.size(); ++i) {
            k.keyboard.tastenLeuchten(line[i]);
            const QChar next = i + 1 < line.size() ? line[i + 1] : QChar(u' ');
            if (form == GuidanceForm::OneLine)
                k.keyboard.fingerLeuchten(int(i) + 2, int(line.size()),
                                          {QString(next), CellKind::Text});
            else
                k.keyboard.fingerLeuchten({QString(next), CellKind::Text}, i % 5 == 4);
            // Every third step lets 150 ms pass, more than a flash lasts, so lit keys also go dark
            // along the way.
            if (i % 3 == 2) {
                k.clock.advance(150);
                k.keyboard.refreshFlash();
            }
            k.settle();
            // Cleared only after settling, so painted holds just the forced repaint, which runs at
            // once; that repaint must cover the whole area for the comparison to hold.
            k.painted = QRegion();
            const QImage stepwise = k.shown();
            k.keyboard.repaint();
            ASSERT_EQ(k.painted, QRegion(kKeyboardArea));
            EXPECT_TRUE(stepwise == k.shown()) << "form " << int(form) << ", step " << i;
        }
    }
}

TEST(KeyboardWidget, aStepRepaintsOnlyTheKeysFingersAndCharacterThatChanged)
{
    ShownKeyboard k(GuidanceForm::FlowingText);
    k.keyboard.fingerLeuchten({QStringLiteral("f"), CellKind::Text}, false);
    k.settle();

    struct Step {
        const char *name;
        std::function<void(ShownKeyboard &)> act;
        QRect within; // window pixels
    };
    const QRect j = keyRect(36);
    // Each step must repaint less than an eighth of the area and nothing outside its rectangle;
    // the repeated guidance has an empty rectangle, so it may repaint nothing at all.
    const std::vector<Step> steps{
        {"flash of J", [](ShownKeyboard &s) { (void)s.keyboard.tastenLeuchten(u'j'); }, j},
        {"flash goes dark",
         [](ShownKeyboard &s) {
             s.clock.advance(150);
             s.keyboard.refreshFlash();
         },
         j},
        {"guidance from F to G",
         [](ShownKeyboard &s) {
             s.keyboard.fingerLeuchten({QStringLiteral("g"), CellKind::Text}, false);
         },
         // both frames, and the character on the same finger of the left hand
         QRect(0, 0, 400, 600)},
        {"the same guidance again",
         [](ShownKeyboard &s) {
             s.keyboard.fingerLeuchten({QStringLiteral("g"), CellKind::Text}, false);
         },
         QRect()},
    };
    // QRegion's rectangles do not overlap, so their summed areas give the region's pixel count.
    const auto area = [](const QRegion &r) {
        int sum = 0;
        for (const QRect &rect : r)
            sum += rect.width() * rect.height();
        return sum;
    };
    for (const Step &step : steps) {
        k.painted = QRegion();
        step.act(k);
        k.settle();
        EXPECT_LT(area(k.painted), area(QRegion(kKeyboardArea)) / 8) << step.name;
        EXPECT_TRUE((k.painted - step.within).isEmpty())
            << step.name << ": painted " << k.painted.boundingRect().x() << ","
            << k.painted.boundingRect().y() << " " << k.painted.boundingRect().width() << "x"
            << k.painted.boundingRect().height();
    }
}

} // namespace
} // namespace tpx
