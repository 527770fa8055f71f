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
