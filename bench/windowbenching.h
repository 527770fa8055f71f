#pragma once

// Helpers of the benchmarks that drive real windows: the events a step left
// behind, and the median and p90 of the steps' times.
#include <QApplication>
#include <QCoreApplication>
#include <QDirIterator>
#include <QEvent>
#include <QFile>
#include <QKeyEvent>
#include <QWidget>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <vector>

namespace tpx::bench {

// Deletes what deleteLater() left and delivers queued window events.
inline void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The character `c` typed into `form`: pressed and released.
inline void sendKey(QWidget *form, QChar c)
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

// Ends a step that began at `start`: its time is the iteration's time and
// one more sample (milliseconds).
inline void stepTaken(benchmark::State &state, std::vector<double> &samples,
                      std::chrono::steady_clock::time_point start)
{
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(took.count());
    samples.push_back(took.count() * 1e3);
}

// Dates every folder and file below `root` (and the root) an hour back, as
// a classroom's data folder is: made long before the lesson. False when one
// could not be dated.
inline bool dateBack(const QString &root)
{
    const timespec anHourAgo{std::time(nullptr) - 3600, 0};
    const timespec times[2] = {anHourAgo, anHourAgo};
    QDirIterator all(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                     QDirIterator::Subdirectories);
    QStringList paths{root};
    while (all.hasNext())
        paths << all.next();
    // The deepest first: dating an entry leaves its folder as it is.
    std::sort(paths.begin(), paths.end(), [](const QString &a, const QString &b) {
        return a.count(QLatin1Char('/')) > b.count(QLatin1Char('/'));
    });
    for (const QString &path : paths) {
        if (::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times,
                        AT_SYMLINK_NOFOLLOW) != 0)
            return false;
    }
    return true;
}

// The median and p90 of `samples` (milliseconds) as counters of the run.
inline void reportMedianP90(benchmark::State &state, std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    if (!samples.empty()) {
        state.counters["median_ms"] = samples[samples.size() / 2];
        state.counters["p90_ms"] = samples[samples.size() * 9 / 10];
    }
}

} // namespace tpx::bench
