#!/usr/bin/env bash
# Prepares this machine for Tippomatix: the default data folder, readable and
# writable for every user (children log in as other users), and the settings
# file with the data folder and the factory teacher code. Existing data and
# settings are kept. usage: prepare-machine.sh BUILD_DIR
# TIPPOMATIX_DATA names another data folder, TIPPOMATIX_CONFIG another
# settings file; without TIPPOMATIX_DATA, the data folder is the one the
# settings file names, else the default.
#
# sudo is used only for a step that has something to do and that this user
# may not do alone: on a prepared machine the run command asks for no
# password, so a teacher without sudo rights can start the program, and a
# data folder or settings file in the user's own folders needs no sudo.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
config=${TIPPOMATIX_CONFIG:-/etc/xdg/Tippomatix/Tippomatix.conf}
tool=(env QT_QPA_PLATFORM=offscreen TIPPOMATIX_CONFIG="$config" "$build/bin/tippomatix-datafolder")
# The program starts on the folder its settings file names: preparing
# another one would leave that one unprepared, and may ask sudo for nothing.
if [ -n "${TIPPOMATIX_DATA:-}" ]; then
  datadir=$TIPPOMATIX_DATA
elif stored=$("${tool[@]}" --stored 2>/dev/null); then
  datadir=${stored%/}
else
  datadir=/var/lib/tippomatix
fi
root=$(id -u)

# "sudo" when this user may not write PATH, or the folder it would be made in.
sudo_to_write() {
  local path=$1
  [ "$root" -eq 0 ] && return
  while [ ! -e "$path" ] && [ "$path" != / ]; do path=$(dirname "$path"); done
  [ -w "$path" ] || echo sudo
}

if [ ! -e "$datadir/Gruppen" ]; then
  echo "Preparing the data folder $datadir"
  sudo=$(sudo_to_write "$datadir")
  $sudo mkdir -p "$datadir"
  $sudo "${tool[@]}" --example "$datadir"
  share=1
elif [ "$(stat -c %a "$datadir")" = 777 ]; then
  # Prepared before folders got the sticky bit: open to all, but anyone
  # could delete or replace anyone's files. Pupils' files in it are theirs,
  # so only root can change their rights.
  sudo=""
  [ "$root" -ne 0 ] && sudo="sudo"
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
  $sudo "${tool[@]}" --share "$datadir"
fi

# Stores "Datenablage" and the factory teacher code "Pin" only where missing.
# Tried as this user first: with nothing missing it writes nothing and
# succeeds, so only a missing value in a file the user may not write takes
# sudo (and shows why the first try failed, if sudo fails too).
if [ "$root" -eq 0 ]; then
  "${tool[@]}" --register "$datadir/"
elif ! "${tool[@]}" --register "$datadir/" 2>/dev/null; then
  sudo "${tool[@]}" --register "$datadir/"
fi
