#pragma once

#include "course/levelprogress.h"
#include "records/kinderkonto.h"
#include "records/kursstand.h"
#include "records/satzwert.h"

#include <QString>
#include <optional>
#include <vector>

// The account side of the course: where a child stands (records 32 to 36 with
// their defaults, and the lesson data of that place), the running accuracy on
// every judged key and the storing of a finished level. The arithmetic lives
// in levelprogress.h; these functions read and write the account file around
// it. Every write goes into the existing account file only: an account that
// was deleted on another computer gives a German message and is not created
// again.
namespace tpx {

// What a level window sets a pass up with (`Startaufstellung`): the place to
// play, its level count and text, records 29 to 36. A finished course or
// lesson data that can't be read give the German message the window shows
// before it goes back to the course home.
SetupResult stufenEinrichtung(const Kursstand &stand);
// The same for an account found when its window opened, with the lesson
// files of the run's data folder, taken from `vorrat` where it holds them:
// a level window's `SetupSource`.
// `gelesen`: records 29 to 41 as an opening of the account just read them
// (the key that ended the pass), in place of a reading of its own.
SetupResult stufenEinrichtung(const Kinderkonto &konto, Lektionsvorrat *vorrat = nullptr,
                              const Kontostand *gelesen = nullptr);

// The outcome of an accuracy update.
struct [[nodiscard]] Genauigkeit final {
    double wert = kDefaultAccuracy; // A′, as computed (stored when ok())
    QString anzeige;                // "87,50 %"
    // The write of record 36, with its German message. WriteError::Unreachable:
    // the data folder can't be reached just now; the window goes on, the next
    // key writes again (from the value stored, as always).
    WriteResult gespeichert = WriteResult::success();
    // Records 29 to 41 as the write's opening read them, record 36 as
    // written, when the write went through.
    std::optional<Kontostand> stand;
    // The write is still on the way (see RunAccount): `wert` is what the
    // key gives, its outcome comes later.
    bool spaeter = false;
};

// `GenauigkeitAktualisieren`(N, p, e) on the account: reads record 36 (empty
// or 0 counts as 100), computes A′ and writes it as a Double, in one opening
// of the file. No value is cached between two keys, so another computer's
// write to record 36 counts; the Kinderkonto only keeps where the file is.
Genauigkeit GenauigkeitAktualisieren(const Kinderkonto &konto, int lektion, int zelle, int fehler);

// One judged key's part in the accuracy.
struct Tastenwertung final {
    int lektion = 1;
    int zelle = 0;
    int fehler = 0;
};
// The same for several keys in the order they were judged, in one opening
// of the file: record 36 as each of them in turn would have left it. The
// keys a share kept waiting are stored together once it answers.
Genauigkeit GenauigkeitAktualisieren(const Kinderkonto &konto,
                                     const std::vector<Tastenwertung> &tasten);

// The outcome of storing a finished level.
struct [[nodiscard]] Weiterschaltung final {
    LevelPlace neu; // the place stored (or to be stored when the write failed)
    // The write of records 32 and 33, with its German message.
    // WriteError::Unreachable: the data folder can't be reached just now; the
    // level keeps the place it played and stores the same advance at its next
    // try.
    WriteResult gespeichert = WriteResult::success();
    // The account held another place than the one the level was set up
    // from: the teacher or another computer moved the child meanwhile. Their
    // place stands, nothing was written, and `stand` holds what the account
    // holds, for the window to take as a pass set-up takes it.
    bool verschoben = false;
    // Records 29 to 41 as the advance read them, once it could read them.
    std::optional<Kontostand> stand;
    // Still on its way (see RunAccount); its outcome follows.
    bool spaeter = false;
    bool kursBeendet() const { return tpx::kursBeendet(neu.lessonNumber()); }
};

// The storing part of `StufeWeiterschalten`: the place after the level done
// at `gespielt` (the place the window played, of a lesson with
// `stufenAnzahl` levels) goes into records 32 and 33, both on every advance,
// in one opening of the file, and only when the account still holds
// `gespeichert`, the place the level was set up from (a level above the
// lesson's count is played as the next lesson's first): an advance never
// puts back a place the teacher or another computer stored meanwhile. The
// numbers keep the kinds they were read with; a level set back to 1 is the
// Integer 1. The window then shows the new lesson and switches back to the
// course home, also after a failed write (after showing the message).
Weiterschaltung StufeWeiterschalten(const Kinderkonto &konto, const LevelPlace &gespeichert,
                                    const LevelPlace &gespielt, int stufenAnzahl);

// The messages of a write that failed because the data folder can't be
// reached just now.
QString tasteNichtGespeichertText();
QString stufeNichtGespeichertText();
// What a write kept for the share holds, in the words the end of the run
// tells it with.
QString tastenUngespeichertText();
QString stufeUngespeichertText();

} // namespace tpx
