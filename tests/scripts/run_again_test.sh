#!/usr/bin/env bash
# The run command on a machine an administrator has prepared, started by a
# user other than root: it asks sudo for nothing, so a second start needs no
# password and a teacher without sudo rights can start the program. sudo is
# asked only when a step has something to do that the user may not do (a
# package building or running needs, a missing setting in the machine's
# settings file, the rights of pupils' files in an old data folder), and
# packages are installed without questions through sudo too; the packages
# only the tests need are the test command's, never the run command's. On a
# machine never prepared, a settings file of the user's own that names a data
# folder makes the run prepare that folder without sudo. The build, the
# packages and the program are stand-ins that note their calls, and the
# user's sudo refuses, as for a teacher without the right; the data folder
# tool is the real one. Run as root, the user is a second user.
# usage: run_again_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")/../.." && pwd)
source "$here/tests/scripts/common.sh"
stand_in_clone "$build"

# The machine's folders, and the administrator's sudo, which does what it
# is asked.
mkdir -p "$tmp/adminbin" "$tmp/resetbin" "$tmp/var" "$tmp/etc"
export TIPPOMATIX_DATA="$tmp/var/tippomatix"
export TIPPOMATIX_CONFIG="$tmp/etc/Tippomatix.conf"
export QT_QPA_PLATFORM=offscreen
stub sudo 'exec "$@"' "$tmp/adminbin"

# The administrator's first run prepares the machine; then the machine's
# folders and settings file are not the user's to write.
PATH="$tmp/adminbin:$tmp/bin:$PATH" bash "$clone/scripts/run.sh" >"$tmp/out" 2>&1 ||
  fail "the administrator's run failed: $(cat "$tmp/out")"
grep -q "^Pin=9517" "$TIPPOMATIX_CONFIG" || fail "the first run stored no teacher code"
machine() { chmod "$1" "$tmp/var" "$tmp/etc" && chmod "$2" "$TIPPOMATIX_CONFIG"; }
machine 555 444

as_user=()
if [ "$(id -u)" -eq 0 ]; then
  second_user lehrer
  as_user=(setpriv --reuid="$child" --regid="$child" --clear-groups --)
fi

# start EXPECTED_SUDO [VAR=VALUE...]: the user's run; with EXPECTED_SUDO
# empty it must call no sudo and start the program, else call sudo with a
# command matching it.
start() {
  local want=$1 rc=0
  shift
  : >"$calls"
  "${as_user[@]}" env PATH="$tmp/bin:$PATH" HOME="$tmp" "$@" bash "$clone/scripts/run.sh" \
    >"$tmp/out" 2>&1 || rc=$?
  if [ -z "$want" ]; then
    ! grep -q "^sudo" "$calls" || fail "a run on a prepared machine called $(grep "^sudo" "$calls")"
    [ "$rc" = 0 ] && grep -q "^tippomatix" "$calls" ||
      fail "the program was not started (exit $rc): $(cat "$tmp/out")"
  else
    grep -q "^sudo .*$want" "$calls" || fail "no 'sudo ... $want' when it was needed: $(cat "$calls")"
  fi
}

# Everything there: a second run, and a third; each asks dpkg once about
# all the packages, not once a package.
start ""
[ "$(grep -c "^dpkg-query" "$calls")" = 1 ] ||
  fail "the packages were looked up in $(grep -c "^dpkg-query" "$calls") calls"
start ""
# Every package only the tests (and the developer's tools) need is missing:
# the teacher still starts the built program, asking sudo for nothing.
printf '%s\n' libgtest-dev libgmock-dev libbenchmark-dev xvfb xdotool imagemagick x11-utils \
  time libx11-dev libxdamage-dev wngerman sox >"$tmp/missing"
start ""
# The test command asks for them (and no one for sox, which nothing uses),
# here of a sudo that lets it.
: >"$calls"
"${as_user[@]}" env PATH="$tmp/adminbin:$tmp/bin:$PATH" HOME="$tmp" TIPPOMATIX_TEST_BUILD="$tmp" \
  bash "$clone/scripts/test.sh" >"$tmp/out" 2>&1 || true
grep "^sudo .*apt-get.* install" "$calls" | grep -q " libgtest-dev .*xvfb xdotool" ||
  fail "the test command did not ask for the tests' packages: $(cat "$calls")"
grep "^sudo .*apt-get.* install" "$calls" | grep -q " sox" && fail "sox is still installed"
# A package building or running needs is installed with sudo.
echo fonts-dejavu-core >"$tmp/missing"
start "apt-get"
# The packages are installed without questions (a first run's debconf has
# no terminal to ask on), also through sudo, which passes no environment on.
stub sudo 'exec env -i PATH="$PATH" "$@"' "$tmp/resetbin"
: >"$calls"
"${as_user[@]}" env PATH="$tmp/resetbin:$tmp/bin:$PATH" HOME="$tmp" \
  bash "$clone/scripts/install-deps.sh" >"$tmp/out" 2>&1 || true
grep -q "^apt-get sees DEBIAN_FRONTEND=noninteractive" "$calls" ||
  fail "apt-get was run through sudo without DEBIAN_FRONTEND: $(cat "$calls")"
: >"$tmp/missing"
# A teacher code missing from the machine's settings file is stored with sudo.
machine 755 644
sed -i '/^Pin=/d' "$TIPPOMATIX_CONFIG"
machine 555 444
start "--register"

# A machine never prepared, and a settings file of the user's own that names
# a data folder of the user's own: the run prepares that folder, not the
# machine's, and so needs no sudo.
home="$tmp/home"
mkdir "$home"
[ -n "$child" ] && chown "$child:" "$home"
"${as_user[@]}" sh -c 'mkdir "$1/daten" && printf "[General]\nDatenablage=%s/daten/\n" "$1" >"$1/eigen.conf"' \
  sh "$home"
own=(TIPPOMATIX_DATA= TIPPOMATIX_CONFIG="$home/eigen.conf" HOME="$home")
start "" "${own[@]}"
[ -f "$home/daten/Gruppen/Klasse 1/Anna._" ] ||
  fail "the data folder the settings file names was not prepared: $(cat "$tmp/out")"
grep -qx "Datenablage=$home/daten/" "$home/eigen.conf" && grep -q "^Pin=9517" "$home/eigen.conf" ||
  fail "the user's settings file: $(cat "$home/eigen.conf")"

# That folder at the mode of old (777, before the sticky bit): its rights
# are the user's to change, so it is opened to all without sudo.
chmod 777 "$home/daten"
start "" "${own[@]}"
[ "$(stat -c %a "$home/daten")" = 1777 ] || fail "the user's old folder did not get the sticky bit"
# With a pupil's file in it, only root can change that file's rights.
if [ -n "$child" ]; then
  touch "$home/daten/Gruppen/Klasse 1/Fremd._"
  chmod 777 "$home/daten"
  start "--share" "${own[@]}"
fi
echo "PASS"
