// Shows the on-screen keyboard in an 800 × 600 window, or, given a folder,
// saves pictures of typical guidance states there (offscreen works too):
//   tippomatix-keyboarddemo [OUTDIR]
#include "keyboard/keyboardlayout.h"
#include "keyboard/keyboardwidget.h"
#include "platform/clock.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QPixmap>

namespace {

// Grabs the window with its child widgets and saves the picture as dir/name, in the format its
// file suffix names.
void save(QWidget &window, const QString &dir, const QString &name)
{
    window.grab().save(QDir(dir).filePath(name));
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Declared before window, so it is destroyed only after window and the keyboard widget inside
    // it.
    tpx::ManualClock clock;
    QWidget window;
    window.setFixedSize(800, 600);
    window.setAutoFillBackground(true);
    QPalette pal = window.palette();
    pal.setColor(QPalette::Window, QColor(192, 192, 192));
    window.setPalette(pal);
    // Parented to window, so window deletes it and every grab of window includes it.
    auto *text = new tpx::KeyboardWidget(tpx::GuidanceForm::TextExercise, clock, &window);
    text->fingerLeuchten({QStringLiteral("f"), tpx::CellKind::Text}, false);

    // Without an output folder the window is shown and runs until it is closed.
    if (argc < 2) {
        window.show();
        return app.exec();
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(dir);
    save(window, dir, QStringLiteral("guidance-f.png"));
    text->fingerLeuchten({QStringLiteral("A"), tpx::CellKind::Text}, false);
    save(window, dir, QStringLiteral("guidance-A.png"));
    text->fingerLeuchten({QString(), tpx::CellKind::Mark}, false);
    save(window, dir, QStringLiteral("guidance-paragraph.png"));
    text->fingerLeuchten({QStringLiteral(" "), tpx::CellKind::Text}, false);
    text->keyUp();
    text->keyDown(16);
    text->tastenLeuchten(QChar(u'k'));
    save(window, dir, QStringLiteral("guidance-space-flash.png"));
    // The second argument is true only here, for the picture saved as guidance-backspace.png.
    text->fingerLeuchten({QStringLiteral("x"), tpx::CellKind::Text}, true);
    save(window, dir, QStringLiteral("guidance-backspace.png"));
    // Has no parent, so it is never shown; it is sized to the keyboard area before the grab and
    // deleted by hand.
    auto *resting = new tpx::KeyboardWidget(tpx::GuidanceForm::OneLine, clock);
    resting->resize(tpx::kKeyboardArea.size());
    resting->grab().save(QDir(dir).filePath(QStringLiteral("resting.png")));
    delete resting;
    return 0;
}
