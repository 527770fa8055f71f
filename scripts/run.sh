#!/usr/bin/env bash
# Installs what is needed, builds Tippomatix, prepares the machine-wide data
# folder and settings file when they are missing, and starts the program.
# Safe to run again: an existing data folder and settings are left alone.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DTIPPOMATIX_TESTS=OFF
cmake --build build --parallel "$(nproc)"
bash scripts/prepare-machine.sh build
exec build/bin/tippomatix
