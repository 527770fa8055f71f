/*
 * Pure rules for a level pass, with no file access: they turn a stored accuracy record into a
 * number, fold one judged key into the running accuracy, format it with German digits, and fill a
 * pass set-up from the account's records with their defaults.
 */
#include "course/levelprogress.h"

#include <QLocale>
#include <cmath>
#include <limits>

namespace tpx {

double accuracyFromRecord(const Satzwert &stored)
{
    const std::optional<double> value = stored.number();
    if (!value || *value == 0 || !std::isfinite(*value))
        return kDefaultAccuracy;
    return *value;
}

double accuracyAfterKey(double accuracy, int lesson, int cell, int errors)
{
    if (cell < 1)
        return accuracy;
    const double n = lesson;
    const double share = 100.0 * double(cell - errors) / double(cell);
    // Example: accuracy 90, lesson 3, cell 4, errors 1 gives share 75 and (270 + 75) / 4 = 86.25.
    const double updated = (accuracy * n + share) / (n + 1.0);
    // A lesson of -1 (a damaged record) would divide by zero.
    if (!std::isfinite(updated))
        return accuracy;
    // Zero or negative results go to the floor, since 0 would read back as 100.
    return updated > 0 ? updated : kAccuracyFloor;
}

QString accuracyText(double accuracy)
{
    QLocale german(QLocale::German);
    // 1234.5 becomes "1234,50 %", not "1.234,50 %".
    german.setNumberOptions(QLocale::OmitGroupSeparator);
    return german.toString(accuracy, 'f', 2) + QStringLiteral(" %");
}


LevelSetup makeLevelSetup(const Kontostand &stand, const LevelPlace &place, int levelCount,
                          const QString &levelText)
{
    LevelSetup setup;
    setup.place = place;
    setup.stored = LevelPlace{stand.lektion, stand.stufe};
    setup.levelCount = levelCount;
    setup.requiredPasses = wholeNumber(stand.wdh);
    // A missing or non-numeric record 35 falls back to 10.
    setup.pace = stand.speed.number().value_or(10.0);
    // An empty record equals both 0 and "".
    setup.timeOption = !(stand.balken == 0) && !(stand.balken == QString());
    setup.booklet = stand.vorlage == 1;
    setup.strict = stand.durchgang == 1;
    setup.accuracy = accuracyFromRecord(stand.genau);
    setup.levelText = levelText;
    return setup;
}

} // namespace tpx
