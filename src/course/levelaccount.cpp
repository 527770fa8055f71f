#include "course/levelaccount.h"

#include "records/kursstand.h"
#include "records/safefiles.h"

#include <utility>

namespace tpx {

const Kinderkonto &RunAccount::konto()
{
    if (!konto_)
        konto_ = Kinderkonto::imLauf();
    return *konto_;
}

SetupResult RunAccount::startaufstellung(const Kontostand *gelesen)
{
    return stufenEinrichtung(konto(), &lektionen_, gelesen);
}

Genauigkeit RunAccount::GenauigkeitAktualisieren(int lesson, int cell, int errors)
{
    return tpx::GenauigkeitAktualisieren(konto(), lesson, cell, errors);
}

Weiterschaltung RunAccount::StufeWeiterschalten(const LevelPlace &played, int levelCount)
{
    return tpx::StufeWeiterschalten(konto(), played, levelCount);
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
    const SetupResult read =
        account_.startaufstellung(nachTaste && gelesen ? &*gelesen : nullptr);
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
