// Start-up wiring only: the application and its sounds; runTippomatix and the
// start window do the rest.
#include "app/program.h"
#include "forms/sounds.h"
#include "platform/klangspielen.h"

#include <QApplication>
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
                sounds_.preload({tpx::sounds::Knopf, tpx::sounds::Falsch, tpx::sounds::Ding});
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
    tpx::SoundModulePlayer sounds;
    SoundPreloadAfterTitlePage preload(sounds);
    app.installEventFilter(&preload);
    return tpx::runTippomatix(sounds);
}
