#!/usr/bin/env bash
# Installs the build into a temporary prefix and runs the README's recipe for
# a package ("Installing for a package") against temporary paths, as a
# package's scripts would as root: the data folder must come out open to
# every user and registered, so that a pupil's start-up passes its write
# test. The pupil is a second user, made when running as root; run as anyone
# else the rights are checked and the test then reports itself skipped.
# usage: package_recipe_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")/../.." && pwd)
source "$here/tests/scripts/common.sh"

cmake --install "$build" --prefix "$tmp/usr" >/dev/null

# The recipe is the indented block of its README section, with the machine's
# paths moved into the temporary folder.
recipe=$(awk '/^## /{inside = ($0 == "## Installing for a package")} inside && /^    /' \
  "$here/README.md")
[ -n "$recipe" ] || fail "no recipe in the README"
data="$tmp/var/lib/tippomatix"
recipe=${recipe//\/var\/lib\/tippomatix/$data}
recipe=${recipe//\/usr\//$tmp/usr/}
export TIPPOMATIX_CONFIG="$tmp/Tippomatix.conf"
# A package's scripts run with root's usual umask.
(umask 022 && bash -euo pipefail -c "$recipe") >/dev/null || fail "the recipe failed"

open_to_all "$data"
[ -f "$data/lzf75.tst" ] || fail "the write test file was not prepared"
[ -f "$data/Data/Tastatur/Lektion30.bmp" ] || fail "the lesson pictures are missing"
grep -qx "Datenablage=$data/" "$TIPPOMATIX_CONFIG" || fail "no Datenablage stored"
grep -qx "Pin=9517" "$TIPPOMATIX_CONFIG" || fail "no teacher code stored"

second_user paket

# A pupil's start-up writes the write test's record; a teacher, who logs in
# as a user too, creates groups.
as_child sh -c 'printf "Test" | dd of="$1" bs=1 seek=0 conv=notrunc status=none' _ "$data/lzf75.tst" ||
  fail "a pupil's start-up would fail its write test"
as_child mkdir "$data/Gruppen/Klasse 2" || fail "a teacher cannot create a group"
echo "PASS"
