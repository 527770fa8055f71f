// One judged key in the one-line level window must not hold the child up:
// from the key event to the repainted window, the accuracy written to the
// account file included, goal under 1 ms median (a frame at 60 Hz is 16.7 ms).
// And it must not grow with the child's group: the same key with 1 and with
// 1,000 accounts in the group, goal a ratio of the medians of at most 1.1.
#include "records/lektionsplan.h"
#include "course/onelinelevelwindow.h"
#include "platform/codepage1252.h"
#include "records/kinderkonto.h"
#include "records/sharedstate.h"
#include "forms/windowregistry.h"

#include "threadcpu.h"
#include "windowbenching.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <vector>

using namespace tpx;

namespace {

const QString Line = QStringLiteral("aaa df ad sa fa asdf fdsa dsa sd sss fa sd ddd sd ad sa");

// A data folder with lesson 1 and the account Lena of 3a, which asks for so
// many passes that the level never ends while the benchmark runs, among
// `accounts` accounts of the group.
bool makeDataFolder(const QString &root, int accounts = 1)
{
    if (!QDir().mkpath(root + QStringLiteral("Gruppen/3a")) ||
        !QDir().mkpath(root + QStringLiteral("Data/Tastatur")))
        return false;
    QFile lesson(root + QStringLiteral("Data/Tastatur/Lektion1.txt"));
    if (!lesson.open(QIODevice::WriteOnly))
        return false;
    lesson.write(cp1252::encode(QStringLiteral("1\r\nEinzeiler\r\nDie Grundreihe\r\nUnterstufe1\r\n"
                                               "Die linke Hand\r\n%1\r\nHinweis\r\n")
                                    .arg(Line)));
    lesson.close();
    // The other children's files only need to be there to be listed.
    for (int i = 1; i < accounts; ++i) {
        QFile other(root + QStringLiteral("Gruppen/3a/Kind%1._").arg(i, 4, 10, QLatin1Char('0')));
        if (!other.open(QIODevice::WriteOnly))
            return false;
    }
    const QString account = root + QStringLiteral("Gruppen/3a/Lena._");
    return Kinderkonto::anlegen(account).ok() &&
           Kinderkonto(account).schreibe(Kontosatz::KontoWdh, Satzwert::fromLong(2000000000)).ok();
}

// Argument: the accounts in the group. Each key is measured from the key
// event until Qt has repainted what the key changed.
void judgedKeyToRepaintedWindow(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString root = dir.path() + QLatin1Char('/');
    if (!makeDataFolder(root, int(state.range(0)))) {
        state.SkipWithError("no data folder");
        return;
    }
    lauf().Datenablage = root;
    lauf().AktuelleGruppe = QStringLiteral("3a/");
    lauf().AktuellesKonto = QStringLiteral("Lena._");
    WindowRegistry registry;
    registerOneLineLevelWindow(registry);
    auto *window = registry.window<OneLineLevelWindow>(OneLineLevelWindow::Name);
    window->show();
    QWidget *form = window->form();
    QApplication::processEvents();

    const QString keys = Line + QLatin1Char('\r');
    std::vector<double> micros;
    std::vector<double> cpuMicros;
    qsizetype next = 0;
    QElapsedTimer timer;
    for (auto _ : state) {
        timer.start();
        const double cpuStart = threadCpuMicros();
        bench::sendKey(form, keys.at(next));
        QApplication::processEvents();
        micros.push_back(double(timer.nsecsElapsed()) / 1000.0);
        cpuMicros.push_back(threadCpuMicros() - cpuStart);
        next = (next + 1) % keys.size();
    }
    std::sort(micros.begin(), micros.end());
    if (!micros.empty()) {
        state.counters["median_us"] = micros[micros.size() / 2];
        std::sort(cpuMicros.begin(), cpuMicros.end());
        state.counters["cpu_median_us"] = cpuMicros[cpuMicros.size() / 2];
        state.counters["cpu_p90_us"] = cpuMicros[cpuMicros.size() * 9 / 10];
        state.counters["p90_us"] = micros[micros.size() * 9 / 10];
    }
    // Every key was judged: the passes typed show that no key went astray.
    state.counters["passes"] = window->level()->passNumber() - 1;
    window->unload();
    QApplication::processEvents();
}
BENCHMARK(judgedKeyToRepaintedWindow)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(2000)
    ->Arg(1)
    ->Arg(1000);

} // namespace
