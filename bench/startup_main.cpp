// Start-up to the painted title page, as a whole process: the same wiring as
// the program's own main(), ending once the title page has been painted for
// the first time. scripts/bench-startup.sh runs it beside bare_qt_program.
#include "app/program.h"
#include "platform/klangspielen.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

namespace {

// Ends the run after the first paint of the title page. The quit is queued so
// that the painted page still reaches the screen.
class TitlePagePaintWatcher final : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!painted_ && event->type() == QEvent::Paint &&
            watched->objectName() == QLatin1String("Lern1") && watched->isWidgetType() &&
            static_cast<QWidget *>(watched)->isWindow()) {
            painted_ = true;
            // exit(), not quit(): a GUI application's quit() first asks every
            // window to close, and the title page and the cover turn a close
            // down, as they do the window manager's.
            QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        }
        return false;
    }

  private:
    bool painted_ = false;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);

    TitlePagePaintWatcher watcher;
    app.installEventFilter(&watcher);
    // A start-up that stops at a message (no data folder, a second copy)
    // never reaches the title page: fail instead of waiting for a click.
    QTimer::singleShot(30000, &app, [] {
        std::fputs("tippomatix_startup: the title page was not painted within 30 s\n", stderr);
        std::_Exit(3);
    });

    // The program loads its sound module only after the title page has been
    // painted, where this run ends.
    tpx::SoundModulePlayer sounds;
    return tpx::runTippomatix(sounds);
}
