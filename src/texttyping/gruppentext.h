#pragma once

#include "platform/result.h"
#include "records/datafolder.h"

#include <QString>

namespace tpx {

// The text a group types: the file named by record 106 of its settings,
// loaded from "Data/Texte/" as plain text.
struct Gruppentext {
    QString name; // as stored in record 106 (LblBib(2) shows it), also when the text is missing
    // The plain text, each paragraph end CR LF, or the German message for
    // the child why none could be loaded.
    Result<QString> text = Result<QString>::failure(QString());
};

Gruppentext gruppentextLaden(const DataFolder &folder, const QString &gruppe);

} // namespace tpx
