#!/usr/bin/env bash
# Prepares this machine for Tippomatix: the default data folder, readable and
# writable for every user (children log in as other users), and the settings
# file with the data folder and the factory teacher code. Existing data and
# settings are kept. usage: prepare-machine.sh BUILD_DIR
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
datadir=${TIPPOMATIX_DATA:-/var/lib/tippomatix}
config=${TIPPOMATIX_CONFIG:-/etc/xdg/Tippomatix/Tippomatix.conf}
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"

if [ ! -e "$datadir/Gruppen" ]; then
  echo "Preparing the data folder $datadir"
  $sudo mkdir -p "$datadir"
  $sudo env QT_QPA_PLATFORM=offscreen "$build/bin/tippomatix-datafolder" --example "$datadir"
  $sudo chmod -R a+rwX "$datadir"
fi

# Stores "Datenablage" and the factory teacher code "Pin" only where missing.
$sudo env QT_QPA_PLATFORM=offscreen TIPPOMATIX_CONFIG="$config" "$build/bin/tippomatix-datafolder" --register "$datadir/"
