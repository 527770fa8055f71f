#pragma once

#include "records/grouplists.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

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
// folder `ordner` that the user may not list or enter is named, with the
// right that is missing.
QString gruppeGesperrtText(const QString &gruppe, const QString &root, const QString &ordner);

// Why the child can't choose the account file `datei` ("Dora._", as the
// list shows it) of the group `gruppe` of the run's data folder: it is no
// account as the program makes it, or it has a second name (see
// Kinderkonto::unbenutzbar); nothing when it can be chosen. One opening of
// the file, at the choice: the list itself looks at no file.
std::optional<QString> kontoNichtWaehlbar(const QString &gruppe, const QString &datei);

} // namespace tpx
