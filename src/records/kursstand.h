#pragma once

#include "records/kinderkonto.h"
#include "records/lektionsplan.h"
#include "records/satzwert.h"

#include <QString>
#include <optional>

// Where a child stands in the course: records 32 and 33 with their defaults,
// the place that is played from them and the lesson data of that place. The
// course, the games and the settings mode all read it, so it lives with the
// records; the course's own arithmetic of accuracy and passes does not.
namespace tpx {

// A lesson above the last one means the whole course is done.
inline bool kursBeendet(int lektion)
{
    return lektion > KursLektionen;
}

// Where a child stands in the course: lesson N (record 32) and level k
// (record 33), each of the kind it was read with, so that a number written
// back keeps its kind (an Integer stays an Integer, a Long a Long).
struct LevelPlace {
    Satzwert lesson = Satzwert::fromInteger(1);
    Satzwert level = Satzwert::fromInteger(1);

    int lessonNumber() const;
    int levelNumber() const;
    // Same numbers of the same kinds.
    friend bool operator==(const LevelPlace &a, const LevelPlace &b);
};

// A stored number as a whole number: rounded, clamped to int, 0 for a value
// that is no finite number.
int wholeNumber(const Satzwert &value);

// The place the child plays. A stored level above the lesson's level count
// (the lesson file changed after the level was stored) can never be typed:
// it stands for the first level of the next lesson. The place moves there in
// memory only; the next advance stores it. levelCount is L of the stored
// lesson; when the lesson moved on, the caller reads the next lesson's file.
LevelPlace placeToPlay(const LevelPlace &stored, int levelCount);

// `StufeWeiterschalten`'s arithmetic: the next level, or level 1 of the next
// lesson after the last level. levelCount is L of the place's lesson. After
// the last level of lesson 30 this gives lesson 31, level 1: the course is
// finished. Both numbers are to be written, also when only the level changed.
LevelPlace placeAfterLevel(const LevelPlace &place, int levelCount);

// "Lektion 3 (Stufe 5)", the lesson label of the level windows and the games.
QString lessonAndLevelText(int lesson, int level);

// Where the child of an account stands in the course, as the course home and
// both level windows read it.
struct Kursstand final {
    // Records 29 to 41, the readers' defaults in place (in memory only).
    Kontostand konto;
    // Records 32 and 33 as stored, in their kinds; empty or 0 reads as 1.
    LevelPlace gespeichert;
    // The place to play. A stored level above the lesson's level count (the
    // lesson file changed after it was stored) stands for level 1 of the next
    // lesson; the next advance stores that.
    LevelPlace platz;
    // The lesson file's data for the place, or the German message why they
    // are missing; a failure without a message when the course is finished.
    LektionsplanErgebnis lektionsdaten = LektionsplanErgebnis::failure(QString());
    // The account or the lesson file could not be read because the data
    // folder can't be reached just now (the lesson data's message says so):
    // the place above is no more than a default and must not be played or
    // written.
    bool ausfall() const
    {
        return !lektionsdaten.ok() && lektionsdaten.error() == WriteError::Unreachable;
    }
    // The account's file is no account, or has a second name: the child
    // can't use it, and what the lesson data's message says is all there is
    // to show (the place above is no more than a default, never the child's).
    bool kontoUnbenutzbar() const
    {
        return !lektionsdaten.ok() && formRefused(lektionsdaten.error());
    }
    // Lines 1 to 3 of the lesson file (level count, kind, title), also when
    // the level's block is missing.
    std::optional<Lektionsstufe> lektionskopf;

    int lektion() const { return platz.lessonNumber(); }
    int stufe() const { return platz.levelNumber(); }
    // After the last level of lesson 30: lesson 31 and above.
    bool kursBeendet() const { return tpx::kursBeendet(lektion()); }
    // The lesson data are there, so the level can be played.
    bool spielbar() const { return !kursBeendet() && lektionsdaten.ok(); }
};

// What a reader plays once the course is done (lesson 31 and above): the
// course nothing; the games, which need a level text to draw from, the last
// level of the last lesson.
enum class NachKursende { NichtsSpielen, LetzteStufeSpielen };

// How a reader looks at the account file: a window that opens the account
// checks it as the choice of the account does, in its one opening (see
// Kinderkonto::liesStandBeimOeffnen); the others read its records whatever
// the file's length.
enum class Kontopruefung { Keine, BeimOeffnen };

// Reads the account file `konto` and the lesson file of its place in
// the data folder `datenablage` (ending in "/"). Creates and writes nothing;
// a missing account reads as a new one (lesson 1, level 1); an account whose
// path could not be built gives its message, and so does one that can't be
// reached just now (ausfall()). Lesson files are taken from `vorrat` where
// it holds them. `gelesen`: records 29 to 41 that an opening of the account
// read a moment ago, taken in place of a reading of the account.
Kursstand kursstandLesen(const Kinderkonto &konto, const QString &datenablage,
                         NachKursende nachKursende = NachKursende::NichtsSpielen,
                         Lektionsvorrat *vorrat = nullptr, const Kontostand *gelesen = nullptr,
                         Kontopruefung pruefung = Kontopruefung::Keine);
// The same for the account of the run (`AktuelleGruppe`, `AktuellesKonto`,
// `Datenablage`).
Kursstand kursstandImLauf();

} // namespace tpx
