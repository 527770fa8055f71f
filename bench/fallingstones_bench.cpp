// The falling-stones game must keep pace with the screen: one frame of the
// game loop (the tick due and the repainted window) and one judged key, each
// goal under 1 ms median; and a 10-second run at the fastest fall interval
// (10 ms in the model, ticking at the 15 ms screen rate) must drop no frame.
#include "frametiming.h"
#include "gamebenching.h"

#include "forms/windowregistry.h"
#include "games/fallingstoneswidget.h"
#include "games/fallingstoneswindow.h"
#include "games/gameswindows.h"
#include "platform/clock.h"
#include "platform/random.h"

#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

using namespace tpx;

namespace {

using Phase = FallingStonesGame::Phase;
using bench::report;
using bench::Samples;
using bench::timed;

// Every piece a square, the left letter "f", the right letter "j": the
// run places five squares side by side, which clear two rows, for ever.
class Squares final : public Random {
  public:
    int below(int bound) override { return int(unit() * bound); }
    double unit() override { return kUnits[next_++ % kUnits.size()]; }

  private:
    static constexpr std::array<double, 3> kUnits{0.0, 0.0, 0.5};
    std::size_t next_ = 0;
};

// A data folder with one lesson and the account Lena of 3a, and the game
// window open on it with a clock moved by hand.
class StonesRun {
  public:
    StonesRun()
    {
        ok_ = folder_.ok();
        registerGamesWindows(registry_, clock_, random_);
        window_ = registry_.window<FallingStonesWindow>(QStringLiteral("Tetris"));
        window_->show();
        // Painting counts only on a window the platform has exposed.
        ok_ = ok_ && QTest::qWaitForWindowExposed(window_->form());
        window_->form()->repaint();
        window_->cmdNeuesSpiel()->click();
        clock_.advance(1000);
        window_->bildTakt();
    }
    ~StonesRun() { window_->unload(); }

    bool ok() const { return ok_ && game().phase() == Phase::Running; }
    const FallingStonesGame &game() const { return window_->game(); }

    // One frame of the screen timer and the whole shaft repainted (the
    // program itself repaints only the cells that changed).
    void frame()
    {
        clock_.advance(GameWindow::kScreenTickMs);
        window_->bildTakt();
        window_->shaft()->repaint();
    }
    // One key typed and released, and the whole shaft repainted.
    void type(QChar key)
    {
        QTest::keyClick(window_->form(), key.toLatin1());
        window_->shaft()->repaint();
    }
    // The square that came in goes to its place in the row of five and drops.
    void place()
    {
        constexpr std::array<int, 5> moves{-4, -2, 0, 2, 4};
        const int dx = moves[std::size_t(placed_++) % moves.size()];
        for (int m = 0; m < std::abs(dx); ++m)
            type(dx < 0 ? u'f' : u'j');
        QTest::keyClick(window_->form(), Qt::Key_Return);
    }
    // Each square falls three rows before it goes to its place.
    void placeAfterAFall()
    {
        if (game().board().figurY() == 22 && game().board().figurtyp() > 0)
            place();
    }
    // Frames until a new piece has come in; the piece before it placed at once.
    void untilNextPiece()
    {
        place();
        const int before = landings_;
        while (landings_ == before && ok()) {
            frame();
            if (game().board().figurY() == 25 && game().board().figurtyp() > 0)
                ++landings_;
        }
    }
    // Lets the pieces come until the fall interval is down to `ms`.
    void speedUpTo(int ms)
    {
        while (game().board().fallzeit() > ms && ok())
            untilNextPiece();
    }

  private:
    bench::GameDataFolder folder_{QStringLiteral("Zeigefinger"), QStringLiteral("fj")};
    bool ok_ = false;
    ManualClock clock_;
    Squares random_;
    WindowRegistry registry_;
    FallingStonesWindow *window_ = nullptr;
    int placed_ = 0;
    int landings_ = 0;
};

// One frame at the fastest interval: a tick in every frame, a landing with
// two cleared rows every fifth piece.
void frameOfTheGameLoop(benchmark::State &state)
{
    StonesRun run;
    run.speedUpTo(10);
    if (!run.ok()) {
        state.SkipWithError("no game");
        return;
    }
    Samples samples;
    for (auto _ : state) {
        run.placeAfterAFall();
        const double ms = timed(samples, [&] { run.frame(); });
        state.SetIterationTime(ms / 1e3);
    }
    report(state, samples);
    state.counters["rows_cleared"] = run.game().board().rowsCleared();
}
BENCHMARK(frameOfTheGameLoop)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(3000);

// One letter key: judged, the piece moved a column, the window repainted.
void judgedKey(benchmark::State &state)
{
    StonesRun run;
    if (!run.ok()) {
        state.SkipWithError("no game");
        return;
    }
    Samples samples;
    bool left = true;
    for (auto _ : state) {
        const double ms = timed(samples, [&] { run.type(left ? u'f' : u'j'); });
        left = !left;
        state.SetIterationTime(ms / 1e3);
    }
    report(state, samples);
}
BENCHMARK(judgedKey)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(2000);

// Ten seconds of the screen timer at the fastest fall interval: a frame that
// takes longer than the screen timer's interval would hold the next one back,
// and its tick would come late.
void tenSecondsAtTheFastestInterval(benchmark::State &state)
{
    constexpr int frames = 10000 / GameWindow::kScreenTickMs;
    for (auto _ : state) {
        StonesRun run;
        run.speedUpTo(10);
        if (!run.ok()) {
            state.SkipWithError("no game");
            return;
        }
        Samples samples;
        int dropped = 0;
        int ticks = 0;
        double total = 0;
        for (int i = 0; i < frames; ++i) {
            run.placeAfterAFall();
            const int y = run.game().board().figurY();
            const double ms = timed(samples, [&] { run.frame(); });
            ticks += run.game().board().figurY() != y ? 1 : 0;
            dropped += ms > GameWindow::kScreenTickMs ? 1 : 0;
            total += ms;
            }
        state.SetIterationTime(total / 1e3);
        report(state, samples);
        state.counters["frames"] = frames;
        state.counters["frames_with_a_tick"] = ticks;
        state.counters["dropped"] = dropped;
        state.counters["still_running"] = run.ok();
    }
}
BENCHMARK(tenSecondsAtTheFastestInterval)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
