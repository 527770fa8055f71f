#!/usr/bin/env bash
# The run command on a machine an administrator has prepared, started by a
# user other than root: it asks sudo for nothing, so a second start needs no
# password and a teacher without sudo rights can start the program. sudo is
# asked only when a step has something to do that the user may not do (a
# missing package, a missing setting in the machine's settings file), and
# packages are installed without questions through sudo too. On a machine
# never prepared, a settings file of the user's own that names a data folder
# makes the run prepare that folder without sudo. The
# build, the packages and the program are stand-ins that note their calls,
# and the user's sudo refuses, as for a teacher without the right; the data
# folder tool is the real one. Run as root, the user is a second user.
# usage: run_again_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")/../.." && pwd)
source "$here/tests/scripts/common.sh"

# A clone with a finished build, and the machine's folders.
clone="$tmp/clone"
mkdir -p "$clone/scripts" "$clone/build/bin" "$tmp/bin" "$tmp/adminbin" "$tmp/resetbin" "$tmp/var" "$tmp/etc"
cp "$here"/scripts/{run.sh,install-deps.sh,prepare-machine.sh} "$clone/scripts/"
cp "$build/bin/tippomatix-datafolder" "$clone/build/bin/"
export TIPPOMATIX_DATA="$tmp/var/tippomatix"
export TIPPOMATIX_CONFIG="$tmp/etc/Tippomatix.conf"
export QT_QPA_PLATFORM=offscreen
calls="$tmp/calls"
: >"$calls"
: >"$tmp/missing"
chmod 666 "$calls"

stub() { # NAME BODY: a command that notes its call in $calls, then runs BODY
  printf '#!/bin/sh\necho "%s $*" >>"%s"\n%s\n' "$1" "$calls" "$2" >"$3/$1"
  chmod 755 "$3/$1"
}
stub tippomatix "exit 0" "$clone/build/bin"
stub cmake "exit 0" "$tmp/bin"
# apt-get notes whether it would ask questions; its installs fail.
stub apt-get "case \" \$* \" in *\" update \"*) exit 0 ;; esac
echo \"apt-get sees DEBIAN_FRONTEND=\${DEBIAN_FRONTEND:-}\" >>\"$calls\"; exit 1" "$tmp/bin"
stub sudo 'echo "sudo: you are not allowed to run this command" >&2; exit 1' "$tmp/bin"
# The administrator's sudo does what it is asked.
stub sudo 'exec "$@"' "$tmp/adminbin"
# Every package is installed except those named in $tmp/missing.
cat >"$tmp/bin/dpkg-query" <<STUB
#!/bin/sh
for p; do :; done
grep -qx "\$p" "$tmp/missing" && exit 1
printf 'install ok installed'
STUB
chmod 755 "$tmp/bin/dpkg-query"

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

# start EXPECTED_SUDO: the user's run; with EXPECTED_SUDO empty it must call
# no sudo and start the program, else call sudo with a command matching it.
start() {
  local want=$1 rc=0
  : >"$calls"
  "${as_user[@]}" env PATH="$tmp/bin:$PATH" HOME="$tmp" bash "$clone/scripts/run.sh" >"$tmp/out" 2>&1 ||
    rc=$?
  if [ -z "$want" ]; then
    ! grep -q "^sudo" "$calls" || fail "a run on a prepared machine called $(grep "^sudo" "$calls")"
    [ "$rc" = 0 ] && grep -q "^tippomatix" "$calls" ||
      fail "the program was not started (exit $rc): $(cat "$tmp/out")"
  else
    grep -q "^sudo .*$want" "$calls" || fail "no 'sudo ... $want' when it was needed: $(cat "$calls")"
  fi
}

# Everything there: a second run, and a third.
start ""
start ""
# A missing package is installed with sudo.
echo xdotool >"$tmp/missing"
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
: >"$calls"
rc=0
"${as_user[@]}" env -u TIPPOMATIX_DATA TIPPOMATIX_CONFIG="$home/eigen.conf" PATH="$tmp/bin:$PATH" \
  HOME="$home" bash "$clone/scripts/run.sh" >"$tmp/out" 2>&1 || rc=$?
! grep -q "^sudo" "$calls" || fail "a run on the user's own settings called $(grep "^sudo" "$calls")"
[ "$rc" = 0 ] && grep -q "^tippomatix" "$calls" ||
  fail "the program was not started on the user's own settings (exit $rc): $(cat "$tmp/out")"
[ -f "$home/daten/Gruppen/Klasse 1/Anna._" ] ||
  fail "the data folder the settings file names was not prepared: $(cat "$tmp/out")"
grep -qx "Datenablage=$home/daten/" "$home/eigen.conf" && grep -q "^Pin=9517" "$home/eigen.conf" ||
  fail "the user's settings file: $(cat "$home/eigen.conf")"
echo "PASS"
