// The own texts must keep up with the teacher's typing: a typed character
// costs under 5 ms (median, a text of 2,000 characters) also on a share
// whose every file operation takes 5 ms, as the text is saved only once the
// typing pauses; and the window opens on a folder of 1,000 texts in under
// 100 ms.
#include "app/program.h"
#include "forms/fonts.h"
#include "forms/windowregistry.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "platform/rtf.h"
#include "records/fileseams.h"
#include "records/gruppeneinstellungen.h"
#include "records/safefiles.h"
#include "records/sharedstate.h"
#include "settings/owntextswindow.h"
#include "settings/settingsframewindow.h"
#include "settings/settingswindows.h"
#include "settings/texteditor.h"
#include "windowbenching.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

using namespace tpx;

namespace {

const QString gruppe = QStringLiteral("Klasse 1");

QString text2000()
{
    QString text;
    while (text.size() < 2000)
        text += QStringLiteral("Der Fuchs läuft über die Wiese, 5 € für {alles}.\r\n");
    return text.left(2000);
}

// A data folder with `texts` texts of 2,000 characters, the first of them
// the group's text.
bool makeDataFolder(const QString &root, int texts)
{
    if (!QDir().mkpath(root + QStringLiteral("Gruppen")) ||
        !QDir().mkpath(root + QStringLiteral("Data/Texte")) ||
        !Gruppeneinstellungen::vorlageSchreiben(root + QStringLiteral("Gruppen/TPX.ein")).ok())
        return false;
    const DataFolder folder(root);
    if (!gruppeAnlegen(folder, gruppe).ok())
        return false;
    const QByteArray document = rtf::writeDocument(text2000());
    for (int i = 1; i <= texts; ++i) {
        QFile file(root + QStringLiteral("Data/Texte/Text_%1.txt").arg(i, 4, 10, QChar('0')));
        if (!file.open(QIODevice::WriteOnly) || file.write(document) != document.size())
            return false;
    }
    return Gruppeneinstellungen(folder.gruppeneinstellungen(gruppe).path())
        .schreibeGruppeText(QStringLiteral("Text_0001.txt"))
        .ok();
}

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The settings frame of a run on the data folder `root`, with the group chosen.
struct Run {
    explicit Run(const QString &root)
    {
        installFontSubstitutions();
        lauf() = SharedState{};
        lauf().Datenablage = root;
        registerProgramWindows(registry, systemClock(), systemRandom());
        frame = registry.window<SettingsFrameWindow>(einst::Rahmen);
        frame->show();
        bench::settle();
        lauf().AktuelleGruppe = gruppe + QLatin1Char('/');
    }
    ~Run()
    {
        frame->form()->close();
        bench::settle();
        lauf() = SharedState{};
    }
    Run(const Run &) = delete;
    Run &operator=(const Run &) = delete;

    WindowRegistry registry;
    SettingsFrameWindow *frame = nullptr;
};

// Puts `count` accounts into the group.
bool addAccounts(const QString &root, int count)
{
    for (int n = 1; n <= count; ++n) {
        QFile account(root + QStringLiteral("Gruppen/%1/Kind %2._").arg(gruppe).arg(n));
        if (!account.open(QIODevice::WriteOnly) || account.write(QByteArray(12800, '\0')) != 12800)
            return false;
    }
    return true;
}

// Runs `body` on the own-texts window opened on the group's text of a data
// folder of six texts, every file operation of the file layer taking the
// benchmark's first argument in microseconds longer, as on a share, with
// as many accounts in the group as the second says; the median and 90th
// percentile of the samples the body takes, and its file calls per sample,
// are reported under `perSample`.
template <class Body> void onASharesText(benchmark::State &state, const char *perSample, Body body)
{
    QTemporaryDir dir;
    const QString root = dir.path() + QStringLiteral("/daten/");
    if (!makeDataFolder(root, 6) || !addAccounts(root, int(state.range(1)))) {
        state.SkipWithError("no data folder");
        return;
    }
    std::vector<double> samples;
    int calls = 0;
    {
        Run run(root);
        run.frame->oeffnen(einst::Texte);
        bench::settle();
        auto *texte = run.registry.window<OwnTextsWindow>(einst::Texte);
        if (!texte->isLoaded() || texte->text1()->toPlainText().isEmpty()) {
            state.SkipWithError("the text is not open");
            return;
        }
        injectFileDelay(std::chrono::microseconds(state.range(0)));
        body(*texte, root + QStringLiteral("Data/Texte/Text_0001.txt"), samples, calls);
        injectFileDelay(std::chrono::microseconds(0));
    }
    bench::reportMedianP90(state, samples);
    if (!samples.empty())
        state.counters[perSample] = double(calls) / double(samples.size());
}

// A typed character costs the window's thread no file operation: the text
// is saved once the typing pauses (goal under 5 ms even at 5 ms a call).
void typedCharacterOnAShare(benchmark::State &state)
{
    onASharesText(
        state, "file_calls_per_key",
        [&](OwnTextsWindow &texte, const QString &path, std::vector<double> &samples, int &calls) {
            const QByteArray before = bytesOf(path);
            const int callsBefore = fileOperations();
            int typed = 0;
            for (auto _ : state) {
                // A character in, a character out: the text stays at 2,000.
                const bool back = typed++ % 2 == 1;
                const auto start = std::chrono::steady_clock::now();
                QTest::keyClick(texte.text1(), back ? Qt::Key_Backspace : Qt::Key_A);
                bench::stepTaken(state, samples, start);
            }
            calls = fileOperations() - callsBefore;
            QTest::keyClick(texte.text1(), Qt::Key_B);
            if (!texte.speicherTimer()->isActive())
                state.SkipWithError("no save is due");
            QMetaObject::invokeMethod(texte.speicherTimer(), "timeout");
            if (bytesOf(path) == before)
                state.SkipWithError("the text was not saved");
        });
}
BENCHMARK(typedCharacterOnAShare)
    ->ArgNames({"delay_us", "accounts"})
    ->Args({0, 1})
    ->Args({1000, 1})
    ->Args({5000, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200);

// The save itself once the typing pauses: on the window's thread, but once
// per pause and not per key.
void saveAfterThePauseOnAShare(benchmark::State &state)
{
    onASharesText(
        state, "file_calls_per_save",
        [&](OwnTextsWindow &texte, const QString &, std::vector<double> &samples, int &calls) {
            int saves = 0;
            for (auto _ : state) {
                QTest::keyClick(texte.text1(), saves++ % 2 ? Qt::Key_Backspace : Qt::Key_A);
                const int callsBefore = fileSystemCalls();
                const auto start = std::chrono::steady_clock::now();
                QMetaObject::invokeMethod(texte.speicherTimer(), "timeout");
                bench::stepTaken(state, samples, start);
                calls += fileSystemCalls() - callsBefore;
            }
        });
}
BENCHMARK(saveAfterThePauseOnAShare)
    ->ArgNames({"delay_us", "accounts"})
    ->Args({0, 1})
    ->Args({1000, 1})
    ->Args({5000, 1})
    ->Args({5000, 1000})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(50);

// The page's opening on a share (5 ms a call), six texts, with one account
// in the group and with 1,000: the calls must not grow with the group.
void openingOnAShare(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString root = dir.path() + QStringLiteral("/daten/");
    if (!makeDataFolder(root, 6)) {
        state.SkipWithError("no data folder");
        return;
    }
    if (!addAccounts(root, int(state.range(1)))) {
        state.SkipWithError("no accounts");
        return;
    }
    if (!bench::dateBack(root)) {
        state.SkipWithError("could not date the data folder back");
        return;
    }
    std::vector<double> samples;
    int calls = 0;
    {
        Run run(root);
        auto *texte = run.registry.window<OwnTextsWindow>(einst::Texte);
        for (auto _ : state) {
            injectFileDelay(std::chrono::microseconds(state.range(0)));
            const int callsBefore = fileSystemCalls();
            const auto start = std::chrono::steady_clock::now();
            run.frame->oeffnen(einst::Texte);
            texte->form()->repaint();
            bench::stepTaken(state, samples, start);
            calls += fileSystemCalls() - callsBefore;
            injectFileDelay(std::chrono::microseconds(0));
            if (texte->fileText()->count() != 6 || texte->text1()->toPlainText().isEmpty()) {
                state.SkipWithError("the text is not open");
                break;
            }
            run.frame->Unloaden();
            bench::settle();
        }
    }
    bench::reportMedianP90(state, samples);
    if (!samples.empty())
        state.counters["fs_calls"] = double(calls) / double(samples.size());
}
BENCHMARK(openingOnAShare)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->ArgNames({"delay_us", "accounts"})
    ->ArgsProduct({{5000}, {1, 1000}});

void openingWithThousandTexts(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString root = dir.path() + QStringLiteral("/daten/");
    if (!makeDataFolder(root, 1000)) {
        state.SkipWithError("no data folder");
        return;
    }
    std::vector<double> samples;
    {
        Run run(root);
        auto *texte = run.registry.window<OwnTextsWindow>(einst::Texte);
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            run.frame->oeffnen(einst::Texte);
            texte->form()->repaint();
            bench::stepTaken(state, samples, start);
            if (texte->fileText()->count() != 1000 || texte->fileText()->currentRow() != 0) {
                state.SkipWithError("the list is not filled");
                break;
            }
            run.frame->Unloaden();
            bench::settle();
        }
    }
    bench::reportMedianP90(state, samples);
}
BENCHMARK(openingWithThousandTexts)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

} // namespace
