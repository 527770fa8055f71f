#!/usr/bin/env bash
# Prepares this machine for Tippomatix: the default data folder, readable and
# writable for every user (children log in as other users), and the settings
# file with the data folder and the factory teacher code. Existing data and
# settings are kept. usage: prepare-machine.sh BUILD_DIR
# TIPPOMATIX_DATA names another data folder, TIPPOMATIX_CONFIG another
# settings file, each absolute or relative to the folder the command is
# started in; without TIPPOMATIX_DATA, the data folder is the one the
# settings file names, else the default. A settings file the program would
# refuse stops the preparation, saying why.
#
# sudo is used only for a step that has something to do and that this user
# may not do alone: on a prepared machine the run command asks for no
# password, so a teacher without sudo rights can start the program, and a
# data folder or settings file in the user's own folders needs no sudo.
set -euo pipefail
# Relative paths are the caller's: taken before moving into the clone, so
# that nothing (a pupil's account least of all) is ever made inside it.
for variable in TIPPOMATIX_DATA TIPPOMATIX_CONFIG; do
  value=${!variable:-}
  if [ -n "$value" ] && [ "${value#/}" = "$value" ]; then
    export "$variable=$(realpath -ms -- "$value")"
  fi
done
cd "$(dirname "$0")/.."
# What is made here is for every user of the machine (the settings file 0644
# in folders 0755, the data folder opened to all below), also where the
# administrator's umask is a hardened one such as 027.
umask 022
build=$(cd "${1:-build}" && pwd)
config=${TIPPOMATIX_CONFIG:-/etc/xdg/Tippomatix/Tippomatix.conf}
tool=(env QT_QPA_PLATFORM=offscreen TIPPOMATIX_CONFIG="$config" "$build/bin/tippomatix-datafolder")
root=$(id -u)

# The folder the settings file names. A file the program would refuse (a
# link, a second name, too large, unreadable) or a value it can't start on
# (no absolute path) would send every user to a message or the data folder
# dialog: said here, and nothing is prepared in its place.
rc=0
stored=$("${tool[@]}" --stored 2>/dev/null) || rc=$?
case $rc in
  0) stored=$(realpath -ms -- "$stored") ;;
  1) stored="" ;; # it names none: the default, or TIPPOMATIX_DATA, is stored
  *)
    "${tool[@]}" --stored >/dev/null || true
    echo "The settings file $config can't be used as it is (see above), so nothing was prepared." >&2
    echo "Correct or replace it (a regular file of one name, readable by every user), or name another with TIPPOMATIX_CONFIG." >&2
    exit 1 ;;
esac

# The program starts on the folder its settings file names: preparing
# another one would leave that one unprepared, and may ask sudo for nothing.
if [ -n "${TIPPOMATIX_DATA:-}" ]; then
  datadir=$(realpath -ms -- "$TIPPOMATIX_DATA")
  if [ -n "$stored" ] && [ "$stored" != "$datadir" ]; then
    echo "Note: the settings file $config names the data folder $stored/, which the program uses;"
    echo "TIPPOMATIX_DATA ($datadir/) is not used. To use it, remove the line Datenablage= from"
    echo "that file, or name a settings file of its own with TIPPOMATIX_CONFIG."
    datadir=$stored
  fi
elif [ -n "$stored" ]; then
  datadir=$stored
else
  datadir=/var/lib/tippomatix
fi

# "sudo" when this user may not write PATH, or the folder it would be made in.
sudo_to_write() {
  local path=$1
  [ "$root" -eq 0 ] && return
  while [ ! -e "$path" ] && [ "$path" != / ]; do path=$(dirname "$path"); done
  [ -w "$path" ] || echo sudo
}

# The clone's own installation data and the pictures its build drew, named
# rather than left to the tool's defaults: the user running the tool (sudo's
# root, or a second user) may be one who can't reach those.
if [ ! -e "$datadir/Gruppen" ]; then
  echo "Preparing the data folder $datadir"
  sudo=$(sudo_to_write "$datadir")
  $sudo mkdir -p "$datadir"
  $sudo "${tool[@]}" --source "$PWD/data" --pictures "$build/lessonpictures" --example "$datadir"
  share=1
elif [ "$(stat -c %a "$datadir")" = 777 ]; then
  # Prepared before folders got the sticky bit: open to all, but anyone
  # could delete or replace anyone's files. Only a file's owner (or root)
  # may change its rights: a folder that holds only this user's files (its
  # own, tried out in a home folder) needs no sudo, one with pupils' files
  # in it does.
  sudo=""
  if [ "$root" -ne 0 ]; then
    others=$(find "$datadir" ! -type l ! -user "$root" -print -quit 2>/dev/null) || others=unknown
    [ -z "$others" ] || sudo="sudo"
  fi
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
# sudo (and shows why the first try failed, if sudo fails too). A file the
# tool refuses whatever the rights (exit 3) takes no sudo either.
if [ "$root" -eq 0 ]; then
  "${tool[@]}" --register "$datadir/"
else
  rc=0
  "${tool[@]}" --register "$datadir/" 2>/dev/null || rc=$?
  if [ "$rc" = 3 ]; then
    "${tool[@]}" --register "$datadir/"
  elif [ "$rc" != 0 ]; then
    sudo "${tool[@]}" --register "$datadir/"
  fi
fi
