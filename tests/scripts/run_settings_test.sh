#!/usr/bin/env bash
# The run command with the data folder and settings file a user names, with a
# settings file the program refuses, and under an administrator's hardened
# umask:
# - a relative TIPPOMATIX_DATA or TIPPOMATIX_CONFIG names a path in the
#   folder the command is started in, for the preparation and the program
#   alike, and nothing is made inside the clone;
# - a TIPPOMATIX_DATA beside a settings file that names another folder: the
#   run says which one the program uses, and prepares that one;
# - a settings file the program would refuse (a link, a second name, more
#   than 64 kB, a folder given as no absolute path) is named with its reason,
#   and the run stops: nothing prepared elsewhere, no sudo, no program;
# - under umask 027 the administrator's run builds for every user to start,
#   and makes the settings file 0644 in folders 0755 and the data folder open
#   to all, so that another user's program reads the one and writes the
#   other.
# The build, the packages and the program are stand-ins that note their
# calls, and sudo refuses; the data folder tool is the real one. Run as
# root, the user is a second user (no run of a refused settings file may
# fall back to the machine's own folders as root).
# usage: run_settings_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")/../.." && pwd)
source "$here/tests/scripts/common.sh"
stand_in_clone "$build"
export QT_QPA_PLATFORM=offscreen
unset TIPPOMATIX_DATA TIPPOMATIX_CONFIG

as_user=()
if [ "$(id -u)" -eq 0 ]; then
  second_user einstellung
  as_user=(setpriv --reuid="$child" --regid="$child" --clear-groups --)
fi
user="$tmp/user"
mkdir -p "$user/unten"
[ -n "$child" ] && chown -R "$child:" "$user"
user_runs() { "${as_user[@]}" "$@"; }

# run_in FOLDER [VAR=VALUE...]: the user's run.sh started in FOLDER; its exit
# code in $rc, what it said in $tmp/out.
run_in() {
  local folder=$1
  shift
  : >"$calls"
  rc=0
  (cd "$folder" && user_runs env PATH="$tmp/bin:$PATH" HOME="$user" "$@" bash "$clone/scripts/run.sh") \
    >"$tmp/out" 2>&1 || rc=$?
}
started() {
  [ "$rc" = 0 ] && grep -q "^started" "$calls" ||
    fail "the program was not started (exit $rc): $(cat "$tmp/out")"
}
no_sudo() { ! grep -q "^sudo" "$calls" || fail "the run called $(grep "^sudo" "$calls")"; }

# Relative paths, from a folder below the user's: the data folder and the
# settings file are made where the user is, and the program started there
# reads the same settings file.
before=$(cd "$clone" && find . | sort)
run_in "$user/unten" TIPPOMATIX_DATA=../meine-daten TIPPOMATIX_CONFIG=mein.conf
started
no_sudo
after=$(cd "$clone" && find . | sort)
[ "$after" = "$before" ] || fail "the run made in the clone: $(comm -13 <(echo "$before") <(echo "$after"))"
[ -f "$user/meine-daten/Gruppen/Klasse 1/Anna._" ] || fail "no data folder beside the user: $(cat "$tmp/out")"
grep -qx "Datenablage=$user/meine-daten/" "$user/unten/mein.conf" ||
  fail "the settings file where the user is: $(cat "$user/unten/mein.conf" 2>&1)"
read -r _ _ folder _ setting < <(grep "^started" "$calls")
[ "$(cd "$folder" && realpath -m "${setting#TIPPOMATIX_CONFIG=}")" = "$user/unten/mein.conf" ] ||
  fail "the program reads another settings file: $(grep "^started" "$calls")"

# A data folder named beside a settings file that names another: the run
# says which one the program uses and prepares only that one.
mkdir "$user/genannt"
printf '[General]\nDatenablage=%s/genannt/\n' "$user" >"$user/eigen.conf"
[ -n "$child" ] && chown -R "$child:" "$user"
run_in "$user" TIPPOMATIX_DATA="$user/anders" TIPPOMATIX_CONFIG="$user/eigen.conf"
started
no_sudo
grep -qF "names the data folder $user/genannt/, which the program uses" "$tmp/out" &&
  grep -qF "TIPPOMATIX_DATA ($user/anders/) is not used" "$tmp/out" ||
  fail "the run did not say which data folder is used: $(cat "$tmp/out")"
[ -d "$user/genannt/Gruppen" ] || fail "the folder the program uses was not prepared"
[ ! -e "$user/anders" ] || fail "the folder the program does not use was prepared"

# Settings files the program refuses, each named with its reason: the run
# stops before preparing anything, without sudo and without the program.
refused() { # FILE REASON: the run on the settings file FILE
  run_in "$user" TIPPOMATIX_CONFIG="$user/$1"
  [ "$rc" != 0 ] || fail "the run went on with $1: $(cat "$tmp/out")"
  grep -qF "$2" "$tmp/out" || fail "the run on $1 did not say \"$2\": $(cat "$tmp/out")"
  grep -q "Preparing" "$tmp/out" && fail "the run on $1 prepared a data folder: $(cat "$tmp/out")"
  ! grep -q "^started" "$calls" || fail "the program was started on $1"
  no_sudo
}
printf '[General]\nDatenablage=%s/genannt/\n' "$user" >"$user/echt.conf"
ln -s echt.conf "$user/link.conf"
ln "$user/echt.conf" "$user/zweit.conf"
{ printf '[General]\nDatenablage=%s/genannt/\n' "$user"; head -c 65537 /dev/zero | tr '\0' ';'; } \
  >"$user/gross.conf"
printf '[General]\nDatenablage=~/genannt/\n' >"$user/tilde.conf"
[ -n "$child" ] && chown -R -h "$child:" "$user"
refused link.conf "Sie ist ein symbolischer Link."
refused zweit.conf "Sie hat einen zweiten Namen"
refused gross.conf "höchstens 65536 Bytes"
refused tilde.conf "'~/genannt/'"

# The administrator's run under a hardened umask, into folders that are not
# there yet: the build, the settings file and its folders, the data folder's
# parents and the data folder get the modes every user's program needs.
config="$tmp/etc/xdg/Tippomatix/Tippomatix.conf"
data="$tmp/srv/schule/tippomatix"
: >"$calls"
(umask 027 && env PATH="$tmp/bin:$PATH" TIPPOMATIX_CONFIG="$config" TIPPOMATIX_DATA="$data" \
  bash "$clone/scripts/run.sh") >"$tmp/out" 2>&1 || fail "the administrator's run failed: $(cat "$tmp/out")"
[ "$(grep -c "^cmake under umask 0022" "$calls")" = 2 ] ||
  fail "the build was not made for every user: $(grep "^cmake under" "$calls")"
for folder in "$tmp/etc" "$tmp/etc/xdg" "$tmp/etc/xdg/Tippomatix" "$tmp/srv" "$tmp/srv/schule"; do
  [ "$(stat -c %a "$folder")" = 755 ] || fail "$folder has mode $(stat -c %a "$folder"), not 755"
done
[ "$(stat -c %a "$config")" = 644 ] || fail "the settings file has mode $(stat -c %a "$config"), not 644"
open_to_all "$data"
if [ -n "$child" ]; then
  # Another user reads the settings file as the program does, and writes
  # in the data folder.
  stored=$(as_child env TIPPOMATIX_CONFIG="$config" "$clone/build/bin/tippomatix-datafolder" --stored) ||
    fail "another user can't read the settings file"
  [ "$stored" = "$data/" ] || fail "another user reads the data folder '$stored'"
  as_child sh -c ': >"$1/Gruppen/Klasse 1/Neu._"' _ "$data" || fail "another user can't write in the data folder"
fi
echo "PASS"
