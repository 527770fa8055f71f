#!/usr/bin/env bash
# Installs what is needed, builds Tippomatix, prepares the machine-wide data
# folder and settings file when they are missing, and starts the program.
# Safe to run again: an existing data folder and settings are left alone.
set -euo pipefail
cd "$(dirname "$0")/.."

# The program opens windows: without a desktop session it could only fail,
# and only after the long build, so say so at once. QT_QPA_PLATFORM names
# another way to show it (offscreen, vnc).
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}${QT_QPA_PLATFORM:-}" ]; then
  echo "run.sh starts Tippomatix on the desktop, but there is no desktop session here" >&2
  echo "(neither DISPLAY nor WAYLAND_DISPLAY is set). Run it from a terminal on the desktop." >&2
  exit 1
fi

bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DTIPPOMATIX_TESTS=OFF
cmake --build build --parallel "$(nproc)"
bash scripts/prepare-machine.sh build
exec build/bin/tippomatix
