// On a classroom share every file-system call waits for the server. With a
// delay injected into each call of the file layer (1 ms and 5 ms, about a
// share's round trip), the moments a child waits for: the end of a pass
// (goal with 5 ms: under 30 ms), the opening of a level window, the course
// home from the title page and back, choosing the group, the pass that ends
// a level up to the course home (each under 300 ms); and the write a judged
// key leaves to the writer thread, which no one waits for.
// Each reports its file-system calls, with one account in the group and
// with 1,000: the calls must not grow with the group. The way back to the
// group choice, and the same as a run's first listing, are measured with
// no and with 5,000 empty folders of a pupil's in "Gruppen": coming back
// must not grow with them.
// With TIPPOMATIX_BENCH_SHARE naming a folder on a mounted share, the data
// folders are made there, and the rows without an injected delay measure
// the share itself.
#include "app/program.h"
#include "course/coursehomewindow.h"
#include "course/levelprogress.h"
#include "course/levelrecords.h"
#include "course/onelinelevelwindow.h"
#include "forms/coverwindow.h"
#include "forms/exercises.h"
#include "forms/picturebuttonwidget.h"
#include "forms/windowregistry.h"
#include "games/gamewindow.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "records/backgroundwriter.h"
#include "records/datafolderbuilder.h"
#include "records/fileseams.h"
#include "records/grouplists.h"
#include "records/kinderkonto.h"
#include "records/kursstand.h"
#include "records/safefiles.h"
#include "records/sharedstate.h"
#include "shell/kontowindow.h"
#include "shell/titlepagewindow.h"
#include "texttyping/textexercisewindow.h"
#include "windowbenching.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>
#include <optional>

using namespace tpx;

namespace {

// A step measured `iterations` times without delay and with each delay
// given (microseconds per file-system call), with 1 and with 1,000 accounts.
#define SHARE_STEP(name, iterations, ...)                                                          \
    BENCHMARK(name)                                                                                \
        ->UseManualTime()                                                                          \
        ->Unit(benchmark::kMillisecond)                                                            \
        ->Iterations(iterations)                                                                   \
        ->ArgNames({"delay_us", "accounts"})                                                       \
        ->ArgsProduct({{0, __VA_ARGS__ __VA_OPT__(, ) 5000}, {1, 1000}})

// Where the data folders are made: a temporary folder of the machine's, or
// one in the share TIPPOMATIX_BENCH_SHARE names.
QString benchFolderTemplate()
{
    const QString share = qEnvironmentVariable("TIPPOMATIX_BENCH_SHARE");
    return share.isEmpty() ? QDir::tempPath() + QStringLiteral("/share_bench-XXXXXX")
                           : share + QStringLiteral("/share_bench-XXXXXX");
}

// The keys' writes go on behind the typing; a step begins with none on
// the way, as a child's next pass begins long after the last key's write.
bool writesDone()
{
    return BackgroundWriter::shared().waitForAll(std::chrono::seconds(60));
}

// A whole data folder as the tool builds it: the 30 lessons and their
// pictures (60 entries in Data/Tastatur), the group "Klasse 1" with Anna,
// who is asked for so many passes that her level never ends.
bool makeDataFolder(const QString &root)
{
    QTemporaryDir pictures;
    for (int n = 1; n <= KursLektionen; ++n) {
        // The size of the installation's pictures (793 kB).
        QImage picture(560, 354, QImage::Format_RGB32);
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

// `count - 1` more accounts beside Anna's, and every folder and file dated
// an hour back, as a classroom's data folder is: made long before the lesson.
// `emptyFolders` empty folders in "Gruppen" beside the group, sorting ahead
// of it, as a pupil may make them to fill every child's title page.
bool addAccountsAndAge(const QString &root, int count, int emptyFolders = 0)
{
    const QString group = root + QStringLiteral("Gruppen/Klasse 1/");
    for (int n = 2; n <= count; ++n) {
        if (!QFile::copy(group + QStringLiteral("Anna._"),
                         group + QStringLiteral("Kind %1._").arg(n, 4, 10, QLatin1Char('0'))))
            return false;
    }
    for (int n = 1; n <= emptyFolders; ++n) {
        if (!QDir().mkdir(root + QStringLiteral("Gruppen/A %1").arg(n, 4, 10, QLatin1Char('0'))))
            return false;
    }
    return bench::dateBack(root);
}

// The run as the course home leaves it when it opens Anna's level window:
// the data folder chosen, the account found, where she stands read.
struct Run {
    QTemporaryDir dir{benchFolderTemplate()};
    QString root = dir.path() + QLatin1Char('/');
    WindowRegistry registry;

    bool prepare(int accounts = 1)
    {
        if (!makeDataFolder(root) || !addAccountsAndAge(root, accounts))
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

// When the window named `name` is first painted, or one of its controls:
// the moment a child sees it, whatever it still reads.
class FirstPaint final : public QObject {
  public:
    explicit FirstPaint(QString name) : name_(std::move(name)) { qApp->installEventFilter(this); }
    ~FirstPaint() override { qApp->removeEventFilter(this); }
    FirstPaint(const FirstPaint &) = delete;
    FirstPaint &operator=(const FirstPaint &) = delete;

    const std::optional<std::chrono::steady_clock::time_point> &at() const { return at_; }

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!at_ && event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget *>(watched)->window()->objectName() == name_)
            at_ = std::chrono::steady_clock::now();
        return false;
    }

  private:
    QString name_;
    std::optional<std::chrono::steady_clock::time_point> at_;
};

// Delivers events until `done` says yes or a minute has passed.
bool until(const std::function<bool()> &done,
           std::chrono::steady_clock::duration bound = std::chrono::minutes(1))
{
    const auto limit = std::chrono::steady_clock::now() + bound;
    while (!done()) {
        if (std::chrono::steady_clock::now() > limit)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// Delivers events until the level window is loaded and its first pass set
// up: its opening's reads run behind the run's writes.
bool levelOpened(const OneLineLevelWindow *window)
{
    return until([window] {
        return window->isLoaded() && window->level() && window->level()->isOpen();
    });
}

// The first paints of a step's window (shown_ms, shown_p90_ms), beside its
// time until it is filled in.
void reportShown(benchmark::State &state, std::vector<double> shown)
{
    if (shown.empty())
        return;
    std::sort(shown.begin(), shown.end());
    state.counters["shown_ms"] = shown[shown.size() / 2];
    state.counters["shown_p90_ms"] = shown[shown.size() * 9 / 10];
}

// A scenario's runs, and those that kept what they should.
void reportRuns(benchmark::State &state, const std::vector<double> &samples, int kept, int runs)
{
    bench::reportMedianP90(state, samples);
    state.counters["kept_runs"] = kept;
    state.counters["runs"] = runs;
}

// One key of Anna's line timed, again and again: the line typed up to the
// key at `timed` (the Enter cell for the line's length) without delay and
// with every write done, then that key with the delay per call, from its
// press up to the repainted window, then the rest of the pass untimed.
void timedKeyOfTheLine(benchmark::State &state, const std::function<int(const QString &)> &timed)
{
    Run run;
    if (!run.prepare(int(state.range(1)))) {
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
        const QString line = window->level()->setup().levelText + QLatin1Char('\r');
        const int at = timed(line);
        for (int i = 0; i < at; ++i)
            bench::sendKey(form, line.at(i));
        QApplication::processEvents();
        writesDone();
        injectFileDelay(std::chrono::microseconds(state.range(0)));
        const int before = fileSystemCalls();
        const auto start = std::chrono::steady_clock::now();
        bench::sendKey(form, line.at(at));
        QApplication::processEvents();
        form->repaint();
        bench::stepTaken(state, samples, start);
        calls += fileSystemCalls() - before;
        ++steps;
        injectFileDelay(std::chrono::microseconds(0));
        for (int i = at + 1; i < line.size(); ++i)
            bench::sendKey(form, line.at(i));
        QApplication::processEvents();
        writesDone();
    }
    report(state, samples, calls, steps);
    state.counters["passes"] = window->level()->passNumber() - 1;
    window->unload();
    bench::settle();
}

// Argument: the delay per file-system call in microseconds. The Return that
// ends the pass, with the set-up of the next pass.
void passEnd(benchmark::State &state)
{
    timedKeyOfTheLine(state, [](const QString &line) { return int(line.size()) - 1; });
}

// Argument as above. A right key in the middle of the line, shown with its
// echo; the key before it has been stored.
void judgedKey(benchmark::State &state)
{
    timedKeyOfTheLine(state, [](const QString &line) { return int(line.size()) / 2; });
}

SHARE_STEP(passEnd, 20, 1000);
SHARE_STEP(judgedKey, 20, 1000);

// Argument as above. The write a judged key leaves to the writer thread
// (record 36 read and written back through the account's held folder, with
// the looks after the write), timed on its own: the key waits for it at most
// 4 ms, but on a share its calls decide how far the writes fall behind a
// child's typing.
void keyWrite(benchmark::State &state)
{
    Run run;
    if (!run.prepare(int(state.range(1)))) {
        state.SkipWithError("no data folder");
        return;
    }
    const Kinderkonto anna = Kinderkonto::imLauf();
    std::vector<double> samples;
    int calls = 0;
    int steps = 0;
    for (auto _ : state) {
        injectFileDelay(std::chrono::microseconds(state.range(0)));
        const int before = fileSystemCalls();
        const auto start = std::chrono::steady_clock::now();
        const Genauigkeit written = GenauigkeitAktualisieren(anna, 1, 5, 0);
        bench::stepTaken(state, samples, start);
        calls += fileSystemCalls() - before;
        ++steps;
        injectFileDelay(std::chrono::microseconds(0));
        if (!written.gespeichert) {
            state.SkipWithError("not stored");
            return;
        }
    }
    report(state, samples, calls, steps);
}
SHARE_STEP(keyWrite, 20, 1000);

// Argument as above. From show() to the window painted (shown_ms) and to
// its first line set up (the step's time), after the course home's reading
// of the account: the opening's reads run behind the run's writes and count
// with it. The window is unloaded between openings.
void levelWindowOpening(benchmark::State &state)
{
    Run run;
    if (!run.prepare(int(state.range(1)))) {
        state.SkipWithError("no data folder");
        return;
    }
    OneLineLevelWindow *window = run.window();
    std::vector<double> samples;
    std::vector<double> shown;
    int calls = 0;
    int steps = 0;
    for (auto _ : state) {
        const FirstPaint painted(OneLineLevelWindow::Name);
        injectFileDelay(std::chrono::microseconds(state.range(0)));
        const int before = fileSystemCalls();
        const auto start = std::chrono::steady_clock::now();
        window->show();
        const bool open = until([&] {
            return painted.at() && window->level() && window->level()->isOpen();
        });
        bench::stepTaken(state, samples, start);
        writesDone();
        calls += fileSystemCalls() - before;
        ++steps;
        if (painted.at())
            shown.push_back(std::chrono::duration<double, std::milli>(*painted.at() - start).count());
        injectFileDelay(std::chrono::microseconds(0));
        if (!open) {
            state.SkipWithError("the level did not open");
            break;
        }
        window->unload();
        bench::settle();
    }
    report(state, samples, calls, steps);
    reportShown(state, std::move(shown));
}
SHARE_STEP(levelWindowOpening, 10, 1000);

// Anna's line typed from its start, `keys` keys long (a Return ends a pass,
// the next pass starts over); each key delivered as a child's is.
void typeKeys(OneLineLevelWindow *window, int keys)
{
    for (int n = 0; n < keys && window->isLoaded(); ++n) {
        const QString line = window->level()->setup().levelText + QLatin1Char('\r');
        const int at = window->level()->position() - 1;
        bench::sendKey(window->form(), line.at(qBound(0, at, int(line.size()) - 1)));
        QApplication::processEvents();
    }
}

void typePass(OneLineLevelWindow *window)
{
    typeKeys(window, int(window->level()->setup().levelText.size()) + 1);
}

// The teacher, or another computer, stores a place while Anna types, as the
// share keeps her keys' writes waiting: Anna at lesson 1, level 1, asked for
// three passes, types one; lesson 5, level 1 is stored from elsewhere; she
// types two more at a child's fastest. A run keeps the place when the
// account holds lesson 5, level 1 at the end and the window shows it
// (kept_runs of runs). The step's time is the whole run. Meant for a real
// share (TIPPOMATIX_BENCH_SHARE): the keys' writes are the share's own.
void teacherPlaceWhileTyping(benchmark::State &state)
{
    Run run;
    if (!run.prepare()) {
        state.SkipWithError("no data folder");
        return;
    }
    const Kinderkonto elsewhere = Kinderkonto::imLauf();
    OneLineLevelWindow *window = run.window();
    std::vector<double> samples;
    int kept = 0;
    int runs = 0;
    for (auto _ : state) {
        const auto place = [&elsewhere](qint16 lektion) {
            return elsewhere.schreibe({{Kontosatz::KontoLektion, Satzwert::fromInteger(lektion)},
                                       {Kontosatz::KontoStufe, Satzwert::fromInteger(1)}});
        };
        if (!place(1).ok() ||
            !elsewhere.schreibe(Kontosatz::KontoWdh, Satzwert::fromLong(3)).ok()) {
            state.SkipWithError("could not set Anna's place");
            break;
        }
        const auto begun = std::chrono::steady_clock::now();
        window->show();
        if (!levelOpened(window)) {
            state.SkipWithError("the level did not open");
            break;
        }
        typePass(window);
        const bool moved = place(5).ok();
        typePass(window);
        typePass(window);
        writesDone();
        until([&] { return !window->isLoaded() || !window->schreibTaktLaeuft(); },
              std::chrono::seconds(30));
        bench::settle();
        bench::stepTaken(state, samples, begun);
        const bool stored = wholeNumber(elsewhere.lies(Kontosatz::KontoLektion)) == 5 &&
                            wholeNumber(elsewhere.lies(Kontosatz::KontoStufe)) == 1;
        const bool shown = window->isLoaded() &&
                           window->lblLektion()->text() == QStringLiteral("Lektion 5 (Stufe 1)");
        kept += moved && stored && shown;
        ++runs;
        if (window->isLoaded())
            window->unload();
        bench::settle();
    }
    reportRuns(state, samples, kept, runs);
}
BENCHMARK(teacherPlaceWhileTyping)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// Runs the command TIPPOMATIX_BENCH_DROP names with "on" (the server stops
// answering) or "off" (it answers again), for example
// "smbshare drop DIR". False without one.
bool dropServer(bool on)
{
    QStringList command = QProcess::splitCommand(qEnvironmentVariable("TIPPOMATIX_BENCH_DROP"));
    if (command.isEmpty())
        return false;
    const QString program = command.takeFirst();
    command << (on ? QStringLiteral("on") : QStringLiteral("off"));
    return QProcess::execute(program, command) == 0;
}

// Keys kept through an outage after the child left: Anna types 60 keys,
// all stored; the server stops answering (TIPPOMATIX_BENCH_DROP); she types
// 13 more, leaves the level and the server answers again 10 seconds after
// it went. A run keeps the keys when record 36 then holds the accuracy the
// window showed as she left (kept_runs of runs); the step's time is from the
// server's return to the last write stored.
void keysKeptWhenTheChildLeaves(benchmark::State &state)
{
    Run run;
    if (!run.prepare()) {
        state.SkipWithError("no data folder");
        return;
    }
    const Kinderkonto konto = Kinderkonto::imLauf();
    OneLineLevelWindow *window = run.window();
    std::vector<double> samples;
    int kept = 0;
    int runs = 0;
    for (auto _ : state) {
        window->show();
        if (!levelOpened(window)) {
            state.SkipWithError("the level did not open");
            break;
        }
        typeKeys(window, 60);
        writesDone();
        if (!dropServer(true)) {
            state.SkipWithError("TIPPOMATIX_BENCH_DROP names no command that drops the server");
            break;
        }
        const auto dropped = std::chrono::steady_clock::now();
        typeKeys(window, 13);
        const QString shown = window->lblGenau()->text();
        window->unload();
        bench::settle();
        until([&] { return std::chrono::steady_clock::now() - dropped > std::chrono::seconds(10); });
        dropServer(false);
        const auto back = std::chrono::steady_clock::now();
        BackgroundWriter &writer = BackgroundWriter::shared();
        until([&] { return writer.unstored().isEmpty() && !writer.busySince(); },
              std::chrono::minutes(3));
        bench::stepTaken(state, samples, back);
        kept += accuracyText(accuracyFromRecord(konto.lies(Kontosatz::KontoGenau))) == shown;
        ++runs;
        bench::settle();
    }
    reportRuns(state, samples, kept, runs);
}
BENCHMARK(keysKeptWhenTheChildLeaves)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// The whole program's windows on the title page, the data folder as above.
struct Program {
    QTemporaryDir dir{benchFolderTemplate()};
    QString root = dir.path() + QLatin1Char('/');
    WindowRegistry registry;
    TitlePageWindow *page = nullptr;

    bool prepare(int accounts, int emptyFolders = 0)
    {
        if (!makeDataFolder(root) || !addAccountsAndAge(root, accounts, emptyFolders))
            return false;
        lauf() = SharedState{};
        lauf().Datenablage = root;
        registerProgramWindows(registry, systemClock(), systemRandom());
        registry.cover().show();
        page = registry.window<TitlePageWindow>(QStringLiteral("Lern1"));
        page->show();
        bench::settle();
        return page->isLoaded();
    }
    // The row of "Klasse 1" among the groups shown.
    QLabel *groupRow() const
    {
        for (int i = 0; i < Gruppenzeilen; ++i) {
            if (page->lblGruppe(i)->text() == QLatin1String("Klasse 1"))
                return page->lblGruppe(i);
        }
        return nullptr;
    }
    bool chooseGroup() const
    {
        // The groups come in as the page reads them.
        if (!until([this] { return groupRow() != nullptr; }))
            return false;
        QLabel *row = groupRow();
        QTest::mousePress(row, Qt::LeftButton);
        QTest::mouseRelease(row, Qt::LeftButton);
        QApplication::processEvents();
        return page->file1()->count() > 0;
    }
    bool chooseAnna() const
    {
        QListWidget *list = page->file1();
        const auto items = list->findItems(QStringLiteral("Anna._"), Qt::MatchExactly);
        if (items.size() != 1)
            return false;
        QTest::mousePress(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(items.front()).center());
        QApplication::processEvents();
        return true;
    }
    CourseHomeWindow *home() { return registry.window<CourseHomeWindow>(CourseHomeWindow::Name); }
    bool homeShown()
    {
        CourseHomeWindow *window = home();
        return window->isLoaded() && window->form()->isVisible() && window->startBereit();
    }
};

// One step of `state` on the program's windows: `before` untimed, `step`
// timed with the delay per call, `after` untimed; each says whether it did
// what it should. Where `shown` names a window, the first paint of that
// window is reported too (shown_ms): the step's own time is the window
// filled in with what it reads.
template <class Before, class Step, class After>
void programSteps(benchmark::State &state, Before before, Step step, After after,
                  bool emptyFolders = false, const QString &shown = QString())
{
    Program program;
    if (!program.prepare(emptyFolders ? 1 : int(state.range(1)),
                         emptyFolders ? int(state.range(1)) : 0)) {
        state.SkipWithError("no data folder");
        return;
    }
    std::vector<double> samples;
    std::vector<double> shownSamples;
    int calls = 0;
    int steps = 0;
    for (auto _ : state) {
        if (!before(program)) {
            state.SkipWithError("could not set the step up");
            break;
        }
        bench::settle();
        writesDone();
        std::optional<FirstPaint> painted;
        if (!shown.isEmpty())
            painted.emplace(shown);
        injectFileDelay(std::chrono::microseconds(state.range(0)));
        const int callsBefore = fileSystemCalls();
        const auto start = std::chrono::steady_clock::now();
        const bool done = step(program);
        bench::stepTaken(state, samples, start);
        // The calls of the reads behind the window count with the step.
        writesDone();
        calls += fileSystemCalls() - callsBefore;
        ++steps;
        if (painted && painted->at())
            shownSamples.push_back(
                std::chrono::duration<double, std::milli>(*painted->at() - start).count());
        injectFileDelay(std::chrono::microseconds(0));
        if (!done || !after(program)) {
            state.SkipWithError("the step did not do what it should");
            break;
        }
        bench::settle();
    }
    report(state, samples, calls, steps);
    reportShown(state, std::move(shownSamples));
}

// A window opened from the title page with Anna chosen: from the click on
// `button` up to the window painted and filled in (`filled`); the end
// picture, or `close`, and the back arrow afterwards.
void openingFromTheTitlePage(benchmark::State &state, const QString &name,
                             const std::function<QWidget *(Program &)> &button,
                             const std::function<bool(Program &)> &filled)
{
    programSteps(
        state, [](Program &p) { return p.chooseGroup() && p.chooseAnna(); },
        [&](Program &p) {
            // Painted at least once, and then with what it read.
            const FirstPaint painted(name);
            QTest::mouseClick(button(p), Qt::LeftButton);
            FormWindow *window = p.registry.window(name);
            if (!until([&] { return window->isLoaded() && painted.at() && filled(p); }))
                return false;
            window->form()->repaint();
            return true;
        },
        [&](Program &p) {
            FormWindow *window = p.registry.window(name);
            if (auto *exercise = qobject_cast<Uebungsrahmen *>(window)) {
                QTest::mouseClick(exercise->imgEnde(), Qt::LeftButton);
            } else {
                window->unload();
                p.page->show();
            }
            bench::settle();
            QTest::mouseClick(p.page->cmdAllesZurueck(), Qt::LeftButton);
            return p.page->form()->isVisible();
        },
        false, name);
}

// Choosing the group on the title page: the names listed and painted.
void choosingTheGroup(benchmark::State &state)
{
    programSteps(
        state, [](Program &) { return true; },
        [](Program &p) {
            const bool chosen = p.chooseGroup();
            p.page->form()->repaint();
            return chosen;
        },
        [](Program &p) {
            QTest::mouseClick(p.page->cmdAllesZurueck(), Qt::LeftButton);
            return true;
        });
}

// The course home from the title page: START of the course up to the
// course home painted with its picture.
void courseHomeFromTheTitlePage(benchmark::State &state)
{
    openingFromTheTitlePage(
        state, CourseHomeWindow::Name, [](Program &p) { return p.page->cmdUebung(1); },
        [](Program &p) { return p.homeShown(); });
}

// The text exercise from the title page, up to its text and counters.
void textExerciseFromTheTitlePage(benchmark::State &state)
{
    openingFromTheTitlePage(
        state, TextExerciseWindow::windowName(), [](Program &p) { return p.page->cmdUebung(2); },
        [](Program &p) {
            auto *w = p.registry.window<TextExerciseWindow>(TextExerciseWindow::windowName());
            return w->exercise() && !w->lblRichtig()->text().isEmpty();
        });
}

// A game (falling stones) from the title page, up to START offered.
void gameFromTheTitlePage(benchmark::State &state)
{
    openingFromTheTitlePage(
        state, uebungNummer(4)->fenster, [](Program &p) { return p.page->cmdUebung(4); },
        [](Program &p) {
            return p.registry.window<GameWindow>(uebungNummer(4)->fenster)
                ->cmdNeuesSpiel()
                ->isEnabled();
        });
}

// The account statistics from the title page, up to the figures.
void statisticsFromTheTitlePage(benchmark::State &state)
{
    openingFromTheTitlePage(
        state, QStringLiteral("Konto"), [](Program &p) { return p.page->cmdKonto(); },
        [](Program &p) {
            return !p.registry.window<KontoWindow>(QStringLiteral("Konto"))
                        ->lblLektion()
                        ->text()
                        .isEmpty();
        });
}

// Back from the course home to the title page, painted with the child's
// exercise choice.
void titlePageFromTheCourseHome(benchmark::State &state)
{
    programSteps(
        state,
        [](Program &p) {
            if (!p.chooseGroup() || !p.chooseAnna())
                return false;
            QTest::mouseClick(p.page->cmdUebung(1), Qt::LeftButton);
            return until([&p] { return p.homeShown(); });
        },
        [](Program &p) {
            const FirstPaint painted(QStringLiteral("Lern1"));
            QTest::mouseClick(p.home()->imgEnde(), Qt::LeftButton);
            // The child's choice, with the exercises its group releases.
            if (!until([&] {
                    return p.page->isLoaded() && p.page->form()->isVisible() && painted.at() &&
                           p.page->rahmen(TitlePageWindow::Rahmen::Sprache)->isVisible() &&
                           p.page->cmdUebung(1)->isEnabled();
                }))
                return false;
            p.page->form()->repaint();
            return true;
        },
        [](Program &p) {
            QTest::mouseClick(p.page->cmdAllesZurueck(), Qt::LeftButton);
            return true;
        },
        false, QStringLiteral("Lern1"));
}

// The pass that ends Anna's level: from its Return up to the course home
// painted with the next level. Each round starts her again at lesson 1,
// level 1, with one pass to the level, and opens the level from the title
// page as a child does (untimed).
void passEndThatEndsTheLevel(benchmark::State &state)
{
    const auto levelWindow = [](Program &p) {
        return p.registry.window<OneLineLevelWindow>(OneLineLevelWindow::Name);
    };
    programSteps(
        state,
        [&](Program &p) {
            const Kinderkonto anna(p.root + QStringLiteral("Gruppen/Klasse 1/Anna._"));
            if (!anna.schreibe(Kontosatz::KontoWdh, Satzwert::fromLong(1)).ok() ||
                !anna.schreibe(Kontosatz::KontoLektion, Satzwert::fromLong(1)).ok() ||
                !anna.schreibe(Kontosatz::KontoStufe, Satzwert::fromLong(1)).ok())
                return false;
            if (!p.chooseGroup() || !p.chooseAnna())
                return false;
            QTest::mouseClick(p.page->cmdUebung(1), Qt::LeftButton);
            if (!until([&p] { return p.homeShown(); }))
                return false;
            QTest::mouseClick(p.home()->cmdNeuesSpiel(), Qt::LeftButton);
            bench::settle();
            OneLineLevelWindow *window = levelWindow(p);
            if (!levelOpened(window))
                return false;
            for (const QChar c : window->level()->setup().levelText)
                bench::sendKey(window->form(), c);
            QApplication::processEvents();
            return true;
        },
        [&](Program &p) {
            bench::sendKey(levelWindow(p)->form(), u'\r');
            QApplication::processEvents();
            // The advance is stored behind the level's writes, and the home
            // reads the level it stored.
            if (!until([&] { return !levelWindow(p)->isLoaded() && p.homeShown(); }))
                return false;
            p.home()->form()->repaint();
            return true;
        },
        [](Program &p) {
            if (p.home()->lblStufe()->text() != QLatin1String("Stufe 2 von 12"))
                return false;
            QTest::mouseClick(p.home()->imgEnde(), Qt::LeftButton);
            bench::settle();
            QTest::mouseClick(p.page->cmdAllesZurueck(), Qt::LeftButton);
            return p.page->form()->isVisible();
        },
        false, CourseHomeWindow::Name);
}

// A step measured as SHARE_STEP's, with no and with 5,000 empty folders of
// a pupil's beside the group in place of the accounts.
#define EMPTY_FOLDERS_STEP(name, iterations)                                                       \
    BENCHMARK(name)                                                                                \
        ->UseManualTime()                                                                          \
        ->Unit(benchmark::kMillisecond)                                                            \
        ->Iterations(iterations)                                                                   \
        ->ArgNames({"delay_us", "empty_folders"})                                                  \
        ->ArgsProduct({{0, 1000, 5000}, {0, 5000}})

// The way back from the names to the group choice: "Gruppen" listed again,
// the rows painted with "Klasse 1" among them. The page has listed the
// groups before, as it has whenever a child comes back.
void backToTheGroupChoice(benchmark::State &state)
{
    programSteps(
        state, [](Program &p) { return p.chooseGroup(); },
        [](Program &p) {
            QTest::mouseClick(p.page->cmdAllesZurueck(), Qt::LeftButton);
            p.page->form()->repaint();
            return p.groupRow() != nullptr;
        },
        [](Program &) { return true; }, true);
}

// The same as the run's first listing: what the run found in the folders
// forgotten before each step, so that each is looked into.
void firstGroupChoice(benchmark::State &state)
{
    programSteps(
        state,
        [](Program &p) {
            if (!p.chooseGroup())
                return false;
            gruppenordnerVergessen();
            return true;
        },
        [](Program &p) {
            QTest::mouseClick(p.page->cmdAllesZurueck(), Qt::LeftButton);
            p.page->form()->repaint();
            return p.groupRow() != nullptr;
        },
        [](Program &) { return true; }, true);
}

// Whether the window says in itself that the data folder can't be reached.
bool saysTheShareIsAway(const FormWindow *window)
{
    if (!window->isLoaded())
        return false;
    const auto labels = window->form()->findChildren<QLabel *>();
    return std::ranges::any_of(labels, [](const QLabel *label) {
        return label->isVisible() && label->text().contains(QStringLiteral("nicht erreichbar"));
    });
}

// A server that stops answering, as the windows meet it: every call of the
// file layer held 2.5 s, past the two seconds a window's reads may take
// before it says so (smbnetfs holds a call for 20 s and more). From the
// click to the window named `name` painted (the step's time, and shown_ms)
// and to the outage said in it (told_ms; -1 when it said nothing within
// 5 s of its paint). Then the server answers again and the window fills in.
void openingWithAStalledShare(benchmark::State &state, const QString &name,
                              const std::function<bool(Program &)> &before,
                              const std::function<void(Program &)> &open,
                              const std::function<bool(Program &)> &after)
{
    Program program;
    if (!program.prepare(1)) {
        state.SkipWithError("no data folder");
        return;
    }
    std::vector<double> shown;
    std::vector<double> told;
    for (auto _ : state) {
        if (!program.chooseGroup() || !program.chooseAnna() || !before(program)) {
            state.SkipWithError("could not set the step up");
            break;
        }
        bench::settle();
        writesDone();
        const FirstPaint painted(name);
        injectFileDelay(std::chrono::milliseconds(2500));
        const auto start = std::chrono::steady_clock::now();
        open(program);
        FormWindow *window = program.registry.window(name);
        const bool onScreen =
            until([&] { return painted.at().has_value(); }, std::chrono::minutes(5));
        bench::stepTaken(state, shown, start);
        const bool said =
            onScreen && until([&] { return saysTheShareIsAway(window); }, std::chrono::seconds(5));
        told.push_back(said ? std::chrono::duration<double, std::milli>(
                                  std::chrono::steady_clock::now() - start)
                                  .count()
                            : -1);
        injectFileDelay(std::chrono::microseconds(0));
        writesDone();
        if (!onScreen || !until([&] { return !saysTheShareIsAway(window); }) || !after(program)) {
            state.SkipWithError("the window did not come, or did not fill in");
            break;
        }
        bench::settle();
    }
    bench::reportMedianP90(state, shown);
    std::sort(told.begin(), told.end());
    if (!told.empty())
        state.counters["told_ms"] = told[told.size() / 2];
}

void leaveToTheGroups(Program &p, const QString &name)
{
    FormWindow *window = p.registry.window(name);
    if (auto *exercise = qobject_cast<Uebungsrahmen *>(window)) {
        QTest::mouseClick(exercise->imgEnde(), Qt::LeftButton);
    } else {
        window->unload();
        p.page->show();
    }
    bench::settle();
    QTest::mouseClick(p.page->cmdAllesZurueck(), Qt::LeftButton);
}

// Each window opened from the title page while the server does not answer.
void stalledOpening(benchmark::State &state, const QString &name,
                    const std::function<QWidget *(Program &)> &button)
{
    openingWithAStalledShare(
        state, name, [](Program &) { return true; },
        [&](Program &p) { QTest::mouseClick(button(p), Qt::LeftButton); },
        [&](Program &p) {
            leaveToTheGroups(p, name);
            return p.page->form()->isVisible();
        });
}

void courseHomeOnAStalledShare(benchmark::State &state)
{
    stalledOpening(state, CourseHomeWindow::Name, [](Program &p) { return p.page->cmdUebung(1); });
}
void textExerciseOnAStalledShare(benchmark::State &state)
{
    stalledOpening(state, TextExerciseWindow::windowName(),
                   [](Program &p) { return p.page->cmdUebung(2); });
}
void gameOnAStalledShare(benchmark::State &state)
{
    stalledOpening(state, uebungNummer(4)->fenster,
                   [](Program &p) { return p.page->cmdUebung(4); });
}
void statisticsOnAStalledShare(benchmark::State &state)
{
    stalledOpening(state, QStringLiteral("Konto"), [](Program &p) { return p.page->cmdKonto(); });
}
// The way back from the course home to the title page.
void titlePageBackOnAStalledShare(benchmark::State &state)
{
    openingWithAStalledShare(
        state, QStringLiteral("Lern1"),
        [](Program &p) {
            QTest::mouseClick(p.page->cmdUebung(1), Qt::LeftButton);
            return until([&p] { return p.homeShown(); });
        },
        [](Program &p) { QTest::mouseClick(p.home()->imgEnde(), Qt::LeftButton); },
        [](Program &p) {
            QTest::mouseClick(p.page->cmdAllesZurueck(), Qt::LeftButton);
            return p.page->form()->isVisible();
        });
}

// A level from the course home, while the server does not answer.
void levelOnAStalledShare(benchmark::State &state)
{
    openingWithAStalledShare(
        state, OneLineLevelWindow::Name,
        [](Program &p) {
            QTest::mouseClick(p.page->cmdUebung(1), Qt::LeftButton);
            return until([&p] { return p.homeShown(); });
        },
        [](Program &p) { QTest::mouseClick(p.home()->cmdNeuesSpiel(), Qt::LeftButton); },
        [](Program &p) {
            auto *level = p.registry.window<OneLineLevelWindow>(OneLineLevelWindow::Name);
            if (!levelOpened(level))
                return false;
            leaveToTheGroups(p, OneLineLevelWindow::Name);
            return p.page->form()->isVisible();
        });
}

#define STALLED_STEP(name)                                                                         \
    BENCHMARK(name)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2)

STALLED_STEP(courseHomeOnAStalledShare);
STALLED_STEP(textExerciseOnAStalledShare);
STALLED_STEP(gameOnAStalledShare);
STALLED_STEP(statisticsOnAStalledShare);
STALLED_STEP(titlePageBackOnAStalledShare);
STALLED_STEP(levelOnAStalledShare);

SHARE_STEP(choosingTheGroup, 10);
SHARE_STEP(courseHomeFromTheTitlePage, 10);
SHARE_STEP(textExerciseFromTheTitlePage, 10);
SHARE_STEP(gameFromTheTitlePage, 10);
SHARE_STEP(statisticsFromTheTitlePage, 10);
SHARE_STEP(titlePageFromTheCourseHome, 10);
SHARE_STEP(passEndThatEndsTheLevel, 10);
EMPTY_FOLDERS_STEP(backToTheGroupChoice, 10);
EMPTY_FOLDERS_STEP(firstGroupChoice, 3);

} // namespace
