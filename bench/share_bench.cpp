// On a classroom share every file-system call waits for the server. With a
// delay injected into each call of the file layer (1 ms and 5 ms, about a
// share's round trip), the two moments a child waits for in the course:
// the end of a pass (goal with 5 ms: under 50 ms) and the opening of a level
// window (goal with 5 ms: under 300 ms). Each reports its file-system calls.
#include "course/onelinelevelwindow.h"
#include "forms/windowregistry.h"
#include "records/datafolderbuilder.h"
#include "records/kinderkonto.h"
#include "records/kursstand.h"
#include "records/safefiles.h"
#include "records/sharedstate.h"

#include "windowbenching.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>

using namespace tpx;

namespace {

// A whole data folder as the tool builds it: the 30 lessons and their
// pictures (60 entries in Data/Tastatur), the group "Klasse 1" with Anna,
// who is asked for so many passes that her level never ends.
bool makeDataFolder(const QString &root)
{
    QTemporaryDir pictures;
    for (int n = 1; n <= KursLektionen; ++n) {
        QImage picture(320, 200, QImage::Format_RGB32);
        picture.fill(QColor(n * 8, 90, 160));
        if (!picture.save(pictures.filePath(QStringLiteral("Lektion%1.bmp").arg(n))))
            return false;
    }
    DataFolderBuilder builder;
    builder.setPicturesDir(pictures.path());
    builder.setExample(true);
    if (!builder.build(root).ok())
        return false;
    return Kinderkonto(root + QStringLiteral("Gruppen/Klasse 1/Anna._"))
        .schreibe(Kontosatz::KontoWdh, Satzwert::fromLong(2000000000))
        .ok();
}

// The run as the course home leaves it when it opens Anna's level window:
// the data folder chosen, the account found, where she stands read.
struct Run {
    QTemporaryDir dir;
    QString root = dir.path() + QLatin1Char('/');
    WindowRegistry registry;

    bool prepare()
    {
        if (!makeDataFolder(root))
            return false;
        lauf().Datenablage = root;
        lauf().AktuelleGruppe = QStringLiteral("Klasse 1/");
        lauf().AktuellesKonto = QStringLiteral("Anna._");
        registerOneLineLevelWindow(registry);
        return kursstandImLauf().spielbar();
    }
    OneLineLevelWindow *window()
    {
        return registry.window<OneLineLevelWindow>(OneLineLevelWindow::Name);
    }
};

// Ends the step: calls and time of the delayed part.
void report(benchmark::State &state, std::vector<double> samples, int calls, int steps)
{
    bench::reportMedianP90(state, std::move(samples));
    state.counters["fs_calls"] = steps > 0 ? double(calls) / steps : 0;
}

// Argument: the delay per file-system call in microseconds. The pass's line
// is typed without delay; the Return that ends the pass is measured up to
// the repainted window, with the set-up of the next pass.
void passEnd(benchmark::State &state)
{
    Run run;
    if (!run.prepare()) {
        state.SkipWithError("no data folder");
        return;
    }
    OneLineLevelWindow *window = run.window();
    window->show();
    bench::settle();
    QWidget *form = window->form();
    std::vector<double> samples;
    int calls = 0;
    int steps = 0;
    for (auto _ : state) {
        const QString line = window->level()->setup().levelText;
        for (const QChar c : line)
            bench::sendKey(form, c);
        QApplication::processEvents();
        injectFileDelay(std::chrono::microseconds(state.range(0)));
        const int before = fileSystemCalls();
        const auto start = std::chrono::steady_clock::now();
        bench::sendKey(form, u'\r');
        QApplication::processEvents();
        bench::stepTaken(state, samples, start);
        calls += fileSystemCalls() - before;
        ++steps;
        injectFileDelay(std::chrono::microseconds(0));
    }
    report(state, samples, calls, steps);
    state.counters["passes"] = window->level()->passNumber() - 1;
    window->unload();
    bench::settle();
}
BENCHMARK(passEnd)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20)->Arg(1000)->Arg(5000);

// Argument as above. From show() to the painted window, after the course
// home's reading of the account; the window is unloaded between openings.
void levelWindowOpening(benchmark::State &state)
{
    Run run;
    if (!run.prepare()) {
        state.SkipWithError("no data folder");
        return;
    }
    OneLineLevelWindow *window = run.window();
    std::vector<double> samples;
    int calls = 0;
    int steps = 0;
    for (auto _ : state) {
        injectFileDelay(std::chrono::microseconds(state.range(0)));
        const int before = fileSystemCalls();
        const auto start = std::chrono::steady_clock::now();
        window->show();
        QApplication::processEvents();
        bench::stepTaken(state, samples, start);
        calls += fileSystemCalls() - before;
        ++steps;
        injectFileDelay(std::chrono::microseconds(0));
        if (!window->level() || !window->level()->isOpen()) {
            state.SkipWithError("the level did not open");
            break;
        }
        window->unload();
        bench::settle();
    }
    report(state, samples, calls, steps);
}
BENCHMARK(levelWindowOpening)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->Arg(1000)
    ->Arg(5000);

} // namespace
