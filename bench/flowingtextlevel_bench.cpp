// One judged key in the flowing-text level window, from the key event to the
// repainted window, with a level text of 400 characters: the judging, the
// accuracy written to the account file, the cell colours, the guidance and
// the flash on the keyboard, and the repaint of what changed. Goal: under
// 1 ms median, so that typing never lags behind the child.
#include "course/flowingtextlevelwindow.h"
#include "keyboard/keyboardwidget.h"
#include "keyboard/textdisplaywidget.h"
#include "platform/codepage1252.h"
#include "records/kinderkonto.h"
#include "records/sharedstate.h"
#include "forms/windowregistry.h"

#include "threadcpu.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <vector>

namespace {

QString levelText(int length)
{
    static const QString words[] = {
        QStringLiteral("lass "),  QStringLiteral("fuhr "),  QStringLiteral("ruhig "),
        QStringLiteral("kluge "), QStringLiteral("eilig "), QStringLiteral("dass "),
        QStringLiteral("seife "), QStringLiteral("Jeder "),
    };
    QString text;
    for (int i = 0; text.size() < length; ++i)
        text += words[i % 8];
    text.truncate(length);
    if (text.endsWith(u' '))
        text.back() = u'x';
    return text;
}

bool prepareDataFolder(const QString &root, const QString &text)
{
    if (!QDir(root).mkpath(QStringLiteral("Data/Tastatur")) ||
        !QDir(root).mkpath(QStringLiteral("Gruppen/3a")))
        return false;
    QFile lesson(root + QStringLiteral("Data/Tastatur/Lektion5.txt"));
    if (!lesson.open(QIODevice::WriteOnly))
        return false;
    const QString content =
        QStringLiteral("1\r\nFließtext\r\nProbe\r\nUnterstufe1\r\nStufe 1\r\n") + text +
        QStringLiteral("\r\nSchau nicht hin!\r\n");
    if (lesson.write(tpx::cp1252::encode(content)) <= 0)
        return false;
    lesson.close();
    const QString konto = root + QStringLiteral("Gruppen/3a/Lena._");
    if (!tpx::Kinderkonto::anlegen(konto).ok())
        return false;
    // Lesson 5, level 1, many passes, no time option.
    return tpx::Kinderkonto(konto)
        .schreibe({{tpx::Kontosatz::KontoLektion, tpx::Satzwert::fromInteger(5)},
                   {tpx::Kontosatz::KontoStufe, tpx::Satzwert::fromInteger(1)},
                   {tpx::Kontosatz::KontoWdh, tpx::Satzwert::fromInteger(100)}})
        .ok();
}

void strike(QWidget *target, QChar c)
{
    const auto key = c == u'\b' ? Qt::Key_Backspace : static_cast<Qt::Key>(c.toUpper().unicode());
    const Qt::KeyboardModifiers mods = c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
    QKeyEvent press(QEvent::KeyPress, key, mods, QString(c));
    QKeyEvent release(QEvent::KeyRelease, key, mods, QString(c));
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
}

void judgedKeyWithFourHundredCharacters(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString text = levelText(400);
    if (!dir.isValid() || !prepareDataFolder(dir.path() + u'/', text)) {
        state.SkipWithError("no data folder");
        return;
    }
    tpx::lauf().Datenablage = dir.path() + u'/';
    tpx::lauf().AktuelleGruppe = QStringLiteral("3a/");
    tpx::lauf().AktuellesKonto = QStringLiteral("Lena._");

    tpx::WindowRegistry registry;
    tpx::registerFlowingTextLevelWindow(registry);
    auto *window = registry.window<tpx::FlowingTextLevelWindow>(tpx::FlowingTextLevelWindow::Name);
    window->show();
    QApplication::processEvents();
    QWidget *strip = window->picture1();
    if (!strip || window->picture1()->textLayout().characterCount() != 400) {
        state.SkipWithError("the window did not open its level");
        return;
    }

    // Argument 1 hides the on-screen keyboard, to tell its repaint apart
    // from the rest of the window's work.
    if (state.range(0) == 1) {
        window->keyboard()->hide();
        state.SetLabel("keyboard hidden");
    }

    std::vector<double> micros;
    std::vector<double> cpuMicros;
    std::vector<double> keyMicros;
    QElapsedTimer timer;
    for (auto _ : state) {
        const int position = window->level()->position();
        if (position > 395) {
            // Back to the start of the text, outside the measurement.
            state.PauseTiming();
            for (int i = position; i > 1; --i)
                strike(strip, u'\b');
            QApplication::processEvents();
            state.ResumeTiming();
        }
        const QChar next = text.at(window->level()->position() - 1);
        timer.start();
        const double cpuStart = threadCpuMicros();
        strike(strip, next);
        keyMicros.push_back(double(timer.nsecsElapsed()) / 1000.0);
        // The repaint of the changed cells, the keyboard and the labels.
        QApplication::processEvents();
        micros.push_back(double(timer.nsecsElapsed()) / 1000.0);
        cpuMicros.push_back(threadCpuMicros() - cpuStart);
    }
    auto median = [](std::vector<double> &v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    state.counters["median_us"] = median(micros);
    state.counters["cpu_median_us"] = median(cpuMicros);
    state.counters["cpu_p90_us"] = cpuMicros.empty() ? 0.0 : cpuMicros[cpuMicros.size() * 9 / 10];
    state.counters["p90_us"] = micros.empty() ? 0.0 : micros[micros.size() * 9 / 10];
    // The key event alone: judging, account file, and what the window marks for repainting.
    state.counters["key_median_us"] = median(keyMicros);
    // Where the time goes: a whole repaint of the on-screen keyboard (the
    // flash and the guidance each ask for one) and of the whole strip.
    auto repaintMedian = [&](QWidget *w) {
        std::vector<double> v;
        for (int i = 0; i < 200; ++i) {
            timer.start();
            w->repaint();
            v.push_back(double(timer.nsecsElapsed()) / 1000.0);
        }
        return median(v);
    };
    if (state.range(0) == 0) {
        state.counters["keyboard_repaint_us"] = repaintMedian(window->keyboard());
        state.counters["strip_repaint_us"] = repaintMedian(strip);
    }
    window->unload();
    QApplication::processEvents();
}
BENCHMARK(judgedKeyWithFourHundredCharacters)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(2000)
    ->Arg(0)
    ->Arg(1);

} // namespace
