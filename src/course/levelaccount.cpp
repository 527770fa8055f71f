#include "course/levelaccount.h"

#include "records/kursstand.h"

namespace tpx {

SetupResult RunAccount::startaufstellung()
{
    return stufenEinrichtungImLauf();
}

Genauigkeit RunAccount::GenauigkeitAktualisieren(int lesson, int cell, int errors)
{
    return GenauigkeitAktualisierenImLauf(lesson, cell, errors);
}

Weiterschaltung RunAccount::StufeWeiterschalten(const LevelPlace &played, int levelCount)
{
    return StufeWeiterschaltenImLauf(played, levelCount);
}

FileAccount::FileAccount(Kinderkonto konto, QString datenablage)
    : konto_(std::move(konto)), datenablage_(std::move(datenablage))
{
}

SetupResult FileAccount::startaufstellung()
{
    return stufenEinrichtung(kursstandLesen(konto_, datenablage_));
}

Genauigkeit FileAccount::GenauigkeitAktualisieren(int lesson, int cell, int errors)
{
    return tpx::GenauigkeitAktualisieren(konto_, lesson, cell, errors);
}

Weiterschaltung FileAccount::StufeWeiterschalten(const LevelPlace &played, int levelCount)
{
    return tpx::StufeWeiterschalten(konto_, played, levelCount);
}

bool LevelAccountSteps::setUp(LevelEvents &events)
{
    const SetupResult read = account_.startaufstellung();
    if (!read.ok()) {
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
    const Genauigkeit updated = account_.GenauigkeitAktualisieren(setup_.lesson(), cell, errors);
    if (!updated.ok()) {
        events.push_back(LevelEvent::failed(updated.fehler));
        return false;
    }
    accuracy_ = updated.wert;
    events.push_back(LevelEvent::accuracy(cell, errors));
    return true;
}

void LevelAccountSteps::advance(LevelEvents &events)
{
    const Weiterschaltung stored = account_.StufeWeiterschalten(setup_.place, setup_.levelCount);
    stored_ = stored.neu;
    if (!stored.ok()) {
        events.push_back(LevelEvent::failed(stored.fehler));
        return;
    }
    events.push_back(LevelEvent::simple(LevelEvent::Kind::LevelDone));
}

} // namespace tpx
