#!/usr/bin/env bash
# Prepares this machine for Tippomatix: the default data folder, readable and
# writable for every user (children log in as other users), and the settings
# file with the data folder and the factory teacher code. Existing data and
# settings are kept. usage: prepare-machine.sh BUILD_DIR
# TIPPOMATIX_DATA names another data folder, TIPPOMATIX_CONFIG another
# settings file.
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
  share=1
elif [ "$(stat -c %a "$datadir")" = 777 ]; then
  # Prepared before folders got the sticky bit: open to all, but anyone
  # could delete or replace anyone's files.
  share=1
else
  share=0
fi

# Every folder 1777 (sticky: no user can delete, rename or replace another
# user's files), every file 0666 (the teacher creates the accounts the
# children write). The tool sets the rights through open files and leaves
# links alone, so nothing planted in the folder can redirect it. A folder an
# administrator gave other rights (a group, mode 2770) is left as it is.
if [ "$share" = 1 ]; then
  $sudo env QT_QPA_PLATFORM=offscreen "$build/bin/tippomatix-datafolder" --share "$datadir"
fi

# Stores "Datenablage" and the factory teacher code "Pin" only where missing.
$sudo env QT_QPA_PLATFORM=offscreen TIPPOMATIX_CONFIG="$config" "$build/bin/tippomatix-datafolder" --register "$datadir/"
