/*
 * Prints a level event's kind, character code, text, cell, errors and success on one line, for
 * gtest failure messages.
 */
#include "levelevents.h"

namespace tpx {

void PrintTo(const LevelEvent &e, std::ostream *os)
{
    *os << "{kind " << int(e.kind) << " '" << int(e.character.unicode()) << "' "
        << e.text.toStdString() << " cell " << e.cell << " errors " << e.errors << " ok "
        << e.successful << "}";
}

} // namespace tpx
