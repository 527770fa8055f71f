#pragma once

#include <QString>

namespace tpx {

// The program's name as its window captions and message titles show it.
inline const QString kProgramTitle = QStringLiteral("Tippomatix");

} // namespace tpx
