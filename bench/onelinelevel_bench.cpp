// One judged key in the one-line level window must not hold the child up:
// from the key event to the repainted window, the accuracy written to the
// account file included, goal under 1 ms median (a frame at 60 Hz is 16.7 ms).
#include "records/lektionsplan.h"
#include "course/onelinelevelwindow.h"
#include "platform/codepage1252.h"
#include "records/kinderkonto.h"
#include "records/sharedstate.h"
#include "forms/windowregistry.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

using namespace tpx;

namespace {

const QString Line = QStringLiteral("aaa df ad sa fa asdf fdsa dsa sd sss fa sd ddd sd ad sa");

// A data folder with lesson 1 and the account Lena of 3a, which asks for so
// many passes that the level never ends while the benchmark runs.
bool makeDataFolder(const QString &root)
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
    const QString account = root + QStringLiteral("Gruppen/3a/Lena._");
    return Kinderkonto::anlegen(account).ok() &&
           Kinderkonto(account).schreibe(Kontosatz::KontoWdh, Satzwert::fromLong(2000000000)).ok();
}

void sendKey(QWidget *form, QChar c)
{
    int key = c.toUpper().unicode();
    if (c == u'\r')
        key = Qt::Key_Return;
    else if (c == u' ')
        key = Qt::Key_Space;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
    QApplication::sendEvent(form, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
    QApplication::sendEvent(form, &release);
}

void judgedKeyToRepaintedWindow(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString root = dir.path() + QLatin1Char('/');
    if (!makeDataFolder(root)) {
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
    form->repaint();

    const QString keys = Line + QLatin1Char('\r');
    std::vector<double> samples;
    qsizetype next = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        sendKey(form, keys.at(next));
        form->repaint();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
        samples.push_back(took.count() * 1e3);
        next = (next + 1) % keys.size();
    }
    std::sort(samples.begin(), samples.end());
    if (!samples.empty()) {
        state.counters["median_ms"] = samples[samples.size() / 2];
        state.counters["p99_ms"] = samples[samples.size() * 99 / 100];
    }
    // Every key was judged: the passes typed show that no key went astray.
    state.counters["passes"] = window->level()->passNumber() - 1;
    window->unload();
}
BENCHMARK(judgedKeyToRepaintedWindow)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(2000);

} // namespace
