// The own texts must keep up with the teacher's typing: a typed character
// costs under 5 ms (median, a text of 2,000 characters) also on a share
// whose every file operation takes 5 ms, as the text is saved only once the
// typing pauses, and behind the window, so that a key typed while a save
// runs is handled at once; and the window opens on a folder of 1,000 texts
// in under 100 ms, and is painted within 300 ms on a share.
#include "app/program.h"
#include "forms/fonts.h"
#include "forms/windowregistry.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "platform/rtf.h"
#include "records/backgroundwriter.h"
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
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

using namespace tpx;

namespace {

const QString gruppe = QStringLiteral("Klasse 1");

// The folder the data folders are made in: the machine's temporary folder,
// or, where TIPPOMATIX_BENCH_SHARE names a folder on a mounted share, that
// one, so that the rows without an injected delay measure the share itself.
QString dataFolderPlace()
{
    const QString share = qEnvironmentVariable("TIPPOMATIX_BENCH_SHARE");
    return (share.isEmpty() ? QDir::tempPath() : share) + QStringLiteral("/owntexts_bench-XXXXXX");
}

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

// The median of `samples` (milliseconds) as the counter `name`.
void reportMedianAs(benchmark::State &state, const char *name, std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    if (!samples.empty())
        state.counters[name] = samples[samples.size() / 2];
}

// The time since `start` in milliseconds.
double msSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// Whether the own-texts page shows its six texts with the group's text in
// the editor, waiting for the writer and the window's events at most a
// minute.
bool filledIn(OwnTextsWindow &texte, int count)
{
    for (int round = 0; round < 600; ++round) {
        if (texte.fileText()->count() == count && !texte.text1()->toPlainText().isEmpty())
            return true;
        (void)BackgroundWriter::shared().waitForAll(std::chrono::milliseconds(100));
        bench::settle();
    }
    return false;
}

// Runs `body` on the own-texts window opened on the group's text of a data
// folder of six texts, every file operation of the file layer taking the
// benchmark's first argument in microseconds longer, as on a share, with
// as many accounts in the group as the second says; the median and 90th
// percentile of the samples the body takes, and its file calls per sample,
// are reported under `perSample`.
template <class Body> void onASharesText(benchmark::State &state, const char *perSample, Body body)
{
    QTemporaryDir dir{dataFolderPlace()};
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
        if (!texte->isLoaded() || !filledIn(*texte, 6)) {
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
            (void)BackgroundWriter::shared().waitForAll(std::chrono::seconds(60));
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

// The save once the typing pauses: the time the window's thread spends on
// it (the sample), and the time until it is on the disk (landed_ms).
void saveAfterThePauseOnAShare(benchmark::State &state)
{
    std::vector<double> landed;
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
                (void)BackgroundWriter::shared().waitForAll(std::chrono::seconds(60));
                landed.push_back(msSince(start));
                calls += fileSystemCalls() - callsBefore;
                bench::settle();
            }
        });
    reportMedianAs(state, "landed_ms", landed);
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

// A key typed the moment the typing pause's save begins: the time from the
// save's start until the key is in the editor (goal: under 5 ms; a save on
// the window's thread makes the key wait for the whole save).
void keyDuringASaveOnAShare(benchmark::State &state)
{
    onASharesText(
        state, "file_calls_per_sample",
        [&](OwnTextsWindow &texte, const QString &, std::vector<double> &samples, int &calls) {
            int saves = 0;
            for (auto _ : state) {
                const bool back = saves++ % 2 == 1;
                QTest::keyClick(texte.text1(), back ? Qt::Key_Backspace : Qt::Key_A);
                const QString before = texte.text1()->toPlainText();
                const int callsBefore = fileSystemCalls();
                const auto start = std::chrono::steady_clock::now();
                QMetaObject::invokeMethod(texte.speicherTimer(), "timeout");
                QTest::keyClick(texte.text1(), Qt::Key_X);
                bench::stepTaken(state, samples, start);
                if (texte.text1()->toPlainText().size() != before.size() + 1) {
                    state.SkipWithError("the key did not reach the editor");
                    break;
                }
                QTest::keyClick(texte.text1(), Qt::Key_Backspace);
                (void)BackgroundWriter::shared().waitForAll(std::chrono::seconds(60));
                calls += fileSystemCalls() - callsBefore;
                texte.speicherTimer()->stop();
                bench::settle();
            }
        });
}
BENCHMARK(keyDuringASaveOnAShare)
    ->ArgNames({"delay_us", "accounts"})
    ->Args({0, 1})
    ->Args({5000, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(50);

// The page's opening on a share (5 ms a call), six texts, with one account
// in the group and with 1,000: the calls must not grow with the group.
void openingOnAShare(benchmark::State &state)
{
    QTemporaryDir dir{dataFolderPlace()};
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
    std::vector<double> filled;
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
            // Painted; the list and the text may come after.
            if (!filledIn(*texte, 6)) {
                state.SkipWithError("the text is not open");
                break;
            }
            texte->form()->repaint();
            filled.push_back(msSince(start));
            calls += fileSystemCalls() - callsBefore;
            injectFileDelay(std::chrono::microseconds(0));
            run.frame->Unloaden();
            bench::settle();
        }
    }
    bench::reportMedianP90(state, samples);
    reportMedianAs(state, "filled_ms", filled);
    if (!samples.empty())
        state.counters["fs_calls"] = double(calls) / double(samples.size());
}
BENCHMARK(openingOnAShare)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->ArgNames({"delay_us", "accounts"})
    ->ArgsProduct({{0, 5000}, {1, 1000}});

// The page opened while the share's server does not answer: the time until
// it is painted (the sample) and until its line says that the data folder
// does not answer (told_ms; goals 300 ms and 3 s). Only with
// TIPPOMATIX_BENCH_DROP_ON and TIPPOMATIX_BENCH_DROP_OFF naming the shell
// commands that stop and restart the server of TIPPOMATIX_BENCH_SHARE.
void openingWithTheServerDropped(benchmark::State &state)
{
    const QString dropOn = qEnvironmentVariable("TIPPOMATIX_BENCH_DROP_ON");
    const QString dropOff = qEnvironmentVariable("TIPPOMATIX_BENCH_DROP_OFF");
    if (dropOn.isEmpty() || dropOff.isEmpty()) {
        state.SkipWithError("needs TIPPOMATIX_BENCH_DROP_ON and TIPPOMATIX_BENCH_DROP_OFF");
        return;
    }
    QTemporaryDir dir{dataFolderPlace()};
    const QString root = dir.path() + QStringLiteral("/daten/");
    if (!makeDataFolder(root, 6)) {
        state.SkipWithError("no data folder");
        return;
    }
    std::vector<double> samples;
    std::vector<double> told;
    {
        Run run(root);
        auto *texte = run.registry.window<OwnTextsWindow>(einst::Texte);
        for (auto _ : state) {
            if (QProcess::execute(QStringLiteral("sh"), {QStringLiteral("-c"), dropOn}) != 0) {
                state.SkipWithError("the server could not be dropped");
                break;
            }
            const auto start = std::chrono::steady_clock::now();
            run.frame->oeffnen(einst::Texte);
            texte->form()->repaint();
            bench::stepTaken(state, samples, start);
            // Looked for by name, so that a page without the line runs too.
            const auto toldOnPage = [texte] {
                const auto *line = texte->form()->findChild<QLabel *>(QStringLiteral("lblAusfall"));
                return line && line->isVisible();
            };
            while (texte->isLoaded() && !toldOnPage() &&
                   std::chrono::steady_clock::now() - start < std::chrono::seconds(30)) {
                QTest::qWait(20);
                texte->form()->repaint();
            }
            told.push_back(msSince(start));
            (void)QProcess::execute(QStringLiteral("sh"), {QStringLiteral("-c"), dropOff});
            // What the share's client makes of the wait (an error, or the
            // reads late) is done before the next round.
            (void)BackgroundWriter::shared().waitForAll(std::chrono::seconds(120));
            bench::settle();
            run.frame->Unloaden();
            bench::settle();
        }
    }
    bench::reportMedianP90(state, samples);
    reportMedianAs(state, "told_ms", told);
}
BENCHMARK(openingWithTheServerDropped)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void openingWithThousandTexts(benchmark::State &state)
{
    QTemporaryDir dir{dataFolderPlace()};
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
            if (!filledIn(*texte, 1000) || texte->fileText()->currentRow() != 0) {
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
