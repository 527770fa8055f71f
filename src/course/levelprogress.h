#pragma once

#include "records/kinderkonto.h"
#include "records/kursstand.h"
#include "records/satzwert.h"

#include <QChar>
#include <QString>
#include <QtGlobal>
#include <optional>
#include <vector>

namespace tpx {

// The rules both level windows share: the running typing accuracy
// (`GenauigkeitAktualisieren`), the place of the child in the course and its
// advance at the end of a level (`StufeWeiterschalten`), and what a pass
// set-up reads. None of them touches a file: the windows read and write the
// account through the record files and hand the values to these rules.

// ---- Accuracy ---------------------------------------------------------------

inline constexpr double kDefaultAccuracy = 100.0;
// The lowest accuracy ever stored. An exact 0 would read back as "empty" and
// so as 100, the very opposite of what the child typed.
inline constexpr double kAccuracyFloor = 0.01;

// Record 36 as the windows use it: empty or 0 counts as 100 (a new account
// holds Integer 0). A value that is no number at all counts as empty too.
double accuracyFromRecord(const Satzwert &stored);

// A′ = (A × N + 100 × (p − e) / p) / (N + 1): the stored value weighs as much
// as the lesson number, the pass so far (e errors up to cell p) as 1. Never
// rounded; never below kAccuracyFloor. A cell below 1 changes nothing.
double accuracyAfterKey(double accuracy, int lesson, int cell, int errors);

// "###0.00 %" with German digits: "87,50 %", "93,33 %", "100,00 %".
QString accuracyText(double accuracy);

// ---- A pass set-up and what the level models report -------------------------

// What a level window reads when it sets up a pass (`Startaufstellung`):
// records 29 to 36 of the account, with their defaults in place, and the
// level of the lesson file.
struct LevelSetup {
    LevelPlace place;        // records 32, 33 as played (see placeToPlay)
    LevelPlace stored;       // records 32, 33 as read, which the advance compares
    int levelCount = 1;      // L, `StufenAnzahl` of the place's lesson
    int requiredPasses = 1;  // R, record 34; empty or 0 reads as 1
    double pace = 10;        // record 35: tenths of a second per character; empty or 0 reads as 10
    bool timeOption = false; // record 31 is not 0
    bool booklet = false;    // record 29 is 1 (one-line window only)
    bool strict = false;     // record 30 is 1 (one-line window only)
    double accuracy = kDefaultAccuracy; // record 36, for the display at the set-up
    QString levelText;                  // `StufeText`

    int lesson() const { return place.lessonNumber(); }
    int level() const { return place.levelNumber(); }
};

// The set-up from records 29 to 36 as read (`Kinderkonto::liesStand`, with
// the defaults in place), the place to play (see placeToPlay), and the
// level count and text of that place's lesson file. Records 29 and 30 switch
// their option on with the value 1, record 31 with any value but 0.
LevelSetup makeLevelSetup(const Kontostand &stand, const LevelPlace &place, int levelCount,
                          const QString &levelText);

// The outcome of reading a set-up: the set-up, or the German message that
// the window shows before it goes back to the course home; Unreachable when
// the data folder can't be reached just now.
using SetupResult = Result<LevelSetup, WriteError>;

// One thing a level window has to do after a call of its model, in order.
struct LevelEvent {
    enum class Kind {
        Flash, // character: flash its key (`TastenLeuchten`), with the click where the window has
               // one
        Sound, // text: the file to play (`KlangSpielen`)
        Accuracy, // cell, errors: `GenauigkeitAktualisieren`(N, cell, errors) has stored A′; show
                  // it
        PassSetUp,    // a pass was set up: re-arm the key guard, show lesson, counters and accuracy
        PassEnded,    // successful: whether the pass counts (one-line window)
        PauseStarted, // strict mode: the pass restarts after the pause
        TimeUp,       // the time of the pass ran out: the new-try button shows
        LevelDone,    // `StufeWeiterschalten` has stored the next place: go back to the course home
        Failed,       // text: the German message; show it and go back to the course home
        Outage,  // text: the data folder can't be reached just now; say so (once per outage), the
                 // level goes on and the next key stores again
        // text: as Outage, at the advance, which waits for the data folder; said even when the
        // outage was told already
        AdvancePending,
        // text: a key's accuracy could not be stored for a missing right to write the account;
        // say so (once, until a write succeeds), the level goes on
        NoRight,
        KeyDown, // cell: the virtual key of a key going down (the special keys flash)
        KeyUp,   // cell: the virtual key of a key coming up
    };

    Kind kind;
    QChar character;
    QString text;
    int cell = 0;
    int errors = 0;
    bool successful = false;

    static LevelEvent flash(QChar c) { return {Kind::Flash, c, {}, 0, 0, false}; }
    static LevelEvent sound(const QString &file) { return {Kind::Sound, {}, file, 0, 0, false}; }
    static LevelEvent accuracy(int cell, int errors)
    {
        return {Kind::Accuracy, {}, {}, cell, errors, false};
    }
    static LevelEvent simple(Kind kind) { return {kind, {}, {}, 0, 0, false}; }
    static LevelEvent passEnded(bool ok) { return {Kind::PassEnded, {}, {}, 0, 0, ok}; }
    static LevelEvent failed(const QString &m) { return {Kind::Failed, {}, m, 0, 0, false}; }
    static LevelEvent outage(const QString &m) { return {Kind::Outage, {}, m, 0, 0, false}; }
    static LevelEvent noRight(const QString &m) { return {Kind::NoRight, {}, m, 0, 0, false}; }
    static LevelEvent advancePending(const QString &m)
    {
        return {Kind::AdvancePending, {}, m, 0, 0, false};
    }
    static LevelEvent keyDown(int vk) { return {Kind::KeyDown, {}, {}, vk, 0, false}; }
    static LevelEvent keyUp(int vk) { return {Kind::KeyUp, {}, {}, vk, 0, false}; }

    friend bool operator==(const LevelEvent &, const LevelEvent &) = default;
};

using LevelEvents = std::vector<LevelEvent>;

} // namespace tpx
