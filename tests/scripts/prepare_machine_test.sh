#!/usr/bin/env bash
# Prepares a data folder on a temporary path as the run command does and
# checks the rights a classroom needs: every folder sticky and open to all, an
# account the teacher made writable by a child who can neither delete nor
# replace it. A second user is made for that when running as root.
# usage: prepare_machine_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")/../.." && pwd)
source "$here/tests/scripts/common.sh"
if [ "$(id -u)" -ne 0 ]; then
  echo "SKIP: needs root to run as a second user"
  exit $skip
fi

export TIPPOMATIX_DATA="$tmp/daten"
export TIPPOMATIX_CONFIG="$tmp/Tippomatix.conf"
bash "$here/scripts/prepare-machine.sh" "$build" >/dev/null

# Every folder 1777, every file 0666, also on a second run.
bash "$here/scripts/prepare-machine.sh" "$build" >/dev/null
open_to_all "$TIPPOMATIX_DATA"
grep -q "^Datenablage=$TIPPOMATIX_DATA/" "$TIPPOMATIX_CONFIG" || fail "no Datenablage stored"

# A folder prepared before the sticky bit (mode 777) gets it on the next run;
# one an administrator set up for a group (2770) stays as it is.
chmod 0777 "$TIPPOMATIX_DATA/Gruppen"
chmod 0777 "$TIPPOMATIX_DATA"
bash "$here/scripts/prepare-machine.sh" "$build" >/dev/null
[ "$(stat -c %a "$TIPPOMATIX_DATA/Gruppen")" = 1777 ] || fail "an old folder did not get the sticky bit"
chmod 2770 "$TIPPOMATIX_DATA"
bash "$here/scripts/prepare-machine.sh" "$build" >/dev/null
[ "$(stat -c %a "$TIPPOMATIX_DATA")" = 2770 ] || fail "the administrator's rights were changed"
chmod 1777 "$TIPPOMATIX_DATA"

# The sticky bit is worth nothing against root: the child is another user.
second_user kind
account="$TIPPOMATIX_DATA/Gruppen/Klasse 1/Anna._"

before=$(stat -c %s "$account")
as_child sh -c 'printf "\002\000\007\000" | dd of="$1" bs=1 seek=3968 conv=notrunc status=none' _ "$account" ||
  fail "the child cannot write its account"
[ "$(stat -c %s "$account")" = "$before" ] || fail "the write changed the account's length"
as_child rm -f "$account" 2>/dev/null && fail "the child could delete the teacher's account"
as_child mv "$account" "$account.alt" 2>/dev/null && fail "the child could rename the account"
as_child ln -sf /etc/passwd "$account" 2>/dev/null && fail "the child could replace the account by a link"
[ -f "$account" ] && [ ! -L "$account" ] || fail "the account is gone or replaced"

# The write test makes a file of its own and removes it: the preparation
# leaves nothing under a fixed name for a child to take first, and every
# child can make the test's file in the folder's root.
[ -e "$TIPPOMATIX_DATA/lzf75.tst" ] && fail "the preparation left a write test file"
as_child sh -c ': > "$1/.~probe.$$" && rm -f "$1/.~probe.$$"' _ "$TIPPOMATIX_DATA" ||
  fail "the child cannot make a file in the data folder"
echo "PASS"
