#pragma once

// Shared by the tests of the level models: readable events in failure
// messages, and typing a string of keys into a model.

#include "course/levelaccount.h"
#include "course/levelprogress.h"

#include <QString>
#include <functional>
#include <optional>
#include <ostream>
#include <vector>

namespace tpx {

void PrintTo(const LevelEvent &e, std::ostream *os);

namespace test {

// An account the test scripts: every set-up calls `read`; accuracy updates
// and advances are computed and recorded, and succeed unless a write failure
// is set.
class ScriptedAccount final : public LevelAccount {
  public:
    explicit ScriptedAccount(std::function<SetupResult()> read) : read_(std::move(read)) {}

    SetupResult startaufstellung(const Kontostand * = nullptr) override { return read_(); }
    Genauigkeit GenauigkeitAktualisieren(int lesson, int cell, int errors) override
    {
        Genauigkeit result;
        result.wert = accuracyAfterKey(stored, lesson, cell, errors);
        result.anzeige = accuracyText(result.wert);
        result.gespeichert = written();
        if (result.gespeichert.ok())
            stored = result.wert;
        return result;
    }
    Weiterschaltung StufeWeiterschalten(const LevelPlace &, const LevelPlace &played,
                                        int levelCount) override
    {
        advances.push_back(played);
        Weiterschaltung result;
        result.neu = placeAfterLevel(played, levelCount);
        result.gespeichert = written();
        if (movedTo && result.gespeichert.ok()) {
            result.verschoben = true;
            result.stand = movedTo;
        }
        return result;
    }

    double stored = kDefaultAccuracy; // record 36
    QString writeFailure;             // German; every write fails while it is set
    std::vector<LevelPlace> advances; // the places played when a level was done
    // The account holds another place than the level was set up from: an
    // advance stores nothing and gives these records back.
    std::optional<Kontostand> movedTo;

  private:
    WriteResult written() const
    {
        return writeFailure.isEmpty() ? WriteResult::success()
                                      : WriteResult::failure(WriteError::CannotWrite, writeFailure);
    }

    std::function<SetupResult()> read_;
};

// Every key of `keys` through the model's keyPress, the events in order.
template <class Model> LevelEvents typeKeys(Model &model, const QString &keys)
{
    LevelEvents all;
    for (QChar c : keys) {
        const LevelEvents events = model.keyPress(c);
        all.insert(all.end(), events.begin(), events.end());
    }
    return all;
}

} // namespace test
} // namespace tpx
