#pragma once

#include <QChar>

namespace tpx {

// The character codes the typing windows judge besides printable characters:
// the key-press codes of Backspace and Enter.
inline constexpr QChar kBackspace(u'\b');
inline constexpr QChar kEnter(u'\r');

} // namespace tpx
