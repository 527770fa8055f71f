#pragma once

#include "platform/result.h"

#include <QString>

namespace tpx {

// The rules of einstCode: the code shown and a new code stored.

// The code that opens the settings mode now (LblPin): the stored code's first
// four characters, or the factory code when none usable is stored.
QString angezeigterCode();

enum class Codeuebernahme {
    Ignoriert,   // not four digits: nothing happens
    Gespeichert, // stored as "Pin"
};

// "Code übernehmen": four digits are stored as the text value "Pin" (the
// settings file and its folder made when missing). Anything else is ignored:
// the title page's keypad types digits only, so a code with another
// character would lock the teacher out. A store that fails gives the German
// message, after which the program ends.
Result<Codeuebernahme> codeUebernehmen(const QString &eingabe);

} // namespace tpx
