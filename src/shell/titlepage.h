#pragma once

#include "records/grouplists.h"

#include <QString>
#include <QStringList>
#include <array>

namespace tpx {

// What the title page says of the data folder, without a widget.

// The message that stands in for the name list of a group without accounts;
// `gruppe` is quoted as it is, with its trailing "/".
QString keineKontenText(const QString &gruppe);

// What stands in the group choice while the data folder can't be reached:
// the page tries again on its own and lists the groups once it answers.
QString gruppenNichtErreichbarText();

// Whether the group folder `ordner` could not be opened for a missing
// right (`fehler` an errno value), not because it is gone or away.
bool gruppeGesperrt(int fehler);

// Why the group `gruppe` (as listed, without "/") can't be opened although
// it is listed: the first folder from the data folder `root` down to its
// folder `ordner` that the user may not open is named.
QString gruppeGesperrtText(const QString &gruppe, const QString &root, const QString &ordner);

} // namespace tpx
