// Start-up wiring only: the application, the sounds, the windows by their
// names; the start window does the rest.
#include "course/coursewindows.h"
#include "platform/klangspielen.h"
#include "shell/artwork.h"
#include "shell/fonts.h"
#include "shell/formwindow.h"
#include "shell/shellwindows.h"
#include "shell/windowregistry.h"

#include <QApplication>
#include <QIcon>
#include <QTimer>

namespace {

// Loads the sound module with the key sounds once the title page has been
// painted: out of the start-up, yet before the first key. A click that comes
// earlier loads it by itself.
class SoundPreloadAfterTitlePage final : public QObject {
  public:
    explicit SoundPreloadAfterTitlePage(tpx::SoundModulePlayer &sounds) : sounds_(sounds) {}

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            watched->objectName() == QLatin1String("Lern1")) {
            qApp->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                sounds_.preload({QStringLiteral("knopf.wav"), QStringLiteral("falsch.wav"),
                                 QStringLiteral("typewriterding.wav")});
            });
        }
        return false;
    }

  private:
    tpx::SoundModulePlayer &sounds_;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tippomatix"));
    tpx::installFontSubstitutions();

    tpx::SoundModulePlayer sounds;
    tpx::setSoundPlayer(&sounds);
    SoundPreloadAfterTitlePage preload(sounds);
    app.installEventFilter(&preload);

    // The registry holds every window of the run; it goes before the application.
    tpx::WindowRegistry registry;
    QIcon icon(tpx::art::symbolGross);
    icon.addFile(tpx::art::symbol, QSize(32, 32));
    QApplication::setWindowIcon(icon);
    tpx::registerShellWindows(registry);
    tpx::registerCourseWindows(registry);

    registry.window(QStringLiteral("frmStart"))->show();
    const int code = QApplication::exec();
    tpx::setSoundPlayer(nullptr);
    return code;
}
