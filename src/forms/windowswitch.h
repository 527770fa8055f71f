#pragma once

#include <QString>

namespace tpx {

class FormWindow;

// Fensterwechsel: replaces the current main window by the next one behind the
// cover. Called from a handler of the current window, which must return at
// once afterwards: the current window is unloaded (deleted later, never
// inside its own handler). alsoUnload goes right after the current window (the
// text exercise's evaluation sheet).
void Fensterwechsel(FormWindow &current, FormWindow &next, FormWindow *alsoUnload = nullptr);

// The same with the next window by its name. A window that does not exist in
// this program yet changes nothing: the function returns false and the
// current window stays as it is.
bool Fensterwechsel(FormWindow &current, const QString &next, const QString &alsoUnload = {});

} // namespace tpx
