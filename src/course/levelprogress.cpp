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
    const double updated = (accuracy * n + share) / (n + 1.0);
    // A lesson of -1 (a damaged record) would divide by zero.
    if (!std::isfinite(updated))
        return accuracy;
    return updated > 0 ? updated : kAccuracyFloor;
}

QString accuracyText(double accuracy)
{
    QLocale german(QLocale::German);
    german.setNumberOptions(QLocale::OmitGroupSeparator);
    return german.toString(accuracy, 'f', 2) + QStringLiteral(" %");
}

namespace {

int wholeNumber(const Satzwert &value)
{
    constexpr double lowest = std::numeric_limits<int>::min();
    constexpr double highest = std::numeric_limits<int>::max();
    const double number = value.number().value_or(0.0);
    if (!std::isfinite(number))
        return 0;
    return int(qBound(lowest, std::nearbyint(number), highest));
}

} // namespace

int LevelPlace::lessonNumber() const
{
    return wholeNumber(lesson);
}

int LevelPlace::levelNumber() const
{
    return wholeNumber(level);
}

bool operator==(const LevelPlace &a, const LevelPlace &b)
{
    return a.lesson.sameAs(b.lesson) && a.level.sameAs(b.level);
}

LevelPlace placeToPlay(const LevelPlace &stored, int levelCount)
{
    if (stored.level > double(levelCount))
        return {stored.lesson + Satzwert::fromInteger(1), Satzwert::fromInteger(1)};
    return stored;
}

LevelPlace placeAfterLevel(const LevelPlace &place, int levelCount)
{
    // "Greater than" rather than "equal to L + 1": a level that already lay
    // beyond the lesson moves on to the next lesson as well, instead of
    // counting up past levels that do not exist.
    // Raised as read: the sum keeps the kind of the number read.
    const Satzwert one = Satzwert::fromInteger(1);
    const Satzwert level = place.level + one;
    if (level > double(levelCount))
        return {place.lesson + one, one};
    return {place.lesson, level};
}

QString lessonAndLevelText(int lesson, int level)
{
    return QStringLiteral("Lektion %1 (Stufe %2)").arg(lesson).arg(level);
}

LevelSetup makeLevelSetup(const Kontostand &stand, const LevelPlace &place, int levelCount,
                          const QString &levelText)
{
    LevelSetup setup;
    setup.place = place;
    setup.levelCount = levelCount;
    setup.requiredPasses = wholeNumber(stand.wdh);
    setup.pace = stand.speed.number().value_or(10.0);
    // An empty record equals both 0 and "".
    setup.timeOption = !(stand.balken == 0) && !(stand.balken == QString());
    setup.booklet = stand.vorlage == 1;
    setup.strict = stand.durchgang == 1;
    setup.accuracy = accuracyFromRecord(stand.genau);
    setup.levelText = levelText;
    return setup;
}

SetupResult SetupResult::failure(QString message)
{
    SetupResult result;
    result.message_ = std::move(message);
    return result;
}

qint64 roundedSeconds(qint64 elapsedMs)
{
    if (elapsedMs >= 0)
        return (elapsedMs + 500) / 1000;
    return -((-elapsedMs + 500) / 1000);
}

} // namespace tpx
