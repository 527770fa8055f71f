// The teacher must not wait for the accounts of a large group: from the start
// page's button to the painted accounts window of a group of 1,000 accounts
// (goal under 100 ms median), and one step of a slider of the course panel,
// which stores seven records and reads the account and its lesson again.
#include "app/program.h"
#include "forms/fonts.h"
#include "forms/picturebuttonwidget.h"
#include "forms/windowregistry.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "records/datafolderbuilder.h"
#include "records/gruppeneinstellungen.h"
#include "records/kinderkonto.h"
#include "records/sharedstate.h"
#include "settings/childaccountswindow.h"
#include "settings/grouplistwindow.h"
#include "settings/settingsframewindow.h"
#include "settings/settingswindows.h"
#include "settings/startpagewindow.h"
#include "windowbenching.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

using namespace tpx;

namespace {

constexpr int accountCount = 1000;
const QString gruppe = QStringLiteral("Klasse 1");

// The results of mkpath and of saving the blank bitmaps are not checked. Building the folder,
// creating the group and creating any account must succeed, or the result is false.
bool makeDataFolder(const QTemporaryDir &dir, const QString &root)
{
    const QString pictures = dir.filePath(QStringLiteral("bilder"));
    QDir().mkpath(pictures);
    QImage blank(16, 16, QImage::Format_RGB32);
    blank.fill(Qt::white);
    for (int n = 1; n <= DataFolderBuilder::lessonCount; ++n)
        blank.save(QDir(pictures).filePath(QStringLiteral("Lektion%1.bmp").arg(n)), "BMP");
    DataFolderBuilder builder;
    builder.setPicturesDir(pictures);
    if (!builder.build(root).ok())
        return false;
    const DataFolder folder(root);
    if (!gruppeAnlegen(folder, gruppe).ok())
        return false;
    for (int i = 0; i < accountCount; ++i) {
        // The number is padded to four digits, giving names Kind 0000 to Kind 0999.
        const QString name = QStringLiteral("Kind %1").arg(i, 4, 10, QChar('0'));
        // Only the outcome Angelegt counts; any other outcome ends with false.
        if (Kinderkonto::anlegen(folder, gruppe, name).ausgang != Kontoanlage::Ausgang::Angelegt)
            return false;
    }
    return true;
}

// The settings frame on the start page of the big group.
struct Einstellungen {
    QTemporaryDir dir;
    // Initialized from dir, so dir must stay declared above root.
    QString root = dir.path() + QStringLiteral("/daten/");
    bool ok = false;
    WindowRegistry registry;
    SettingsFrameWindow *frame = nullptr;

    // ok turns false if the folder could not be built, or if clicking the first group's label did
    // not load the start page.
    Einstellungen()
    {
        installFontSubstitutions();
        ok = makeDataFolder(dir, root);
        // Resets the shared state so nothing set by an earlier benchmark in the same process
        // remains.
        lauf() = SharedState{};
        lauf().Datenablage = root;
        registerProgramWindows(registry, systemClock(), systemRandom());
        frame = registry.window<SettingsFrameWindow>(einst::Rahmen);
        frame->show();
        bench::settle();
        auto *list = registry.window<GroupListWindow>(einst::Klassen);
        QTest::mousePress(list->lblGruppe(0), Qt::LeftButton);
        bench::settle();
        ok = ok && registry.loadedWindow(einst::Haupt);
    }
    // The frame is unloaded before the members, the registry and the temporary folder among them,
    // are destroyed.
    ~Einstellungen()
    {
        frame->unload();
        bench::settle();
    }
    StartPageWindow *start() { return registry.window<StartPageWindow>(einst::Haupt); }
    ChildAccountsWindow *konten() { return registry.window<ChildAccountsWindow>(einst::Tastatur); }
};

void startPageButtonToPaintedAccounts(benchmark::State &state)
{
    Einstellungen modus;
    if (!modus.ok) {
        state.SkipWithError("no data folder");
        return;
    }
    std::vector<double> samples;
    // Only the click and the forced repaint are measured. The list check and the return to the
    // start page fall outside that span.
    for (auto _ : state) {
        PictureButtonWidget *button = modus.start()->cmd(1);
        const auto begin = std::chrono::steady_clock::now();
        QTest::mouseClick(button, Qt::LeftButton);
        // repaint() paints at once, so the measured span ends with the window painted.
        modus.konten()->form()->repaint();
        bench::stepTaken(state, samples, begin);
        if (modus.konten()->file1()->count() != accountCount) {
            state.SkipWithError("the accounts are not listed");
            break;
        }
        // Back to the start page, so that every click starts from the same state.
        modus.frame->hauptmenue()->trigger();
        bench::settle();
    }
    bench::reportMedianP90(state, samples);
}
BENCHMARK(startPageButtonToPaintedAccounts)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);

void oneSliderStep(benchmark::State &state)
{
    Einstellungen modus;
    if (!modus.ok) {
        state.SkipWithError("no data folder");
        return;
    }
    QTest::mouseClick(modus.start()->cmd(1), Qt::LeftButton);
    bench::settle();
    ChildAccountsWindow *konten = modus.konten();
    // Row 500 selects an account in the middle of the 1000.
    konten->file1()->setCurrentRow(500);
    bench::settle();
    QSlider *speed = konten->slider(Regler::Speed);
    std::vector<double> samples;
    int step = 0;
    for (auto _ : state) {
        // Values alternate 10, 11, 10, …, so every setValue changes the slider. Setting the same
        // value again would emit no valueChanged.
        const int value = 10 + (step++ % 2);
        const auto begin = std::chrono::steady_clock::now();
        speed->setValue(value);
        bench::stepTaken(state, samples, begin);
        // The label must show the new value. Otherwise the benchmark is stopped with an error.
        if (konten->wertLabel(Regler::Speed)->text() != sekundenText(value)) {
            state.SkipWithError("the step was not stored");
            break;
        }
    }
    bench::reportMedianP90(state, samples);
}
BENCHMARK(oneSliderStep)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);

} // namespace
