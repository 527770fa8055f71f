#pragma once

#include <QString>

namespace tpx {

// The folder of the program file with a trailing "/", the value the start-up
// gives `Programmordner`; the sounds lie in its "wav/".
QString programFolder();

} // namespace tpx
