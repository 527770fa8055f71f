#include "course/levelaccount.h"

#include "records/datafolder.h"
#include "records/kursstand.h"
#include "records/safefiles.h"
#include "records/satzspeicher.h"
#include "records/sharedstate.h"

#include <utility>
#include <vector>

namespace tpx {

const Kinderkonto &RunAccount::konto()
{
    if (!konto_)
        konto_ = Kinderkonto::imLauf();
    return *konto_;
}

bool RunAccount::oeffnetNoch()
{
    if (konto_)
        return false;
    // A read the share could not answer is given again, as the course home
    // sets itself up again, until the share answers: the child waits in the
    // window with the line that says why, rather than being sent back.
    if (ausfallSeit_ && BackgroundWriter::now() - *ausfallSeit_ < kWarteBisAusfall)
        return true;
    if (!eroeffnung_.running()) {
        // Taken by value: the writer's thread reads nothing of the run.
        const SharedState &state = lauf();
        eroeffnung_.start([root = state.Datenablage, gruppe = state.AktuelleGruppe,
                           name = state.AktuellesKonto] {
            Kinderkonto konto(DataFolder(root), gruppe, name);
            Lektionsvorrat lektionen;
            SetupResult einrichtung = stufenEinrichtung(
                kursstandLesen(konto, root, NachKursende::NichtsSpielen, &lektionen, nullptr,
                               Kontopruefung::BeimOeffnen));
            return Eroeffnung{std::move(konto), std::move(lektionen), std::move(einrichtung)};
        });
    }
    std::optional<Eroeffnung> gelesen = eroeffnung_.take();
    if (!gelesen)
        return true;
    if (!gelesen->einrichtung.ok() &&
        gelesen->einrichtung.error() == WriteError::Unreachable) {
        ausfallSeit_ = BackgroundWriter::now();
        return true;
    }
    ausfallSeit_.reset();
    konto_ = std::move(gelesen->konto);
    lektionen_ = std::move(gelesen->lektionen);
    ersteEinrichtung_ = std::move(gelesen->einrichtung);
    return false;
}

bool RunAccount::oeffnenUeberfaellig() const
{
    return ausfallSeit_.has_value() || eroeffnung_.overdue();
}

SetupResult RunAccount::startaufstellung(const Kontostand *gelesen)
{
    SetupResult read = ersteEinrichtung_ ? std::move(*std::exchange(ersteEinrichtung_, std::nullopt))
                                         : stufenEinrichtung(konto(), &lektionen_, gelesen);
    // Records read by a write before the keys still on their way lack
    // those keys: the running value keeps them.
    if (read.ok() && !schreibtNoch())
        genau_ = read.value().accuracy;
    return read;
}

void RunAccount::schreibenPlanen()
{
    // One write takes every key judged until it starts: on a share that
    // keeps the keys waiting they are stored together, in their order.
    const std::lock_guard lock(tasten_->mutex);
    if (tasten_->schreibenGeplant || tasten_->offen.empty())
        return;
    tasten_->schreibenGeplant = true;
    tasten_->letzte = BackgroundWriter::shared().submitKept(
        tastenUngespeichertText(),
        [tasten = tasten_, konto = konto(), genommen = std::vector<Tastenwertung>()]() mutable {
            {
                // Keys judged while the share kept this write waiting join
                // it, behind the ones it holds.
                const std::lock_guard lock(tasten->mutex);
                genommen.insert(genommen.end(), tasten->offen.begin(), tasten->offen.end());
                tasten->offen.clear();
                tasten->schreibenGeplant = false;
            }
            if (genommen.empty())
                return true;
            Genauigkeit ergebnis = tpx::GenauigkeitAktualisieren(konto, genommen);
            // Kept with its keys; the window learns of the outage from the
            // writer (haengt()), and the value it shows stays the keys' own.
            if (ergebnis.gespeichert.error() == WriteError::Unreachable)
                return false;
            genommen.clear();
            const std::lock_guard lock(tasten->mutex);
            tasten->ergebnisse.push_back(std::move(ergebnis));
            return true;
        });
}

Genauigkeit RunAccount::GenauigkeitAktualisieren(int lesson, int cell, int errors)
{
    BackgroundWriter &writer = BackgroundWriter::shared();
    // Keys behind a write on the way wait for it in the queue, not here.
    const bool frei = !writer.busySince() && !schreibtNoch();
    {
        const std::lock_guard lock(tasten_->mutex);
        tasten_->offen.push_back({lesson, cell, errors});
    }
    schreibenPlanen();
    const std::optional<BackgroundWriter::Ticket> ticket = tasten_->letzte;
    const std::chrono::milliseconds warten = BackgroundWriter::keyWait();
    if ((frei || warten == std::chrono::milliseconds::max()) && ticket) {
        (void)writer.waitFor(*ticket, warten);
        const std::lock_guard lock(tasten_->mutex);
        // Done: this key's own outcome, as a write in place would give it.
        if (tasten_->offen.empty() && !tasten_->ergebnisse.empty()) {
            Genauigkeit ergebnis = std::move(tasten_->ergebnisse.back());
            tasten_->ergebnisse.clear();
            genau_ = ergebnis.wert;
            return ergebnis;
        }
    }
    Genauigkeit vorlaeufig;
    vorlaeufig.wert = accuracyAfterKey(genau_, lesson, cell, errors);
    vorlaeufig.anzeige = accuracyText(vorlaeufig.wert);
    vorlaeufig.spaeter = true;
    genau_ = vorlaeufig.wert;
    return vorlaeufig;
}

Weiterschaltung RunAccount::StufeWeiterschalten(const LevelPlace &stored, const LevelPlace &played,
                                                int levelCount)
{
    BackgroundWriter &writer = BackgroundWriter::shared();
    if (!weiter_) {
        weiter_ = std::make_shared<Weiterschalten>();
        weiter_->ticket =
            writer.submitKept(stufeUngespeichertText(),
                              [weiter = weiter_, konto = konto(), stored, played, levelCount] {
                                  Weiterschaltung ergebnis =
                                      tpx::StufeWeiterschalten(konto, stored, played, levelCount);
                                  if (ergebnis.gespeichert.error() == WriteError::Unreachable)
                                      return false;
                                  weiter->ergebnis = std::move(ergebnis);
                                  return true;
                              });
    }
    // As long as a key waits, so that a local disk moves on at once and a
    // server that does not answer never holds the window.
    if (writer.waitFor(weiter_->ticket, BackgroundWriter::keyWait())) {
        Weiterschaltung ergebnis = std::move(*weiter_->ergebnis);
        weiter_.reset();
        return ergebnis;
    }
    Weiterschaltung wartet;
    wartet.neu = placeAfterLevel(played, levelCount);
    wartet.spaeter = true;
    if (haengt())
        wartet.gespeichert =
            WriteResult::failure(WriteError::Unreachable, stufeNichtGespeichertText());
    return wartet;
}

bool RunAccount::schreibtNoch() const
{
    const std::lock_guard lock(tasten_->mutex);
    return !tasten_->offen.empty() || !tasten_->ergebnisse.empty() ||
           (tasten_->letzte && !BackgroundWriter::shared().finished(*tasten_->letzte));
}

std::vector<Genauigkeit> RunAccount::nachgereicht()
{
    std::vector<Genauigkeit> ergebnisse;
    {
        const std::lock_guard lock(tasten_->mutex);
        ergebnisse.swap(tasten_->ergebnisse);
    }
    return ergebnisse;
}

bool RunAccount::haengt() const
{
    const BackgroundWriter &writer = BackgroundWriter::shared();
    const auto seit = writer.busySince();
    return writer.waitsForShare() || (seit && BackgroundWriter::now() - *seit >= kWarteBisAusfall);
}

void RunAccount::nochmalVersuchen()
{
    BackgroundWriter::shared().againNow();
}

void RunAccount::release()
{
    // Keys not taken by a write yet get one; it stays in the run's queue
    // until it is stored.
    if (konto_)
        schreibenPlanen();
    konto_.reset();
    lektionen_.leeren();
    eroeffnung_.drop();
    ersteEinrichtung_.reset();
    ausfallSeit_.reset();
    // Writes on the way finish into what they took with them.
    tasten_ = std::make_shared<Tasten>();
    weiter_.reset();
    genau_ = kDefaultAccuracy;
}

FileAccount::FileAccount(Kinderkonto konto, QString datenablage)
    : konto_(std::move(konto)), datenablage_(std::move(datenablage))
{
}

SetupResult FileAccount::startaufstellung(const Kontostand *gelesen)
{
    return stufenEinrichtung(
        kursstandLesen(konto_, datenablage_, NachKursende::NichtsSpielen, nullptr, gelesen));
}

Genauigkeit FileAccount::GenauigkeitAktualisieren(int lesson, int cell, int errors)
{
    return tpx::GenauigkeitAktualisieren(konto_, lesson, cell, errors);
}

Weiterschaltung FileAccount::StufeWeiterschalten(const LevelPlace &stored, const LevelPlace &played,
                                                 int levelCount)
{
    return tpx::StufeWeiterschalten(konto_, stored, played, levelCount);
}

bool LevelAccountSteps::setUp(LevelEvents &events, bool nachTaste)
{
    // Taken once at most: a later set-up (a pass ended by the timer, the
    // next window) reads what other computers stored since.
    if (!hasSetup_) {
        oeffnet_ = account_.oeffnetNoch();
        if (oeffnet_) {
            if (!oeffnenGesagt_ && account_.oeffnenUeberfaellig()) {
                oeffnenGesagt_ = true;
                stoerung_ = true;
                events.push_back(LevelEvent::outage(ablageNichtErreichbarLesenText()));
            }
            return true;
        }
        if (std::exchange(oeffnenGesagt_, false))
            stoerung_ = false;
    }
    const std::optional<Kontostand> gelesen = std::exchange(lastRead_, std::nullopt);
    const bool schreibtNoch = account_.schreibtNoch();
    // A key's write is still on the way, also at a pass the timer or the
    // strict mode's pause ends: the pass is set up from what a write since
    // the last set-up read, or without one as the last one was, rather than
    // waiting on the window's thread for a share that may not answer to read
    // what the key's write will read anyway.
    const bool vonSchreiben = schreibtNoch && hasSetup_;
    if (!gelesen && vonSchreiben) {
        placeChanged_ = false;
        return true;
    }
    const bool nimmGelesen = gelesen && (nachTaste || vonSchreiben);
    const SetupResult read = account_.startaufstellung(nimmGelesen ? &*gelesen : nullptr);
    if (!read.ok()) {
        // Through a short outage of the data folder the pass is set up as
        // the last one was, rather than ending the exercise or playing a
        // default place; the next set-up reads again.
        if (hasSetup_ && (read.error() == WriteError::Unreachable || outageOngoing())) {
            placeChanged_ = false;
            if (read.error() == WriteError::Unreachable) {
                stoerung_ = true;
                events.push_back(LevelEvent::outage(read.message()));
            }
            return true;
        }
        events.push_back(LevelEvent::failed(read.message()));
        return false;
    }
    placeChanged_ = hasSetup_ && !(read.value().place == setup_.place);
    setup_ = read.value();
    hasSetup_ = true;
    // Records read by an earlier write hold the accuracy of the keys before
    // it; the label keeps the one the keys since have given.
    if (!(nimmGelesen && schreibtNoch))
        accuracy_ = setup_.accuracy;
    return true;
}

bool LevelAccountSteps::updateAccuracy(int cell, int errors, LevelEvents &events)
{
    Genauigkeit updated = account_.GenauigkeitAktualisieren(setup_.lesson(), cell, errors);
    if (updated.stand)
        lastRead_ = std::move(updated.stand);
    if (updated.spaeter) {
        // Shown at once; the outcome follows (nachreichen).
        accuracy_ = updated.wert;
        events.push_back(LevelEvent::accuracy(cell, errors));
        // A key that finds the share away tells it at once.
        haengenMelden(events);
        return true;
    }
    return takeAccuracy(std::move(updated), cell, errors, events);
}

void LevelAccountSteps::nachreichen(LevelEvents &events)
{
    for (Genauigkeit &late : account_.nachgereicht()) {
        const double shown = accuracy_;
        if (late.stand)
            lastRead_ = std::move(late.stand);
        if (!takeAccuracy(std::move(late), 0, 0, events))
            return;
        // Keys judged after this write show their own value until theirs
        // is stored too.
        if (account_.schreibtNoch())
            accuracy_ = shown;
    }
    haengenMelden(events);
    if (pending_)
        store(*pending_, events);
}

void LevelAccountSteps::haengenMelden(LevelEvents &events)
{
    if (!account_.haengt()) {
        haengtGesagt_ = false;
    } else if (!haengtGesagt_ && !pending_) {
        haengtGesagt_ = true;
        stoerung_ = true;
        events.push_back(LevelEvent::outage(tasteNichtGespeichertText()));
    }
}

bool LevelAccountSteps::takeAccuracy(Genauigkeit updated, int cell, int errors, LevelEvents &events)
{
    if (updated.gespeichert.error() == WriteError::Unreachable) {
        // The pass goes on; the keys are stored once the share answers,
        // computed from the value stored then.
        stoerung_ = true;
        events.push_back(LevelEvent::outage(updated.gespeichert.message()));
        return true;
    }
    if (updated.gespeichert.error() == WriteError::NoRight) {
        // The same for a read-only account, which the teacher has to mend:
        // the key counts, only its accuracy is not stored.
        stoerung_ = true;
        events.push_back(LevelEvent::noRight(updated.gespeichert.message()));
        return true;
    }
    if (!updated.gespeichert) {
        events.push_back(LevelEvent::failed(updated.gespeichert.message()));
        return false;
    }
    accuracy_ = updated.wert;
    stoerung_ = pending_.has_value() && pendingTold_;
    events.push_back(LevelEvent::accuracy(cell, errors));
    return true;
}

void LevelAccountSteps::advance(LevelEvents &events)
{
    store(pending_.value_or(Pending{setup_.stored, setup_.place, setup_.levelCount}), events);
}

void LevelAccountSteps::retryAdvance(LevelEvents &events)
{
    if (!pending_)
        return;
    account_.nochmalVersuchen();
    store(*pending_, events);
}

bool LevelAccountSteps::takeMovedPlace()
{
    return std::exchange(moved_, false);
}

void LevelAccountSteps::store(const Pending &advance, LevelEvents &events)
{
    Weiterschaltung stored =
        account_.StufeWeiterschalten(advance.stored, advance.played, advance.levelCount);
    stored_ = stored.neu;
    if (stored.spaeter || stored.gespeichert.error() == WriteError::Unreachable) {
        pending_ = advance;
        if (stored.gespeichert.error() == WriteError::Unreachable && !pendingTold_) {
            pendingTold_ = true;
            stoerung_ = true;
            events.push_back(LevelEvent::advancePending(stored.gespeichert.message()));
        }
        return;
    }
    pending_.reset();
    pendingTold_ = false;
    stoerung_ = false;
    if (!stored.gespeichert) {
        events.push_back(LevelEvent::failed(stored.gespeichert.message()));
        return;
    }
    if (stored.verschoben) {
        // The teacher or another computer moved the child while the level
        // was played: their place stands, and the level goes on there.
        lastRead_ = std::move(stored.stand);
        moved_ = true;
        return;
    }
    events.push_back(LevelEvent::simple(LevelEvent::Kind::LevelDone));
}

} // namespace tpx
