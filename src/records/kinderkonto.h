#pragma once

#include "records/datafolder.h"
#include "records/safefiles.h"
#include "records/satzspeicher.h"
#include "records/satzwert.h"

#include <QString>
#include <functional>
#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

namespace tpx {

// The records of an account file that mean something; all others (1-10,
// 12-28, 42-100) are reserved and hold Integer 0 from the creation on.
enum class Kontosatz : int {
    KontoKennung = 11,        // not empty: the account exists
    KontoVorlage = 29,        // Integer 1: types from the printed booklet
    KontoDurchgang = 30,      // Integer 1: a counted error restarts the pass
    KontoBalken = 31,         // Integer 1: practice with time
    KontoLektion = 32,        // Long from the settings, else the kind read
    KontoStufe = 33,          // as KontoLektion
    KontoWdh = 34,            // passes without error per level, Long from the settings
    KontoSpeed = 35,          // tenths of a second per letter, Long from the settings
    KontoGenau = 36,          // running accuracy in percent, Double
    KontoHighWolken = 37,     // high scores, in the kind the game holds them
    KontoHighSteine = 38,     //
    KontoHighFliessband = 39, //
    KontoTexte = 40,          // texts finished, Integer
    KontoAnschlaege = 41,     // keystrokes per minute, Text at first, later Double
};

inline constexpr int kontoSaetze = 100;

// Records 29 to 41 as the readers see them, defaults already in place.
struct Kontostand final {
    Satzwert vorlage;
    Satzwert durchgang;
    Satzwert balken;
    Satzwert lektion;
    Satzwert stufe;
    Satzwert wdh;
    Satzwert speed;
    Satzwert genau;
    Satzwert highWolken;
    Satzwert highSteine;
    Satzwert highFliessband;
    Satzwert texte;
    Satzwert anschlaege;
};

// What a reader puts in place of a value read, in memory only: lesson,
// level and passes 1, pace 10, accuracy 100 where the record holds 0 or
// nothing; scores and counts 0 where it holds nothing. The three options
// (29-31) keep what they hold, since empty counts as 0 there anyway.
Satzwert mitVorgabe(Kontosatz satz, const Satzwert &gelesen);

// The child's name of an account file or its path: "Anna._" gives "Anna".
QString kontoName(const QString &datei);

// Records 29 to 41 with the defaults of a new account, all records empty:
// what a read that failed shows.
Kontostand leererKontostand();

// Why the settings mode leaves the file at `path` alone: it is no account
// (see Kinderkonto::keinKonto).
QString keinKontoText(const QString &path);

// Why the settings mode can't show the account file at `path`: it has a
// second (hard) name or is a link. The account is fine; the second name is
// what is to go, and the text says how an administrator finds it.
QString zweiterNameText(const QString &path);

// How an attempt to create an account ended.
struct [[nodiscard]] Kontoanlage final {
    enum class Ausgang { Angelegt, SchonVorhanden, Abgelehnt, Fehler };

    Ausgang ausgang;
    QString meldung; // German, when refused or failed

    bool ok() const { return ausgang == Ausgang::Angelegt || ausgang == Ausgang::SchonVorhanden; }
};

// A child's account file `<group folder><name>._`. Only the creation of an
// account brings the file into being: every other write goes into the file
// that is there, and when it is gone (deleted on another computer) the write
// fails with a German message, so that a deleted account never comes back.
//
// A Kinderkonto keeps the path it was given. One made by imLauf() or for a
// group and name takes the path kept for the run, or finds its file once,
// names compared without regard to case, and keeps the path for the run
// (DataFolder::kinderkontoGemerkt); it holds its group folder open, and
// looks again only when an access finds no file there (its name changed
// case on another computer): a window that writes on every key or tick
// holds one, so that a write opens the one file, and opening a window lists
// no folder, however many groups and accounts there are.
class Kinderkonto final {
  public:
    // `root`: the data folder the path lies in (see Satzspeicher).
    explicit Kinderkonto(QString path, QString root = QString());
    explicit Kinderkonto(const PathResult &path) : Kinderkonto(path.path(), path.root()) {}
    // The account `konto` of the group, found now, its folder held open.
    Kinderkonto(const DataFolder &folder, const QString &gruppe, const QString &konto);
    // The account of the run (`AktuelleGruppe`, `AktuellesKonto`), found now.
    static Kinderkonto imLauf();
    static PathResult pfadImLauf();

    const QString &path() const { return file_.path(); }
    // German, when the path could not be built (no group or account chosen,
    // a name the data folder can't hold): reads are empty, writes fail with it.
    const QString &fehler() const { return fehler_; }
    bool exists() const { return file_.exists(); }
    // Holds the file's folder open from now on (see Satzspeicher), for an
    // account written again and again under the name it was given.
    void ordnerHalten() { file_.holdFolder(); }

    // As stored; empty when the file or the record is missing.
    Satzwert lies(Kontosatz satz) const;
    // Records 29 to 41 in one opening, with the defaults.
    Kontostand liesStand() const;
    // Records `erster` to `letzter` as stored, in one opening; Unreachable
    // when the data folder can't be reached just now. A reader that writes
    // what it read, or shows where the child stands, takes these, so that
    // an outage is never taken for a new account.
    ReadResult liesGeprueft(Kontosatz erster, Kontosatz letzter) const;
    Result<Kontostand, WriteError> liesStandGeprueft() const;
    // Records 29 to 41 as a window that opens the account reads them: with
    // the check the choice of the account makes (see unbenutzbar()), in the
    // same one opening, so that a file another user emptied, cut short or
    // lengthened since the child chose it shows no figures that are not the
    // child's. A file that is no account is WrongForm, one with a second
    // name Linked, each with its message; a missing file reads as a new
    // account, as every read does.
    Result<Kontostand, WriteError> liesStandBeimOeffnen() const;

    // Nothing when the file is an account as the program makes it (exactly
    // 100 records, record 11 set), the check the creation makes of a file
    // that is there already. Otherwise why not: Missing, Unreachable just
    // now, or Refused for a file of another kind, which the settings never
    // write into: it may be anyone's.
    std::optional<FileFailure> keinKonto() const;

    // Every write of the account holds to that check: a file that is no
    // account (WrongForm) or that is a link or has a second name (Linked)
    // is not written, and the failure says why in the child's words (in the
    // teacher's while the settings mode is open: keinKontoText,
    // zweiterNameText). The checked reads give the same for a file they
    // can't open (a link, a second name, a folder), never empty records;
    // a file of another length they read for its records. Here: nothing
    // when the account can be used, or when it is missing or can't be
    // reached just now (told where they are met); else that message. For
    // the choice of an account, one opening of the file.
    std::optional<QString> unbenutzbar() const;

    WriteResult schreibe(Kontosatz satz, const Satzwert &wert) const;
    // Several records in one opening (the settings write 29 to 35 together).
    WriteResult schreibe(std::initializer_list<std::pair<Kontosatz, Satzwert>> werte) const;
    // Reads the record as stored and writes what `aenderung` makes of it, in
    // one opening of the file (the accuracy on every judged key).
    WriteResult aendere(Kontosatz satz, const Satzspeicher::Change &aenderung) const;
    // The same for one of records 29 to 41, with the records 29 to 41 read
    // in that opening given back in `stand` as the file holds them after the
    // write (with the defaults), once it went through.
    WriteResult aendere(Kontosatz satz, const Satzspeicher::Change &aenderung,
                        std::optional<Kontostand> &stand) const;
    // Reads records 29 to 41 and writes the records `aenderung` makes of
    // them (with the defaults in place), in one opening: a change that
    // depends on what another computer stored meanwhile (the advance writes
    // the next place only from the place the level was set up at). Nothing
    // returned writes nothing. `stand` as above.
    using Aenderungen = std::vector<std::pair<Kontosatz, Satzwert>>;
    WriteResult aendere(const std::function<Aenderungen(const Kontostand &)> &aenderung,
                        std::optional<Kontostand> &stand) const;

    // Creates the account `name` in the group: records 1 to 100 Integer 0,
    // then record 34 Integer 3; an account that is there already is left
    // untouched. The name passes the name rule first.
    static Kontoanlage anlegen(const DataFolder &folder, const QString &gruppe,
                               const QString &name);
    // The same for a path already built. The file is created exclusively:
    // a file that is there (in any spelling, on a case-insensitive share)
    // is never written. It counts as the account when it is one as the
    // program makes it (100 records, record 11 set); anything else of that
    // name (another user's file, a folder, a link) is refused with a
    // message that names it, since adopting it would leave the account to
    // whoever made the file.
    static Kontoanlage anlegen(const QString &path, const QString &root = QString());

    // Deletes the account whose file the group's list shows as `dateiname`
    // ("Anna._", spelt as listed), then the plain files of its account
    // folder ("Anna/"); the folder and any folder inside it stay, and so
    // does everything when the file can't be deleted. No link is followed:
    // a link among the files is left alone. A file "._" has no account
    // folder: the group's own files are never touched. Whether a file of
    // the account folder could be deleted is not told.
    static Result<void, FileFailure> loeschen(const DataFolder &folder, const QString &gruppe,
                                              const QString &dateiname);

  private:
    struct Fundort {
        QString root;
        QString gruppe;
        QString konto;
    };

    WriteResult missingAccount() const;
    // Records 29 to 41 read and changed in one opening (both aendere with
    // `stand`).
    WriteResult aendereStand(const Satzspeicher::ChangeRecords &aenderung,
                             std::optional<Kontostand> &stand) const;
    QString unbenutzbarText(WriteError grund) const;
    // Why a write went nowhere the data folder holds (WriteError::Moved).
    QString verschobenText() const;
    // Runs `write`; when it finds the file gone, the file is looked for again
    // and, found under another spelling, written there once more.
    WriteResult mitNeuerSuche(const std::function<WriteResult()> &write) const;
    // After an access found no file at the path: forgets the path as kept
    // for the run and looks for the file again; true when the access is to
    // be tried once more (`wasHeld`: the folder was held before it).
    bool neuSuchen(bool wasHeld) const;

    // Looked up again only after a failed write, hence mutable.
    mutable Satzspeicher file_;
    std::optional<Fundort> fundort_;
    QString fehler_;
};

} // namespace tpx
