// One judged key in the one-line level window with 1 and with 1,000 accounts
// in the child's group: the key's record write must not grow with the group
// (goal: the ratio of the medians at most 1.1). Each key is measured from the
// key event to the repainted window.
#include "course/onelinelevelwindow.h"
#include "forms/windowregistry.h"
#include "platform/codepage1252.h"
#include "records/kinderkonto.h"
#include "records/sharedstate.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <vector>

using namespace tpx;

namespace {

const QString Line = QStringLiteral("aaa df ad sa fa asdf fdsa dsa sd sss fa sd ddd sd ad sa");

// Returns false at the first folder, file or account that fails. With accounts = 1 the loop writes
// no other file, so Lena is alone in 3a; with 1000 there are 999 empty files beside her.
bool makeDataFolder(const QString &root, int accounts)
{
    if (!QDir().mkpath(root + QStringLiteral("Gruppen/3a")) ||
        !QDir().mkpath(root + QStringLiteral("Data/Tastatur")))
        return false;
    QFile lesson(root + QStringLiteral("Data/Tastatur/Lektion1.txt"));
    if (!lesson.open(QIODevice::WriteOnly))
        return false;
    // Lines end in CR LF and are encoded as code page 1252; %1 puts Line into the level line.
    lesson.write(cp1252::encode(QStringLiteral("1\r\nEinzeiler\r\nDie Grundreihe\r\nUnterstufe1\r\n"
                                               "Die linke Hand\r\n%1\r\nHinweis\r\n")
                                    .arg(Line)));
    lesson.close();
    // The other children's files only need to be there to be listed.
    for (int i = 1; i < accounts; ++i) {
        // The number is padded to four digits: i = 7 gives Kind0007._.
        QFile other(root + QStringLiteral("Gruppen/3a/Kind%1._").arg(i, 4, 10, QLatin1Char('0')));
        if (!other.open(QIODevice::WriteOnly))
            return false;
    }
    const QString account = root + QStringLiteral("Gruppen/3a/Lena._");
    // The account must be created and its KontoWdh record written; either failure ends with false.
    return Kinderkonto::anlegen(account).ok() &&
           Kinderkonto(account).schreibe(Kontosatz::KontoWdh, Satzwert::fromLong(2000000000)).ok();
}

void sendKey(QWidget *form, QChar c)
{
    // The key code is the upper-case code point, with return and space mapped to Qt's named keys.
    // The event text keeps the typed character.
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

void judgedKeyWithAccountsInTheGroup(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString root = dir.path() + QLatin1Char('/');
    // range(0) is the account count, 1 or 1000, from the Arg calls below.
    if (!makeDataFolder(root, int(state.range(0)))) {
        state.SkipWithError("no data folder");
        return;
    }
    // The shared state names the folder, group and account before the window is made.
    lauf().Datenablage = root;
    lauf().AktuelleGruppe = QStringLiteral("3a/");
    lauf().AktuellesKonto = QStringLiteral("Lena._");
    WindowRegistry registry;
    registerOneLineLevelWindow(registry);
    auto *window = registry.window<OneLineLevelWindow>(OneLineLevelWindow::Name);
    window->show();
    QWidget *form = window->form();
    // The first show and paint happen here, outside the measured keys.
    QApplication::processEvents();

    const QString keys = Line + QLatin1Char('\r');
    std::vector<double> micros;
    qsizetype next = 0;
    QElapsedTimer timer;
    // Each sample runs from sending the key until the posted events, the repaint among them, are
    // handled.
    for (auto _ : state) {
        timer.start();
        sendKey(form, keys.at(next));
        QApplication::processEvents();
        micros.push_back(double(timer.nsecsElapsed()) / 1000.0);
        next = (next + 1) % keys.size();
    }
    // Sorted for the indices: with 2000 samples the median is micros[1000] and p90 is
    // micros[1800].
    std::sort(micros.begin(), micros.end());
    if (!micros.empty()) {
        state.counters["median_us"] = micros[micros.size() / 2];
        state.counters["p90_us"] = micros[micros.size() * 9 / 10];
    }
    state.counters["passes"] = window->level().passNumber() - 1;
    // The window is unloaded while the temporary folder still exists, since dir is destroyed only
    // at the end of this scope.
    window->unload();
    QApplication::processEvents();
}
BENCHMARK(judgedKeyWithAccountsInTheGroup)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(2000)
    ->Arg(1)
    ->Arg(1000);

} // namespace
