#pragma once

#include "records/gruppeneinstellungen.h"
#include "records/satzwert.h"

#include <vector>

namespace tpx {

// The five release check boxes of the general settings: 0 unchecked
// (withheld), 1 checked (released), 2 grayed.
//
// A record shows as its box value when it holds the whole number 0, 1 or 2
// (of any number kind); an empty record as 0. A record the box can't show
// (a text, another number) shows unchecked, as the title page withholds it,
// so that closing the window never releases an exercise unasked.
qint16 releaseBoxValue(const Satzwert &record);

// Records 1 to 5 of `saetze` (records 1 to 100 as read) as box values; a
// missing record shows 0.
ReleaseValues releaseBoxValues(const std::vector<Satzwert> &saetze);

// A press on an exercise's picture: 1 becomes 0, 0 becomes 1, a 2 stays.
qint16 toggledReleaseBox(qint16 value);

} // namespace tpx
