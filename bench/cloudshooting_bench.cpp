// The cloud game must keep pace with the screen: one frame of the game loop
// (the 50 ms tick with the time display and the drift, and the repainted
// window) and one judged key (a move, or the start of a shot with its beam),
// each goal under 1 ms median; and a whole 60-second game at the screen
// timer's rate, shooting all along, must drop no frame (every frame done
// within the screen timer's interval, so every tick is painted on time).
#include "forms/windowregistry.h"
#include "frametiming.h"
#include "gamebenching.h"
#include "games/cloudshootingwindow.h"
#include "games/cloudskywidget.h"
#include "games/gameswindows.h"
#include "platform/clock.h"
#include "platform/random.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <memory>

using namespace tpx;

namespace {

using Phase = CloudShooting::Phase;
using bench::report;
using bench::Samples;
using bench::timed;

// A data folder with one lesson and the account Lena of 3a, and the cloud
// window open on it with a clock moved by hand, the game started.
class CloudRun {
  public:
    CloudRun()
    {
        registerGamesWindows(registry_, clock_, random_);
        window_ = registry_.window<CloudShootingWindow>(QStringLiteral("Tastatur3"));
        window_->show();
        // The window is exposed by an event of the platform; until then a
        // repaint paints nothing, and nothing would be measured.
        QCoreApplication::processEvents();
        window_->himmel()->installEventFilter(&paints_);
        window_->form()->repaint();
        window_->cmdNeuesSpiel()->click();
    }
    ~CloudRun() { window_->unload(); }

    // How often the sky was painted: the frames measured paint for real.
    int skyPaints() const { return paints_.count; }
    bool ok() const { return folder_.ok() && game().phase() == Phase::Running; }
    const CloudShooting &game() const { return window_->game(); }

    // `ms` of the clock, one call of the screen timer, the window painted.
    void frame(qint64 ms)
    {
        clock_.advance(ms);
        window_->bildTakt();
        paint();
    }
    // Until a shot's beam and rising value are over, at the screen rate.
    void finishPause()
    {
        while (game().phase() == Phase::Beam || game().phase() == Phase::Rising)
            frame(GameWindow::kScreenTickMs);
    }
    // A new game once the last one is over, so that every sample is a
    // running game's; the blink of a high score runs out first.
    void keepRunning()
    {
        while (game().phase() == Phase::Blink)
            frame(GameWindow::kScreenTickMs);
        if (game().phase() == Phase::Waiting)
            window_->cmdNeuesSpiel()->click();
    }
    // A key pressed on the keyboard, the window repainted; then released.
    void press(QChar c)
    {
        send(QEvent::KeyPress, c);
        paint();
    }
    void release(QChar c) { send(QEvent::KeyRelease, c); }
    // Back and forth between the trees, every third key a shot.
    QChar nextKey(int i) const
    {
        if (i % 3 == 2)
            return QLatin1Char(' ');
        return (i / 3) % 2 == 0 ? QChar(game().rightLetter().at(0))
                                : QChar(game().leftLetter().at(0));
    }

  private:
    // The window's pending updates painted into its backing store, as the
    // event loop paints them after a handler.
    static void paint() { QCoreApplication::sendPostedEvents(); }
    void send(QEvent::Type type, QChar c)
    {
        const int key = c == u' ' ? int(Qt::Key_Space) : int(c.toUpper().unicode());
        QKeyEvent event(type, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(window_->form(), &event);
    }

    struct PaintCounter : QObject {
        int count = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            count += event->type() == QEvent::Paint ? 1 : 0;
            return false;
        }
    };

    bench::GameDataFolder folder_;
    ManualClock clock_;
    SeededRandom random_{17};
    PaintCounter paints_;
    WindowRegistry registry_;
    CloudShootingWindow *window_ = nullptr;
};

// One tick of the game's 50 ms timer and the repainted window.
void frameOfTheGameLoop(benchmark::State &state)
{
    CloudRun run;
    if (!run.ok()) {
        state.SkipWithError("no game");
        return;
    }
    Samples samples;
    for (auto _ : state) {
        run.keepRunning();
        const double ms = timed(samples, [&] { run.frame(CloudShooting::kTickMs); });
        state.SetIterationTime(ms / 1e3);
    }
    report(state, samples);
}
BENCHMARK(frameOfTheGameLoop)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(3000);

// One judged key: a move between the trees or the start of a shot, from the
// key event to the repainted window.
void judgedKey(benchmark::State &state)
{
    CloudRun run;
    if (!run.ok()) {
        state.SkipWithError("no game");
        return;
    }
    Samples samples;
    int i = 0;
    for (auto _ : state) {
        run.keepRunning();
        const QChar key = run.nextKey(i++);
        const double ms = timed(samples, [&] { run.press(key); });
        state.SetIterationTime(ms / 1e3);
        run.release(key);
        run.finishPause();
    }
    report(state, samples);
}
BENCHMARK(judgedKey)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(2000);

// A whole game at the screen timer's rate, a key every tenth frame: a frame
// that takes longer than the screen timer's interval would hold the next one
// back, and a tick, a step of the beam or of the rising value would come late.
void wholeGameAtTheScreenRate(benchmark::State &state)
{
    for (auto _ : state) {
        CloudRun run;
        if (!run.ok()) {
            state.SkipWithError("no game");
            return;
        }
        Samples samples;
        int dropped = 0;
        int droppedByWork = 0;
        int frames = 0;
        double total = 0;
        for (int i = 0; run.game().phase() != Phase::Waiting; ++i) {
            const double ms = timed(samples, [&] {
                if (i % 10 == 0 && run.game().phase() == Phase::Running) {
                    const QChar key = run.nextKey(i / 10);
                    run.press(key);
                    run.release(key);
                }
                run.frame(GameWindow::kScreenTickMs);
            });
            dropped += ms > GameWindow::kScreenTickMs ? 1 : 0;
            // A frame late on the clock but not in its own work was held up
            // by another program on the machine.
            droppedByWork += samples.cpu.back() > GameWindow::kScreenTickMs ? 1 : 0;
            total += ms;
            ++frames;
        }
        state.SetIterationTime(total / 1e3);
        report(state, samples);
        state.counters["frames"] = frames;
        state.counters["dropped"] = dropped;
        state.counters["dropped_by_work"] = droppedByWork;
        state.counters["sky_paints"] = run.skyPaints();
        state.counters["score"] = run.game().core().highScore().number().value_or(0);
    }
}
BENCHMARK(wholeGameAtTheScreenRate)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
