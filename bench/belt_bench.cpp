// The conveyor belt must keep pace with the screen: one frame of the game
// loop (the ticks due and the repainted window) and one judged key, each
// goal under 1 ms median; and a 10-second run at the 15 ms screen rate with
// the belt at full speed must drop no frame (every frame done within 15 ms,
// so every due tick is painted).
#include "forms/windowregistry.h"
#include "games/beltwidget.h"
#include "games/conveyorbeltwindow.h"
#include "games/gameswindows.h"
#include "platform/clock.h"
#include "platform/random.h"

#include "frametiming.h"
#include "gamebenching.h"

#include <QImage>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <memory>
#include <vector>

using namespace tpx;

namespace {

using namespace tpx::bench;

using Phase = ConveyorBelt::Phase;

// A data folder with one lesson and the account Lena of 3a, and the belt
// window open on it with a clock moved by hand.
class BeltRun {
  public:
    BeltRun()
    {
        ok_ = folder_.ok();
        registerGamesWindows(registry_, clock_, random_);
        window_ = registry_.window<ConveyorBeltWindow>(QStringLiteral("Fließband"));
        window_->show();
        paint();
        window_->cmdNeuesSpiel()->click();
    }
    ~BeltRun() { window_->unload(); }

    bool ok() const { return ok_ && window_->game().phase() == Phase::Running; }
    const ConveyorBelt &belt() const { return window_->game(); }

    // One frame of the screen timer, painted.
    void frame()
    {
        clock_.advance(GameWindow::kScreenTickMs);
        window_->bildTakt();
        // What the screen timer marks for repainting: the belt; its labels
        // change only with a key.
        window_->form()->render(&canvas_, BeltWidget::kArea.topLeft(), QRegion(BeltWidget::kArea));
    }
    // The letter due, typed on the keyboard, and the window repainted.
    void typeDue()
    {
        const ConveyorBelt &b = belt();
        QTest::keyClicks(window_->form(), QString(b.stones()[std::size_t(b.currentStone() - 1)].letter));
        paint();
    }
    // Types groups until the belt runs at `groups` finished groups.
    void finishGroups(int groups)
    {
        while (belt().groupsFinished() < groups && belt().phase() == Phase::Running) {
            typeDue();
            while (belt().phase() == Phase::SlideOut)
                frame();
        }
    }
    // A new group at the right end before the old one reaches the left.
    void keepGoing()
    {
        if (belt().stones()[0].left < 150)
            finishGroups(belt().groupsFinished() + 1);
    }

  private:
    // The whole window painted, as the screen would show it: an offscreen
    // window that is not exposed would skip a repaint(), so the benchmark
    // paints into a picture of its own.
    void paint() { window_->form()->render(&canvas_); }

    QImage canvas_{800, 600, QImage::Format_ARGB32_Premultiplied};
    GameDataFolder folder_;
    bool ok_ = false;
    ManualClock clock_;
    SeededRandom random_{17};
    WindowRegistry registry_;
    ConveyorBeltWindow *window_ = nullptr;
};

// Runs `step` once per iteration on a running belt, timed, with `between`
// untimed before each; the median, p90 and longest step as counters.
template <class Between, class Step>
void sampleSteps(benchmark::State &state, BeltRun &run, Between between, Step step)
{
    if (!run.ok()) {
        state.SkipWithError("no belt");
        return;
    }
    Samples samples;
    for (auto _ : state) {
        between();
        state.SetIterationTime(timed(samples, step) / 1e3);
    }
    report(state, samples);
}

// One frame at full speed: a belt tick is due in every frame.
void frameOfTheGameLoop(benchmark::State &state)
{
    BeltRun run;
    run.finishGroups(20);
    sampleSteps(state, run, [&] { run.keepGoing(); }, [&] { run.frame(); });
}
BENCHMARK(frameOfTheGameLoop)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(3000);

// One right letter: judged, clicked, the stone typed and the window repainted.
void judgedKey(benchmark::State &state)
{
    BeltRun run;
    const auto runBack = [&] {
        while (run.belt().phase() == Phase::SlideOut)
            run.frame();
    };
    sampleSteps(state, run, runBack, [&] { run.typeDue(); });
    state.counters["groups"] = run.belt().groupsFinished();
}
BENCHMARK(judgedKey)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(2000);

// Ten seconds of the screen timer at full speed, a group typed whenever the
// belt comes near its end: a frame that takes longer than the screen timer's
// interval would hold the next one back, and its tick would come late.
void tenSecondsAtFullSpeed(benchmark::State &state)
{
    constexpr int frames = 10000 / GameWindow::kScreenTickMs;
    for (auto _ : state) {
        BeltRun run;
        if (!run.ok()) {
            state.SkipWithError("no belt");
            return;
        }
        run.finishGroups(20);
        Samples samples;
        int dropped = 0;
        int droppedCpu = 0;
        double total = 0;
        for (int i = 0; i < frames; ++i) {
            run.keepGoing();
            const double ms = timed(samples, [&] { run.frame(); });
            dropped += ms > GameWindow::kScreenTickMs ? 1 : 0;
            droppedCpu += samples.cpu.back() > GameWindow::kScreenTickMs ? 1 : 0;
            total += ms;
        }
        state.SetIterationTime(total / 1e3);
        report(state, samples);
        state.counters["frames"] = frames;
        state.counters["dropped"] = dropped;
        state.counters["dropped_cpu"] = droppedCpu;
        state.counters["still_running"] = run.belt().phase() != Phase::Waiting;
    }
}
BENCHMARK(tenSecondsAtFullSpeed)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
