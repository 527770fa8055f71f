# Sourced by the script tests: a temporary folder removed at the end (with the
# second user, if one was made), the checks they share and the second user.
skip=77
tmp=$(mktemp -d)
child=""
cleanup() {
  [ -n "$child" ] && userdel "$child" >/dev/null 2>&1 || true
  # A test may have closed folders to stand for the machine's.
  chmod -R u+w "$tmp" 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT
# A second user must be able to reach what is made in it.
chmod 755 "$tmp"

fail() { echo "FAIL: $*"; exit 1; }

# Every folder below DIR mode 1777, every file 0666: open to every user.
open_to_all() {
  local bad
  bad=$(find "$1" \( -type d ! -perm 1777 \) -o \( -type f ! -perm 0666 \) | head -5)
  [ -z "$bad" ] || fail "not open to every user: $bad"
}

# Makes a second user for as_child (needs root); skips the test otherwise.
second_user() {
  if [ "$(id -u)" -ne 0 ]; then
    echo "SKIP: needs root to act as a second user"
    exit $skip
  fi
  child="tpx$1$$"
  useradd --no-create-home --shell /usr/sbin/nologin "$child" >/dev/null 2>&1 ||
    { echo "SKIP: cannot make a second user"; exit $skip; }
}
as_child() { setpriv --reuid="$child" --regid="$child" --clear-groups -- "$@"; }

# stub NAME BODY FOLDER: a command in FOLDER that notes its call in $calls,
# then runs BODY.
stub() {
  printf '#!/bin/sh\necho "%s $*" >>"%s"\n%s\n' "$1" "$calls" "$2" >"$3/$1"
  chmod 755 "$3/$1"
}

# stand_in_clone BUILD_DIR: a clone with a finished build in $clone for the
# run command: its scripts, the real data folder tool, and the installation
# data and lesson pictures (copies in the test's own folder, which every
# user may enter: the clone the tests run in may lie in a folder of root's
# alone). In $tmp/bin, stand-ins that note their calls in $calls: cmake and
# ctest, apt-get (whose installs fail), dpkg-query (every package is
# installed except those named in $tmp/missing) and a sudo that refuses, as
# for a teacher without the right; cmake notes the umask it builds under,
# the program where it was started and with which settings file.
stand_in_clone() {
  local here
  here=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
  clone="$tmp/clone"
  calls="$tmp/calls"
  mkdir -p "$clone/scripts" "$clone/build/bin" "$tmp/bin"
  cp "$here"/scripts/{run.sh,install-deps.sh,prepare-machine.sh,test.sh} "$clone/scripts/"
  cp "$1/bin/tippomatix-datafolder" "$clone/build/bin/"
  cp -r "$here/data" "$clone/data"
  cp -r "$1/lessonpictures" "$clone/build/lessonpictures"
  : >"$calls"
  : >"$tmp/missing"
  chmod 666 "$calls"
  chmod -R a+rX "$clone"
  stub tippomatix 'echo "started in $PWD with TIPPOMATIX_CONFIG=${TIPPOMATIX_CONFIG:-}" >>"'"$calls"'"' \
    "$clone/build/bin"
  stub cmake 'echo "cmake under umask $(umask)" >>"'"$calls"'"' "$tmp/bin"
  stub ctest "exit 0" "$tmp/bin"
  # apt-get notes whether it would ask questions; its installs fail.
  stub apt-get "case \" \$* \" in *\" update \"*) exit 0 ;; esac
echo \"apt-get sees DEBIAN_FRONTEND=\${DEBIAN_FRONTEND:-}\" >>\"$calls\"; exit 1" "$tmp/bin"
  stub sudo 'echo "sudo: you are not allowed to run this command" >&2; exit 1' "$tmp/bin"
  stub dpkg-query "for p; do
  case \$p in -*) continue ;; esac
  grep -qx \"\$p\" \"$tmp/missing\" || echo \"\$p install ok installed\"
done" "$tmp/bin"
}
