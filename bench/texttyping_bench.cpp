// The text exercise with a text of 2,000 characters in paragraphs.
// One judged key, from the key event to the repainted window (the judging,
// the cell colours, the guidance and the flash on the keyboard, and the
// repaint of what changed): goal under 1 ms median, so that typing never
// lags behind the child. Loading the text from its file and laying it out
// until the window is painted: goal under 20 ms.
#include "forms/windowregistry.h"
#include "keyboard/keyboardwidget.h"
#include "keyboard/textdisplaywidget.h"
#include "platform/rtf.h"
#include "records/gruppeneinstellungen.h"
#include "records/kinderkonto.h"
#include "records/sharedstate.h"
#include "texttyping/textexercisewindow.h"
#include "texttyping/texttypingwindows.h"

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

// Both benchmarks check the loaded exercise against this length, and the typing benchmark starts
// over once fewer than five characters are left.
constexpr int kTextLength = 2000;

// Sentences of German words, a paragraph every few hundred characters.
QString exerciseText(int length)
{
    static const QString words[] = {
        QStringLiteral("Der "),    QStringLiteral("kleine "), QStringLiteral("Igel "),
        QStringLiteral("sucht "),  QStringLiteral("ein "),    QStringLiteral("warmes "),
        QStringLiteral("Haus. "),  QStringLiteral("Blätter "), QStringLiteral("fallen. "),
    };
    // The loop adds words until the length is reached or passed. Every sixtieth word is followed
    // by a paragraph break "\r\n".
    QString text;
    for (int i = 0; text.size() < length; ++i) {
        text += words[i % 9];
        if (i % 60 == 59)
            text += QStringLiteral("\r\n");
    }
    text.truncate(length);
    // The loop rewrites only the last character. For example, a text cut just after "Igel " ends
    // in "Igel x", and a text cut between '\r' and '\n' ends in 'x'.
    while (text.endsWith(u' ') || text.endsWith(u'\r'))
        text.back() = u'x';
    return text;
}

// The root must end in '/' because every path is appended to it. The setup creates two folders,
// writes the text as a document, writes the group settings and names Lang.txt as the group's text,
// then creates the account. It returns false at the first step that fails.
bool prepareDataFolder(const QString &root, const QString &text)
{
    if (!QDir(root).mkpath(QStringLiteral("Data/Texte")) ||
        !QDir(root).mkpath(QStringLiteral("Gruppen/3a")))
        return false;
    QFile file(root + QStringLiteral("Data/Texte/Lang.txt"));
    if (!file.open(QIODevice::WriteOnly) || file.write(tpx::rtf::writeDocument(text)) <= 0)
        return false;
    file.close();
    const tpx::Gruppeneinstellungen settings(root + QStringLiteral("Gruppen/3a/TPX.ein"));
    if (!tpx::Gruppeneinstellungen::vorlageSchreiben(settings.path()).ok() ||
        !settings.schreibeGruppeText(QStringLiteral("Lang.txt")).ok())
        return false;
    return tpx::Kinderkonto::anlegen(root + QStringLiteral("Gruppen/3a/Lena._")).ok();
}

void strike(QWidget *target, QChar c)
{
    // The key code is the upper-case Unicode value. Backspace and carriage return get their own
    // keys, and an upper-case letter also carries Shift.
    Qt::Key key = static_cast<Qt::Key>(c.toUpper().unicode());
    if (c == u'\b')
        key = Qt::Key_Backspace;
    else if (c == u'\r')
        key = Qt::Key_Return;
    const Qt::KeyboardModifiers mods = c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
    QKeyEvent press(QEvent::KeyPress, key, mods, QString(c));
    QKeyEvent release(QEvent::KeyRelease, key, mods, QString(c));
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
}

double median(std::vector<double> &v)
{
    std::sort(v.begin(), v.end());
    // Sorts in place and returns 0 for no samples. With an even count it takes the upper middle:
    // four samples give index 2.
    return v.empty() ? 0.0 : v[v.size() / 2];
}

double p90(std::vector<double> &v)
{
    std::sort(v.begin(), v.end());
    // For example, 3000 samples give index 2700, the 2701st smallest.
    return v.empty() ? 0.0 : v[v.size() * 9 / 10];
}

// open() must succeed before `window` may be used. `text` is built when the object is constructed,
// so the folder and the later checks see the same text.
struct Exercise {
    QTemporaryDir dir;
    QString text = exerciseText(kTextLength);
    tpx::WindowRegistry registry;
    tpx::TextExerciseWindow *window = nullptr;

    bool open()
    {
        if (!dir.isValid() || !prepareDataFolder(dir.path() + u'/', text))
            return false;
        // These match the folder, group and account that prepareDataFolder created. They are set
        // before the windows are registered and the window is fetched.
        tpx::lauf().Datenablage = dir.path() + u'/';
        tpx::lauf().AktuelleGruppe = QStringLiteral("3a/");
        tpx::lauf().AktuellesKonto = QStringLiteral("Lena._");
        tpx::registerTextTypingWindows(registry);
        window = registry.window<tpx::TextExerciseWindow>(tpx::TextExerciseWindow::windowName());
        return window != nullptr;
    }
};

void judgedKeyWithTwoThousandCharacters(benchmark::State &state)
{
    Exercise exercise;
    if (!exercise.open()) {
        state.SkipWithError("no data folder");
        return;
    }
    tpx::TextExerciseWindow *window = exercise.window;
    window->show();
    QApplication::processEvents();
    if (!window->exercise() || window->exercise()->characterCount() != kTextLength) {
        state.SkipWithError("the window did not load its text");
        return;
    }
    QWidget *strip = window->picture1();
    const QString &text = exercise.text;

    std::vector<double> micros;
    QElapsedTimer timer;
    for (auto _ : state) {
        const int position = window->exercise()->position();
        if (position > kTextLength - 5) {
            // Back to the start of the text, outside the measurement.
            state.PauseTiming();
            // The position is used as one-based, as text.at(position - 1) shows. From position
            // 1996, this sends 1995 backspaces and lands on 1.
            for (int i = position; i > 1; --i)
                strike(strip, u'\b');
            QApplication::processEvents();
            state.ResumeTiming();
        }
        QChar next = text.at(window->exercise()->position() - 1);
        // Both characters of a "\r\n" paragraph end are typed as Return.
        if (next == u'\n')
            next = u'\r';
        timer.start();
        strike(strip, next);
        // The repaint of the changed cells, the keyboard and the labels.
        QApplication::processEvents();
        // This is nanoseconds turned into microseconds. Only the key and its repaint fall inside
        // this span.
        micros.push_back(double(timer.nsecsElapsed()) / 1000.0);
        // A clock tick now and then, as the window's timer gives them.
        window->timer1Tick();
    }
    state.counters["median_us"] = median(micros);
    state.counters["p90_us"] = p90(micros);
    window->unload();
    QApplication::processEvents();
}
BENCHMARK(judgedKeyWithTwoThousandCharacters)->Unit(benchmark::kMicrosecond)->Iterations(3000);

void loadAndLayOutUntilPainted(benchmark::State &state)
{
    Exercise exercise;
    if (!exercise.open()) {
        state.SkipWithError("no data folder");
        return;
    }
    tpx::TextExerciseWindow *window = exercise.window;
    std::vector<double> micros;
    QElapsedTimer timer;
    for (auto _ : state) {
        timer.start();
        window->show();
        // repaint() paints at once, so the sample includes the first paint of the laid-out text.
        window->form()->repaint();
        QApplication::processEvents();
        micros.push_back(double(timer.nsecsElapsed()) / 1000.0);
        state.PauseTiming();
        if (!window->exercise() || window->exercise()->characterCount() != kTextLength)
            state.SkipWithError("the window did not load its text");
        window->unload();
        // Flushing deleteLater() here removes what this pass's unload left behind before the next
        // timed show.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["median_us"] = median(micros);
    state.counters["p90_us"] = p90(micros);
}
BENCHMARK(loadAndLayOutUntilPainted)->Unit(benchmark::kMicrosecond)->Iterations(100);

} // namespace
