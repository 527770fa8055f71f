#!/usr/bin/env bash
# Installs what is needed, builds Tippomatix, prepares the machine-wide data
# folder and settings file when they are missing, and starts the program.
# Safe to run again: an existing data folder and settings are left alone.
# It stays in the folder it is started from, so that a relative
# TIPPOMATIX_DATA or TIPPOMATIX_CONFIG names the same file for the
# preparation and for the program: one in that folder, never in the clone.
set -euo pipefail
clone=$(cd "$(dirname "$0")/.." && pwd)

# The program opens windows: without a desktop session it could only fail,
# and only after the long build, so say so at once. QT_QPA_PLATFORM names
# another way to show it (offscreen, vnc).
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}${QT_QPA_PLATFORM:-}" ]; then
  echo "run.sh starts Tippomatix on the desktop, but there is no desktop session here" >&2
  echo "(neither DISPLAY nor WAYLAND_DISPLAY is set). Run it from a terminal on the desktop." >&2
  exit 1
fi

# The build and the preparation are for every user of the machine (other
# users start the program of a clone they may read), also where the
# administrator's umask is a hardened one such as 027; the program itself
# runs with the caller's.
callers_umask=$(umask)
umask 022
# Only what building and running need: the tests' packages are test.sh's.
bash "$clone/scripts/install-deps.sh"
cmake -S "$clone" -B "$clone/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTIPPOMATIX_TESTS=OFF
cmake --build "$clone/build" --parallel "$(nproc)"
bash "$clone/scripts/prepare-machine.sh" "$clone/build"
umask "$callers_umask"
exec "$clone/build/bin/tippomatix"
