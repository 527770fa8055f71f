#pragma once

#include "course/levelprogress.h"
#include "course/levelrecords.h"
#include "records/backgroundread.h"
#include "records/backgroundwriter.h"
#include "records/kinderkonto.h"
#include "records/lektionsplan.h"

#include <QString>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace tpx {

// The child's account as both level windows use it: read at every pass
// set-up, written on every judged key and when a level is done. The level
// models call it themselves, in the order of the course's rules, so that a
// set-up always sees what the keys before it have stored.
class LevelAccount {
  public:
    virtual ~LevelAccount() = default;

    // `Startaufstellung`'s reading: records 29 to 36 and the lesson data of
    // the place, or the German message why the level can't be played.
    // `gelesen`: the account's records as a write of this level read them
    // in its opening, so that the account is not opened again for them.
    virtual SetupResult startaufstellung(const Kontostand *gelesen = nullptr) = 0;
    // `GenauigkeitAktualisieren`(N, p, e): A′ into record 36.
    virtual Genauigkeit GenauigkeitAktualisieren(int lesson, int cell, int errors) = 0;
    // The storing part of `StufeWeiterschalten`: the place after `played`,
    // stored only while the account holds `stored`, the place the level was
    // set up from.
    virtual Weiterschaltung StufeWeiterschalten(const LevelPlace &stored, const LevelPlace &played,
                                                int levelCount) = 0;

    // An account that stores in the background (RunAccount) returns from a
    // key or an advance before its write is done: an update that comes back
    // with `spaeter` set shows the value the key gives, and its outcome
    // follows through nachgereicht(); an advance that comes back with
    // `spaeter` is asked again until its outcome is there. Others store in
    // place and have none of this.
    // Whether a write of a key is still to be done or reported.
    virtual bool schreibtNoch() const { return false; }
    // The outcomes of the keys' writes that finished since the last call,
    // in order; each is as GenauigkeitAktualisieren would have returned it.
    virtual std::vector<Genauigkeit> nachgereicht() { return {}; }
    // Whether a write has waited so long, or the data folder refused it
    // for an outage, that the child is to be told the data folder does not
    // answer, although nothing is lost.
    virtual bool haengt() const { return false; }
    // A key came: a write the data folder did not take is tried again now
    // rather than at its time.
    virtual void nochmalVersuchen() {}
    // An account that reads its first set-up in the background: whether
    // those reads are still on the way (the first call gives them), and
    // whether they have waited so long that the child is to be told the
    // data folder does not answer. Once they are there, startaufstellung()
    // gives what they read.
    virtual bool oeffnetNoch() { return false; }
    virtual bool oeffnenUeberfaellig() const { return false; }
};

// The account of the run (`Datenablage`, `AktuelleGruppe`, `AktuellesKonto`),
// found at the first set-up after the window opened and kept until release():
// a judged key then opens the one file and lists no folder, however many
// groups and accounts there are. The file is looked for again only when an
// opening fails (see Kinderkonto). The lesson files read are kept as long
// (see Lektionsvorrat): a pass end reads the account alone.
class RunAccount final : public LevelAccount {
  public:
    SetupResult startaufstellung(const Kontostand *gelesen = nullptr) override;
    // The key's write goes to the run's BackgroundWriter. Where it is done
    // within the key's wait (a local disk), this returns its outcome as a
    // write in place would; otherwise the value the key gives, with
    // `spaeter` set, and the keys that follow join the writes behind it. A
    // write the data folder could not take keeps its keys and its place in
    // the run's queue (BackgroundWriter::submitKept): nothing typed is lost
    // once the share answers again, whatever window is open by then.
    Genauigkeit GenauigkeitAktualisieren(int lesson, int cell, int errors) override;
    // Stored behind the keys' writes, also kept in the run's queue; waited
    // for as long as a key is, and asked again until its outcome is there.
    Weiterschaltung StufeWeiterschalten(const LevelPlace &stored, const LevelPlace &played,
                                        int levelCount) override;
    bool schreibtNoch() const override;
    std::vector<Genauigkeit> nachgereicht() override;
    bool haengt() const override;
    void nochmalVersuchen() override;
    // The account is found and read, with the lesson file of its place, on
    // the run's writer, behind the writes before it: a share that does not
    // answer holds the writer, never the window, which is on the screen at
    // once. The account is checked as its choice on the title page is. A
    // read the share did not answer is given again every two seconds.
    bool oeffnetNoch() override;
    bool oeffnenUeberfaellig() const override;

    // How long a write may take before the child is told that the data
    // folder does not answer.
    static constexpr std::chrono::milliseconds kWarteBisAusfall{2000};

    // Lets the account go, when the window unloads: the next window may be
    // another child's. Writes on the way or kept finish for this one.
    void release();

  private:
    // What the window's thread and the writes of its keys share.
    struct Tasten {
        std::mutex mutex;
        std::vector<Tastenwertung> offen; // judged, not taken by a write yet
        bool schreibenGeplant = false;    // a write that takes them is queued
        std::vector<Genauigkeit> ergebnisse;
        std::optional<BackgroundWriter::Ticket> letzte; // the last write given
    };
    struct Weiterschalten {
        BackgroundWriter::Ticket ticket = 0;
        std::optional<Weiterschaltung> ergebnis;
    };

    struct Eroeffnung {
        Kinderkonto konto;
        Lektionsvorrat lektionen;
        SetupResult einrichtung;
    };

    const Kinderkonto &konto();
    void schreibenPlanen();

    std::optional<Kinderkonto> konto_;
    Lektionsvorrat lektionen_;
    BackgroundRead<Eroeffnung> eroeffnung_;
    // What the opening's reads set up, for the first startaufstellung().
    std::optional<SetupResult> ersteEinrichtung_;
    // When the opening's last read found the share away.
    std::optional<BackgroundWriter::Clock::time_point> ausfallSeit_;
    std::shared_ptr<Tasten> tasten_ = std::make_shared<Tasten>();
    std::shared_ptr<Weiterschalten> weiter_;
    // The accuracy as the last key left it, for the value a key gives while
    // its write is on the way.
    double genau_ = kDefaultAccuracy;
};

// One account file of a data folder (`datenablage` ends in "/"): two of them
// on one file are two computers on one shared account.
class FileAccount final : public LevelAccount {
  public:
    FileAccount(Kinderkonto konto, QString datenablage);

    SetupResult startaufstellung(const Kontostand *gelesen = nullptr) override;
    Genauigkeit GenauigkeitAktualisieren(int lesson, int cell, int errors) override;
    Weiterschaltung StufeWeiterschalten(const LevelPlace &stored, const LevelPlace &played,
                                        int levelCount) override;

  private:
    Kinderkonto konto_;
    QString datenablage_;
};

// The account steps of a level model, each reported as events: what the set-up
// read, the accuracy as last read or stored, and the advance. A failed read
// or write ends the level with a Failed event that carries the German message.
class LevelAccountSteps final {
  public:
    explicit LevelAccountSteps(LevelAccount &account) : account_(account) {}

    // Reads a pass set-up. False (with a Failed event) when the level can't be
    // played. A set-up that finds the account at another place than the one
    // before (moved on by another copy of the program, or by the teacher)
    // reports it in placeChanged(): the counts of the old level don't belong
    // to the new one. `nachTaste`: the set-up follows a judged key of this
    // same event: it takes the records the last write of this level read
    // since the last set-up, rather than opening the account again. While
    // a key's write is still on the way, at any set-up after the first, the
    // freshest of them stands for the account (a place the teacher stored
    // shows at the next pass end after a write saw it), and without one the
    // pass is set up as the last one was: the window's thread never waits
    // for a share the writes wait for. Any other set-up reads the account
    // afresh.
    bool setUp(LevelEvents &events, bool nachTaste = false);
    // `GenauigkeitAktualisieren` for the set-up's lesson; an Accuracy event,
    // or false with a Failed event when record 36 could not be written. A
    // data folder that can't be reached (Outage) or a missing right to write
    // the account (NoRight) is told and the level goes on.
    bool updateAccuracy(int cell, int errors, LevelEvents &events);
    // The outcomes of keys stored in the background since the last call,
    // as updateAccuracy reports them (Outage, NoRight, Failed, Accuracy),
    // an Outage once while a write waits longer than the child should (see
    // RunAccount), and the outcome of an advance on its way. The window
    // asks while writes are on the way.
    void nachreichen(LevelEvents &events);
    bool schreibtNoch() const { return account_.schreibtNoch(); }
    // The first set-up's reads are still on the way (see
    // LevelAccount::oeffnetNoch): setUp() set nothing up, and the level
    // asks again until they are there. Once they have waited too long it
    // gives an Outage event, once.
    bool oeffnetNoch() const { return oeffnet_; }
    // Something of the account is still on the way: the window asks again.
    bool wartet() const { return schreibtNoch() || advancePending() || oeffnetNoch(); }
    // `StufeWeiterschalten` from the set-up's place: LevelDone, or Failed
    // when records 32 and 33 could not be written. An advance on its way
    // stays pending (advancePending()) until its outcome is there; one the
    // data folder does not take just now gives an AdvancePending event
    // once. An account that holds another place than the set-up read
    // stores nothing: placeMoved() then holds what it holds.
    void advance(LevelEvents &events);
    // Whether an advance waits for its outcome.
    bool advancePending() const { return pending_.has_value(); }
    // A key came after the level was done: the pending advance is tried
    // again at once, and its outcome taken if it is there. The place played
    // is the one of the first try, so the advance is never counted twice.
    void retryAdvance(LevelEvents &events);
    // Once, after an advance found the account at another place: true, and
    // the next set-up with `nachTaste` takes that place, which the level
    // then plays from its first pass.
    bool takeMovedPlace();
    // Whether the last write told an outage or a missing right (and the
    // advance, if one waits, is not stored yet): no write has gone through
    // since.
    bool stoerung() const { return stoerung_; }

    const LevelSetup &setup() const { return setup_; }
    bool placeChanged() const { return placeChanged_; }
    // The accuracy the label shows: as read at the set-up, then as stored.
    double accuracy() const { return accuracy_; }
    // The place stored by the advance.
    const LevelPlace &storedPlace() const { return stored_; }

  private:
    LevelAccount &account_;
    LevelSetup setup_;
    bool hasSetup_ = false;
    bool placeChanged_ = false;
    double accuracy_ = kDefaultAccuracy;
    LevelPlace stored_;
    // The account's records as the last write of this level read them since
    // the last set-up (see setUp).
    std::optional<Kontostand> lastRead_;
    struct Pending {
        LevelPlace stored;
        LevelPlace played;
        int levelCount;
    };
    std::optional<Pending> pending_;
    bool pendingTold_ = false;
    bool moved_ = false;
    bool stoerung_ = false;
    bool oeffnet_ = false;
    bool oeffnenGesagt_ = false;

    void store(const Pending &advance, LevelEvents &events);
    bool takeAccuracy(Genauigkeit updated, int cell, int errors, LevelEvents &events);
    // An Outage once while the account's writes wait for the share.
    void haengenMelden(LevelEvents &events);
    bool haengtGesagt_ = false;
};

} // namespace tpx
