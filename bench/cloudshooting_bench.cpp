// The cloud game must keep pace with the screen: one frame of the game loop
// (the 50 ms tick with the time display and the drift, and the repainted
// window) and one judged key (a move, or the start of a shot with its beam),
// each goal under 1 ms median; and a whole 60-second game at the screen
// timer's rate, shooting all along, must drop no frame (every frame done
// within the screen timer's interval, so every tick is painted on time).
#include "forms/windowregistry.h"
#include "games/cloudshootingwindow.h"
#include "games/gameswindows.h"
#include "platform/clock.h"
#include "platform/codepage1252.h"
#include "platform/random.h"
#include "records/kinderkonto.h"
#include "records/sharedstate.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <vector>

using namespace tpx;

namespace {

using Phase = CloudShooting::Phase;
using Clocked = std::chrono::steady_clock;

// A data folder with one lesson and the account Lena of 3a, and the cloud
// window open on it with a clock moved by hand, the game started.
class CloudRun {
  public:
    CloudRun()
    {
        const QString root = dir_.path() + QLatin1Char('/');
        QDir().mkpath(root + QStringLiteral("Gruppen/3a"));
        QDir().mkpath(root + QStringLiteral("Data/Tastatur"));
        QFile lesson(root + QStringLiteral("Data/Tastatur/Lektion1.txt"));
        ok_ = lesson.open(QIODevice::WriteOnly) &&
              lesson.write(cp1252::encode(QStringLiteral("1\r\nEinzeiler\r\nGrundreihe\r\n"
                                                         "Unterstufe1\r\nLinks und rechts\r\n"
                                                         "asdf jkl\r\nHinweis\r\n"))) > 0;
        lesson.close();
        ok_ = ok_ && Kinderkonto::anlegen(root + QStringLiteral("Gruppen/3a/Lena._")).ok();
        lauf().Datenablage = root;
        lauf().AktuelleGruppe = QStringLiteral("3a/");
        lauf().AktuellesKonto = QStringLiteral("Lena._");
        registerGamesWindows(registry_, clock_, random_);
        window_ = registry_.window<CloudShootingWindow>(QStringLiteral("Tastatur3"));
        window_->show();
        window_->form()->repaint();
        window_->cmdNeuesSpiel()->click();
    }
    ~CloudRun() { window_->unload(); }

    bool ok() const { return ok_ && game().phase() == Phase::Running; }
    const CloudShooting &game() const { return window_->game(); }

    // `ms` of the clock, one call of the screen timer, the window painted.
    void frame(qint64 ms)
    {
        clock_.advance(ms);
        window_->bildTakt();
        window_->form()->repaint();
    }
    // Until a shot's beam and rising value are over, at the screen rate.
    void finishPause()
    {
        while (game().phase() == Phase::Beam || game().phase() == Phase::Rising)
            frame(GameWindow::kScreenTickMs);
    }
    // A key pressed on the keyboard, the window repainted; then released.
    void press(QChar c)
    {
        send(QEvent::KeyPress, c);
        window_->form()->repaint();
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
    void send(QEvent::Type type, QChar c)
    {
        const int key = c == u' ' ? int(Qt::Key_Space) : int(c.toUpper().unicode());
        QKeyEvent event(type, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(window_->form(), &event);
    }

    QTemporaryDir dir_;
    bool ok_ = false;
    ManualClock clock_;
    SeededRandom random_{17};
    WindowRegistry registry_;
    CloudShootingWindow *window_ = nullptr;
};

void report(benchmark::State &state, std::vector<double> &samples)
{
    std::sort(samples.begin(), samples.end());
    if (samples.empty())
        return;
    state.counters["median_ms"] = samples[samples.size() / 2];
    state.counters["p90_ms"] = samples[samples.size() * 9 / 10];
    state.counters["max_ms"] = samples.back();
}

template <class Step> double timed(Step step)
{
    const auto start = Clocked::now();
    step();
    return std::chrono::duration<double, std::milli>(Clocked::now() - start).count();
}

// One tick of the game's 50 ms timer and the repainted window. The game is
// started afresh before its end, so every frame is a running game's.
void frameOfTheGameLoop(benchmark::State &state)
{
    std::vector<double> samples;
    auto run = std::make_unique<CloudRun>();
    int ticks = 0;
    for (auto _ : state) {
        if (!run->ok() || ++ticks > 1000) {
            state.PauseTiming();
            run = std::make_unique<CloudRun>();
            ticks = 1;
            state.ResumeTiming();
            if (!run->ok()) {
                state.SkipWithError("no game");
                return;
            }
        }
        const double ms = timed([&] { run->frame(CloudShooting::kTickMs); });
        state.SetIterationTime(ms / 1e3);
        samples.push_back(ms);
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
    std::vector<double> samples;
    int i = 0;
    for (auto _ : state) {
        const QChar key = run.nextKey(i++);
        const double ms = timed([&] { run.press(key); });
        state.SetIterationTime(ms / 1e3);
        samples.push_back(ms);
        run.release(key);
        run.finishPause();
    }
    report(state, samples);
    state.counters["score"] = run.game().score().number().value_or(0);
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
        std::vector<double> samples;
        int dropped = 0;
        int frames = 0;
        double total = 0;
        for (int i = 0; run.game().phase() != Phase::Waiting; ++i) {
            const double ms = timed([&] {
                if (i % 10 == 0 && run.game().phase() == Phase::Running) {
                    const QChar key = run.nextKey(i / 10);
                    run.press(key);
                    run.release(key);
                }
                run.frame(GameWindow::kScreenTickMs);
            });
            dropped += ms > GameWindow::kScreenTickMs ? 1 : 0;
            total += ms;
            ++frames;
            samples.push_back(ms);
        }
        state.SetIterationTime(total / 1e3);
        report(state, samples);
        state.counters["frames"] = frames;
        state.counters["dropped"] = dropped;
        state.counters["score"] = run.game().core().highScore().number().value_or(0);
    }
}
BENCHMARK(wholeGameAtTheScreenRate)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
