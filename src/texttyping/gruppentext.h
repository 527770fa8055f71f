#pragma once

#include "records/datafolder.h"

#include <QString>

namespace tpx {

// The text a group types: the file named by record 106 of its settings,
// loaded from "Data/Texte/" as plain text.
struct Gruppentext {
    QString name;    // as stored in record 106 (LblBib(2) shows it)
    QString text;    // the plain text, each paragraph end CR LF; "" when none was loaded
    QString meldung; // German, for the child, when no text could be loaded
};

Gruppentext gruppentextLaden(const DataFolder &folder, const QString &gruppe);

} // namespace tpx
