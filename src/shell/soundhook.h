#pragma once

#include <QString>
#include <functional>

namespace tpx {

// How the windows of the shell play a sound of the program's "wav/" folder.
// The run wires the sound player in here; tests put a recorder in its place.
// Without a hook nothing plays.
using SoundHook = std::function<void(const QString &file)>;

void setSoundHook(SoundHook hook);
void playSound(const QString &file);

// The click of every button of the program.
inline const QString knopfKlang = QStringLiteral("knopf.wav");

} // namespace tpx
