// Benchmarks of the on-screen keyboard: one guidance step of the model, and a
// key flash with its guidance update through to the repainted widget.
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTIPPOMATIX_BENCHMARKS=ON
//   cmake --build build-bench && build-bench/bin/keyboard_bench
#include "keyboard/keyboardmodel.h"
#include "keyboard/keyboardwidget.h"
#include "platform/clock.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

const QString kLine = QStringLiteral("asdf jklö fjfj dkdk slsl aöaö ghgh tztz rurur eiei wowo");

void BM_FingerLeuchtenNextCell(benchmark::State &state)
{
    tpx::KeyboardModel model(tpx::GuidanceForm::FlowingText);
    qsizetype i = 0;
    for (auto _ : state) {
        model.fingerLeuchten({QString(kLine[i]), tpx::CellKind::Text}, false);
        benchmark::DoNotOptimize(model.fingertip().place);
        i = (i + 1) % kLine.size();
    }
}
BENCHMARK(BM_FingerLeuchtenNextCell);

// A typed character: its key flashes, the guidance moves on, the keyboard is
// repainted at once.
void BM_KeyFlashAndGuidanceRepaint(benchmark::State &state)
{
    tpx::ManualClock clock;
    QWidget window;
    window.resize(800, 600);
    tpx::KeyboardWidget keyboard(tpx::GuidanceForm::OneLine, clock, &window);
    window.show();
    QApplication::processEvents();
    qsizetype i = 0;
    for (auto _ : state) {
        const QChar typed = kLine[i];
        i = (i + 1) % kLine.size();
        keyboard.tastenLeuchten(typed);
        keyboard.fingerLeuchten(int(i) + 1, int(kLine.size()),
                                {QString(kLine[i]), tpx::CellKind::Text});
        keyboard.repaint();
        clock.advance(150);
    }
}
BENCHMARK(BM_KeyFlashAndGuidanceRepaint)->MinTime(2.0);

} // namespace
