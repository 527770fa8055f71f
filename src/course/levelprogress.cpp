#include "course/levelprogress.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace tpx {

double accuracyFromRecord(std::optional<double> stored)
{
    if (!stored || *stored == 0 || !std::isfinite(*stored))
        return kDefaultAccuracy;
    return *stored;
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

RecordNumber RecordNumber::countFromRecord(std::optional<double> value, NumberKind kind)
{
    if (!value || *value == 0)
        return integer(1);
    return {*value, kind};
}

int RecordNumber::toInt() const
{
    constexpr double lowest = std::numeric_limits<int>::min();
    constexpr double highest = std::numeric_limits<int>::max();
    if (!std::isfinite(value_))
        return 0;
    // Rounded as a number of a record is when it is used as a whole number.
    return int(qBound(lowest, std::nearbyint(value_), highest));
}

RecordNumber RecordNumber::raised() const
{
    const double next = value_ + 1;
    switch (kind_) {
    case NumberKind::Integer:
        if (next > std::numeric_limits<qint16>::max())
            return {next, NumberKind::Long};
        break;
    case NumberKind::Long:
        if (next > std::numeric_limits<qint32>::max())
            return {next, NumberKind::Double};
        break;
    case NumberKind::Single:
        return {double(float(next)), kind_};
    case NumberKind::Double:
        break;
    }
    return {next, kind_};
}

LevelPlace placeToPlay(const LevelPlace &stored, int levelCount)
{
    if (stored.level.value() > levelCount)
        return {stored.lesson.raised(), RecordNumber::integer(1)};
    return stored;
}

LevelPlace placeAfterLevel(const LevelPlace &place, int levelCount)
{
    // "Greater than" rather than "equal to L + 1": a level that already lay
    // beyond the lesson moves on to the next lesson as well, instead of
    // counting up past levels that do not exist.
    const RecordNumber level = place.level.raised();
    if (level.value() > levelCount)
        return {place.lesson.raised(), RecordNumber::integer(1)};
    return {place.lesson, level};
}

QString lessonAndLevelText(int lesson, int level)
{
    return QStringLiteral("Lektion %1 (Stufe %2)").arg(lesson).arg(level);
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
