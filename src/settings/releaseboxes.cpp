/*
 * Turns stored records into release check box values and flips a box when it is pressed. A record
 * that is empty, not a number, or any number other than 0, 1 or 2 reads as 0.
 */
#include "settings/releaseboxes.h"

namespace tpx {

qint16 releaseBoxValue(const Satzwert &record)
{
    if (record.isEmpty() || !record.isNumber())
        return 0;
    const std::optional<double> number = record.number();
    // The comparison is numeric, so a stored 1.0 matches 1 and shows checked, while 1.5 matches
    // none of the three and falls through to 0.
    for (qint16 value : {qint16(0), qint16(1), qint16(2)}) {
        if (number && *number == value)
            return value;
    }
    return 0;
}

ReleaseValues releaseBoxValues(const std::vector<Satzwert> &saetze)
{
    ReleaseValues values{};
    for (std::size_t i = 0; i < values.size() && i < saetze.size(); ++i)
        values[i] = releaseBoxValue(saetze[i]);
    return values;
}

qint16 toggledReleaseBox(qint16 value)
{
    if (value == 1)
        return 0;
    if (value == 0)
        return 1;
    return value;
}

} // namespace tpx
