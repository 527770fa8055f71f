#pragma once

#include "games/gameletters.h"
#include "platform/result.h"
#include "records/kinderkonto.h"
#include "records/kursstand.h"
#include "records/satzwert.h"

#include <QString>
#include <functional>
#include <optional>

// What the three games read and write in the child's account: where the
// child stands in the course and the level text there, and the game's high
// score, read at every set-up and stored at the end of a game when beaten.
namespace tpx {

// Where the games differ in what they read and store.
struct GameKind final {
    int uebung;                // the game's number in the exercise table
    Kontosatz highScoreRecord; // 37, 38 or 39
    LetterRule letters;

    // Its title (`UebungsTitel`, `LblÜb`) and window name, from the exercise table.
    const QString &titel() const;
    const QString &fenster() const;
};

namespace games {
inline constexpr GameKind Wolken{3, Kontosatz::KontoHighWolken, LetterRule::TwoDifferent};
inline constexpr GameKind Tetris{4, Kontosatz::KontoHighSteine, LetterRule::TwoDifferent};
inline constexpr GameKind Fliessband{5, Kontosatz::KontoHighFliessband, LetterRule::OnePerStone};
} // namespace games

// A high score as the games hold it: a record that reads as 0 or empty, as
// no number at all, or as NaN or infinity, is the Integer 0; any other number
// keeps its kind.
Satzwert highScoreFrom(const Satzwert &stored);

// What a set-up reads (steps 1 to 3 of every game's `Startaufstellung`).
struct GameSetup final {
    // The place played, as the course would play it; after the course's end
    // the last level of the last lesson.
    LevelPlace place;
    // `StufeText`, every character, spaces included.
    QString levelText;
    Satzwert highScore = Satzwert::fromInteger(0);
    // German: why the game can't start (a lesson file missing or cut short, a
    // level text without letters for the game's rule); empty when it can.
    QString problem;
    // The data folder didn't answer: `problem` says so, and the set-up is
    // worth trying again.
    bool outage = false;
    // The account's file is no account, or has a second name: `problem`
    // says so, and no lesson or high score is shown, since any would be a
    // default rather than the child's.
    bool kontoUnbenutzbar = false;

    bool playable() const { return problem.isEmpty(); }
    // `LblLektion`: "Lektion 3 (Stufe 5)".
    QString lessonText() const;
};

// Reads the set-up from the account file and the lesson file of its place,
// the account checked as its choice checks it (a file that is no account
// gives kontoUnbenutzbar). Creates and writes nothing.
GameSetup gameSetUp(const Kinderkonto &konto, const QString &datenablage, const GameKind &kind);

// The part of a game's end that touches the file (the common core's steps 1
// to 3): the record is read again; a score above the high score shown goes
// into it, in the score's own kind.
struct HighScore final {
    Satzwert shown;      // the high score shown from now on
    bool beaten = false; // it now exceeds the record as it was read
};

// Whether score `a` is above `b`: numbers compare by value, whatever their kinds.
bool scoreAbove(const Satzwert &a, const Satzwert &b);

// The high score, or the German message of a failed write (the account is
// gone: nothing is created) or of a record that can't be read or written
// just now (Unreachable: nothing is written).
using HighScoreResult = Result<HighScore, WriteError>;
HighScoreResult highScoreAtGameOver(const Kinderkonto &konto, Kontosatz record,
                                    const Satzwert &score, const Satzwert &shown);

// A score kept from a game's end that the data folder could not take is
// stored later: the record is read again and the score goes in only when it
// is above the record now.
HighScoreResult keptHighScoreStored(const Kinderkonto &konto, Kontosatz record,
                                    const Satzwert &score);

// The account a set-up read, as a game's kept score remembers it: `name`
// tells it from the other accounts of the run (its file's path), and
// `store` stores a kept score into that account's file, whatever account
// the run has switched to since.
struct KeptAccount final {
    QString name;
    std::function<HighScoreResult(const Satzwert &score)> store;
};

// The account a game works on: its set-up and the storing of its high
// score. The windows use the account of the run; tests give their own.
struct GameFiles final {
    // The set-up, or nothing while its reads are on the way: the run's
    // account is read behind the run's writes, off the window's thread (see
    // BackgroundRead), and a later call takes the set-up once it has come.
    std::function<std::optional<GameSetup>()> setUp;
    std::function<HighScoreResult(const Satzwert &score, const Satzwert &shown)> gameOver;
    // The account the last set-up read. Without it (a single account) every
    // kept score is that account's.
    std::function<KeptAccount()> account;
    // Takes a score the data folder has not taken yet when its window goes:
    // it belongs to the run from then on and is stored once the share
    // answers, whatever window is open by then. Without it the score stays
    // kept with the game.
    std::function<void(const KeptAccount &account, const Satzwert &score)> keep;
    // For a set-up read behind the writes: whether its reads have come (the
    // next setUp() takes them), whether they have waited so long that the
    // data folder is to be said not to answer, and the forgetting of reads
    // on the way when the window loads anew (it may serve another child).
    // Empty where setUp() reads in place.
    std::function<bool()> setUpReady;
    std::function<bool()> setUpOverdue;
    std::function<void()> dropSetUp;

    static GameFiles ofAccount(const QString &kontoPfad, const QString &datenablage,
                               const GameKind &kind);
    // The account of the run (`Datenablage`, `AktuelleGruppe`,
    // `AktuellesKonto`), found at each set-up and kept for that game's end;
    // the set-up's reads run behind the run's writes.
    static GameFiles ofRun(const GameKind &kind);
};

} // namespace tpx
