#pragma once

// What the game benchmarks share: a data folder with one lesson and the
// account Lena of 3a as the account of the run, a timed step and the
// counters of a sample.

#include "platform/codepage1252.h"
#include "records/kinderkonto.h"
#include "records/sharedstate.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

namespace tpx::bench {

// Lesson 1 with the level text "asdf jkl" and a new account; false when the
// folder could not be made.
class GameDataFolder {
  public:
    GameDataFolder()
    {
        const QString root = dir_.path() + QLatin1Char('/');
        QDir().mkpath(root + QStringLiteral("Gruppen/3a"));
        QDir().mkpath(root + QStringLiteral("Data/Tastatur"));
        QFile lesson(root + QStringLiteral("Data/Tastatur/Lektion1.txt"));
        ok_ = lesson.open(QIODevice::WriteOnly) &&
              lesson.write(cp1252::encode(QStringLiteral("1\r\nEinzeiler\r\nGrundreihe\r\n"
                                                         "Unterstufe1\r\nLinks und rechts\r\n"
                                                         "asdf jkl\r\nHinweis\r\n"))) > 0;
        lesson.close();
        ok_ = ok_ && Kinderkonto::anlegen(root + QStringLiteral("Gruppen/3a/Lena._")).ok();
        lauf().Datenablage = root;
        lauf().AktuelleGruppe = QStringLiteral("3a/");
        lauf().AktuellesKonto = QStringLiteral("Lena._");
    }

    bool ok() const { return ok_; }

  private:
    QTemporaryDir dir_;
    bool ok_ = false;
};

// The median, p90 and longest sample in milliseconds.
inline void report(benchmark::State &state, std::vector<double> &samples)
{
    std::sort(samples.begin(), samples.end());
    if (samples.empty())
        return;
    state.counters["median_ms"] = samples[samples.size() / 2];
    state.counters["p90_ms"] = samples[samples.size() * 9 / 10];
    state.counters["max_ms"] = samples.back();
}

// How long `step` took, in milliseconds.
template <class Step> double timed(Step step)
{
    const auto start = std::chrono::steady_clock::now();
    step();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

} // namespace tpx::bench
