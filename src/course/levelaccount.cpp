#include "course/levelaccount.h"

#include "records/kursstand.h"
#include "records/safefiles.h"

#include <utility>
#include <vector>

namespace tpx {

const Kinderkonto &RunAccount::konto()
{
    if (!konto_)
        konto_ = Kinderkonto::imLauf();
    return *konto_;
}

SetupResult RunAccount::startaufstellung(const Kontostand *gelesen)
{
    SetupResult read = stufenEinrichtung(konto(), &lektionen_, gelesen);
    if (read.ok())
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
    tasten_->letzte = BackgroundWriter::shared().submit([tasten = tasten_, konto = konto()] {
        std::vector<Tastenwertung> genommen;
        {
            const std::lock_guard lock(tasten->mutex);
            genommen.swap(tasten->offen);
            tasten->schreibenGeplant = false;
        }
        Genauigkeit ergebnis = tpx::GenauigkeitAktualisieren(konto, genommen);
        const std::lock_guard lock(tasten->mutex);
        // Kept for the next write, before the keys that came meanwhile.
        if (ergebnis.gespeichert.error() == WriteError::Unreachable)
            tasten->offen.insert(tasten->offen.begin(), genommen.begin(), genommen.end());
        tasten->ergebnisse.push_back(std::move(ergebnis));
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
    if ((frei || warten == std::chrono::milliseconds::max()) && ticket &&
        writer.waitFor(*ticket, warten)) {
        const std::lock_guard lock(tasten_->mutex);
        if (!tasten_->ergebnisse.empty()) {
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

Weiterschaltung RunAccount::StufeWeiterschalten(const LevelPlace &played, int levelCount)
{
    BackgroundWriter &writer = BackgroundWriter::shared();
    // The first try waits as long as the child is told nothing; a later one
    // only takes what the write brought meanwhile, so that a server that
    // does not answer never holds the window.
    std::chrono::milliseconds erster{0};
    if (!weiter_) {
        weiter_ = std::make_shared<Weiterschalten>();
        weiter_->ticket = writer.submit([weiter = weiter_, konto = konto(), played, levelCount] {
            weiter->ergebnis = tpx::StufeWeiterschalten(konto, played, levelCount);
        });
        erster = kWarteBisAusfall;
    }
    if (writer.waitFor(weiter_->ticket, BackgroundWriter::waitUpTo(erster))) {
        Weiterschaltung ergebnis = std::move(*weiter_->ergebnis);
        weiter_.reset();
        return ergebnis;
    }
    // Still on its way behind a share that does not answer: told as an
    // outage, and the next try takes what it brought.
    Weiterschaltung wartet;
    wartet.neu = placeAfterLevel(played, levelCount);
    wartet.gespeichert = WriteResult::failure(WriteError::Unreachable, stufeNichtGespeichertText());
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
    const auto seit = BackgroundWriter::shared().busySince();
    return seit && BackgroundWriter::now() - *seit >= kWarteBisAusfall;
}

void RunAccount::nochmalVersuchen()
{
    const auto jetzt = BackgroundWriter::now();
    if (jetzt - letzterVersuch_ < kWarteBisAusfall || BackgroundWriter::shared().busySince())
        return;
    letzterVersuch_ = jetzt;
    schreibenPlanen();
    if (tasten_->letzte)
        (void)BackgroundWriter::shared().waitFor(
            *tasten_->letzte, BackgroundWriter::waitUpTo(std::chrono::milliseconds(0)));
}

void RunAccount::release()
{
    // Keys a failed write kept get one more write on their way out.
    if (konto_)
        schreibenPlanen();
    konto_.reset();
    lektionen_.leeren();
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

Weiterschaltung FileAccount::StufeWeiterschalten(const LevelPlace &played, int levelCount)
{
    return tpx::StufeWeiterschalten(konto_, played, levelCount);
}

bool LevelAccountSteps::setUp(LevelEvents &events, bool nachTaste)
{
    // Taken once at most: a later set-up (a pass ended by the timer, the
    // next window) reads what other computers stored since.
    const std::optional<Kontostand> gelesen = std::exchange(lastRead_, std::nullopt);
    // The key that ended the pass is still being stored: the pass is set
    // up as the last one was, rather than waiting for the share to read
    // what the key's write will read anyway.
    if (nachTaste && !gelesen && hasSetup_ && account_.schreibtNoch()) {
        placeChanged_ = false;
        return true;
    }
    const SetupResult read = account_.startaufstellung(nachTaste && gelesen ? &*gelesen : nullptr);
    if (!read.ok()) {
        // Through a short outage of the data folder the pass is set up as
        // the last one was, rather than ending the exercise or playing a
        // default place; the next set-up reads again.
        if (hasSetup_ && (read.error() == WriteError::Unreachable || outageOngoing())) {
            placeChanged_ = false;
            if (read.error() == WriteError::Unreachable)
                events.push_back(LevelEvent::outage(read.message()));
            return true;
        }
        events.push_back(LevelEvent::failed(read.message()));
        return false;
    }
    placeChanged_ = hasSetup_ && !(read.value().place == setup_.place);
    setup_ = read.value();
    hasSetup_ = true;
    accuracy_ = setup_.accuracy;
    return true;
}

bool LevelAccountSteps::updateAccuracy(int cell, int errors, LevelEvents &events)
{
    Genauigkeit updated = account_.GenauigkeitAktualisieren(setup_.lesson(), cell, errors);
    lastRead_ = std::move(updated.stand);
    if (updated.spaeter) {
        // Shown at once; the outcome follows (nachreichen).
        accuracy_ = updated.wert;
        events.push_back(LevelEvent::accuracy(cell, errors));
        return true;
    }
    return takeAccuracy(std::move(updated), cell, errors, events);
}

void LevelAccountSteps::nachreichen(LevelEvents &events)
{
    for (Genauigkeit &late : account_.nachgereicht()) {
        const double shown = accuracy_;
        if (!takeAccuracy(std::move(late), 0, 0, events))
            return;
        // Keys judged after this write show their own value until theirs
        // is stored too.
        if (account_.schreibtNoch())
            accuracy_ = shown;
    }
    if (!account_.haengt()) {
        haengtGesagt_ = false;
    } else if (!haengtGesagt_) {
        haengtGesagt_ = true;
        events.push_back(LevelEvent::outage(tasteNichtGespeichertText()));
    }
    account_.nochmalVersuchen();
}

bool LevelAccountSteps::takeAccuracy(Genauigkeit updated, int cell, int errors, LevelEvents &events)
{
    if (updated.gespeichert.error() == WriteError::Unreachable) {
        // The pass goes on; the next key stores its accuracy again, computed
        // from the value stored.
        events.push_back(LevelEvent::outage(updated.gespeichert.message()));
        return true;
    }
    if (updated.gespeichert.error() == WriteError::NoRight) {
        // The same for a read-only account, which the teacher has to mend:
        // the key counts, only its accuracy is not stored.
        events.push_back(LevelEvent::noRight(updated.gespeichert.message()));
        return true;
    }
    if (!updated.gespeichert) {
        events.push_back(LevelEvent::failed(updated.gespeichert.message()));
        return false;
    }
    accuracy_ = updated.wert;
    events.push_back(LevelEvent::accuracy(cell, errors));
    return true;
}

void LevelAccountSteps::advance(LevelEvents &events)
{
    store(pending_.value_or(Pending{setup_.place, setup_.levelCount}), events);
}

void LevelAccountSteps::retryAdvance(LevelEvents &events)
{
    if (pending_)
        store(*pending_, events);
}

void LevelAccountSteps::store(const Pending &advance, LevelEvents &events)
{
    const Weiterschaltung stored = account_.StufeWeiterschalten(advance.played, advance.levelCount);
    stored_ = stored.neu;
    if (stored.gespeichert.error() == WriteError::Unreachable) {
        const bool first = !pending_;
        pending_ = advance;
        if (first)
            events.push_back(LevelEvent::advancePending(stored.gespeichert.message()));
        return;
    }
    pending_.reset();
    if (!stored.gespeichert) {
        events.push_back(LevelEvent::failed(stored.gespeichert.message()));
        return;
    }
    events.push_back(LevelEvent::simple(LevelEvent::Kind::LevelDone));
}

} // namespace tpx
