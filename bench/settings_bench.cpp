// The teacher must not wait for the settings mode: from the granted teacher
// code on the title page to the painted frame with its group list, on a data
// folder of 1,000 groups; goal under 100 ms median.
#include "app/program.h"
#include "forms/fonts.h"
#include "forms/picturebuttonwidget.h"
#include "forms/windowregistry.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "platform/registry.h"
#include "records/gruppeneinstellungen.h"
#include "records/sharedstate.h"
#include "settings/settingsframewindow.h"
#include "settings/settingswindows.h"
#include "shell/titlepagewindow.h"

#include "windowbenching.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

using namespace tpx;

namespace {

// Group names are padded to four digits, so every index below 10,000 gives names of the same width
// that sort in numeric order.
constexpr int groupCount = 1000;

bool makeDataFolder(const QString &root)
{
    if (!QDir().mkpath(root + QStringLiteral("Gruppen")) ||
        !Gruppeneinstellungen::vorlageSchreiben(root + QStringLiteral("Gruppen/TPX.ein")).ok())
        return false;
    const DataFolder folder(root);
    for (int i = 0; i < groupCount; ++i) {
        // Example: i = 7 gives "Gruppe 0007".
        if (!gruppeAnlegen(folder, QStringLiteral("Gruppe %1").arg(i, 4, 10, QChar('0'))).ok())
            return false;
    }
    return true;
}

void grantedCodeToPaintedFrame(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString root = dir.path() + QStringLiteral("/daten/");
    const QString config = dir.filePath(QStringLiteral("Tippomatix.conf"));
    QFile settings(config);
    // The config holds the teacher code 9517 that each iteration types; a failed write returns -1.
    if (!makeDataFolder(root) || !settings.open(QIODevice::WriteOnly) ||
        settings.write("Pin=9517\n") < 0) {
        state.SkipWithError("no data folder");
        return;
    }
    settings.close();
    // Points the program at the config file before any window is registered; it is unset again
    // after the samples are reported.
    qputenv(kSettingsPathVariable, config.toLocal8Bit());
    installFontSubstitutions();
    // A fresh shared state with only the data folder set, so nothing left from another benchmark,
    // such as a chosen group or account, changes the path from the title page.
    lauf() = SharedState{};
    lauf().Datenablage = root;

    std::vector<double> samples;
    {
        // The braces end the registry's life, with its windows, before the median is reported.
        WindowRegistry registry;
        registerProgramWindows(registry, systemClock(), systemRandom());
        auto *page = registry.window<TitlePageWindow>(QStringLiteral("Lern1"));
        auto *frame = registry.window<SettingsFrameWindow>(einst::Rahmen);
        page->show();
        bench::settle();
        for (auto _ : state) {
            QTest::mouseClick(page->cmdLehrkraft(), Qt::LeftButton);
            auto *code = page->form()->findChild<QLineEdit *>(QStringLiteral("Text1"));
            QTest::keyClicks(code, QStringLiteral("9517"));
            // The clock starts only after the code is typed, so each sample runs from Return to
            // the frame's repaint.
            const auto start = std::chrono::steady_clock::now();
            QTest::keyClick(code, Qt::Key_Return);
            // A synchronous repaint puts the frame's drawing inside the sample.
            frame->form()->repaint();
            bench::stepTaken(state, samples, start);
            // Without the group list loaded, the sample would not have measured the settings mode,
            // so the run stops.
            if (!registry.loadedWindow(einst::Klassen)) {
                state.SkipWithError("the group list did not open");
                break;
            }
            frame->form()->close();
            bench::settle();
        }
    }
    bench::reportMedianP90(state, samples);
    qunsetenv(kSettingsPathVariable);
}
BENCHMARK(grantedCodeToPaintedFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);

} // namespace
