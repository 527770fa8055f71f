#!/usr/bin/env bash
# Installs the build as a Debian package's build does (configured with the
# prefix /usr, which scripts/test.sh gives the test build, and staged with
# DESTDIR) and runs the README's recipe for a classroom (the commands of
# "Preparing the machine") against temporary paths, as a package's scripts
# would as root, under a hardened umask (027, as school servers often have
# it): the data folder must come out open to every user and registered with
# the school's teacher code, the settings file readable by every user, and
# the installed program must start for a pupil, a second user, up to its
# title page. The installed data folder tool builds from the installed
# skeleton by default, never from the build clone. Run as anyone but root,
# the layout and the rights are checked and the test then reports itself
# skipped.
# usage: package_recipe_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")/../.." && pwd)
source "$here/tests/scripts/common.sh"

stage="$tmp/stage"
DESTDIR="$stage" cmake --install "$build" --prefix /usr >/dev/null

# The recipe is the indented commands of its README section, with the
# machine's paths moved into the temporary folder (the install above
# stands for the section's cmake commands), run as root without sudo.
recipe=$(awk '/^##/{inside = ($0 == "### Preparing the machine")} inside && /^    /' \
  "$here/README.md" | sed 's/^\( *\)sudo /\1/')
[ -n "$recipe" ] || fail "no recipe in the README"
data="$tmp/var/lib/tippomatix"
export TIPPOMATIX_CONFIG="$tmp/etc/Tippomatix.conf"
recipe=${recipe//\/var\/lib\/tippomatix/$data}
recipe=${recipe//\/etc\/xdg\/Tippomatix\/Tippomatix.conf/$TIPPOMATIX_CONFIG}
recipe=${recipe//\/usr\//$stage/usr/}
(umask 027 && bash -euo pipefail -c "$recipe") >"$tmp/out" 2>&1 ||
  fail "the recipe failed: $(cat "$tmp/out")"

open_to_all "$data"
[ -e "$data/lzf75.tst" ] && fail "the preparation left a write test file"
[ -f "$data/Data/Tastatur/Lektion30.bmp" ] || fail "the lesson pictures are missing"
grep -qx "Datenablage=$data/" "$TIPPOMATIX_CONFIG" || fail "no Datenablage stored"
grep -qx "Pin=[0-9][0-9][0-9][0-9]" "$TIPPOMATIX_CONFIG" || fail "no teacher code stored"
grep -qx "Pin=9517" "$TIPPOMATIX_CONFIG" && fail "the factory teacher code was not changed"
for made in "$tmp/etc" "$TIPPOMATIX_CONFIG" "$tmp/var" "$tmp/var/lib"; do
  [ "$(stat -c %a "$made")" = "$([ -d "$made" ] && echo 755 || echo 644)" ] ||
    fail "$made has mode $(stat -c %a "$made") under the administrator's umask"
done

# The installed tool's own defaults are the installed skeleton: a file that
# only the installed one holds comes into a folder built without naming it.
skeleton="$stage/usr/share/tippomatix/datenablage"
echo "nur installiert" >"$skeleton/Data/Texte/Installiert.txt"
"$stage/usr/lib/tippomatix/tippomatix-datafolder" "$tmp/standard" >"$tmp/out" 2>&1 ||
  fail "the installed tool failed on its defaults: $(cat "$tmp/out")"
[ -f "$tmp/standard/Data/Texte/Installiert.txt" ] && [ -f "$tmp/standard/Data/Tastatur/Lektion30.bmp" ] ||
  fail "the installed tool did not build from the installed skeleton"

second_user paket

# A teacher, who logs in as a user too, creates groups.
as_child mkdir "$data/Gruppen/Klasse 2" || fail "a teacher cannot create a group"

# The pupil starts the installed program on a desktop of its own, a virtual
# screen, and gets the title page (a failed start shows a message instead).
for tool in Xvfb xdotool; do
  command -v $tool >/dev/null || fail "missing $tool (scripts/install-deps.sh installs it)"
done
home="$tmp/home"
mkdir -m 700 "$home"
chown "$child" "$home"
mkfifo "$tmp/display"
Xvfb -displayfd 3 -nolisten tcp -ac -screen 0 1024x768x24 3>"$tmp/display" >/dev/null 2>&1 &
xvfb=$!
program=""
# The pupil's program ends before its user is removed (userdel refuses a
# user with a running process).
stop() {
  if [ -n "$program" ]; then kill "$program" && wait "$program" || true; fi
  kill "$xvfb" && wait "$xvfb" || true
} 2>/dev/null
trap 'stop; cleanup' EXIT
read -r -t 60 display <"$tmp/display" || fail "no virtual screen"
# Not through as_child: a function in the background is a subshell, and
# the program's own process is what is stopped at the end.
setpriv --reuid="$child" --regid="$child" --clear-groups -- \
  env -i PATH=/usr/bin:/bin HOME="$home" XDG_RUNTIME_DIR="$home" DISPLAY=":$display" QT_QPA_PLATFORM=xcb \
  TIPPOMATIX_CONFIG="$TIPPOMATIX_CONFIG" ASAN_OPTIONS=detect_leaks=0 \
  "$stage/usr/bin/tippomatix" >"$tmp/program.log" 2>&1 &
program=$!
# The full-screen cover comes first, then the 800 x 600 title page, or a
# message if the start failed; nothing signals the page, so its window is
# looked for until it is there (two minutes at most, for a loaded machine).
title_page() {
  local window
  for window in $(xdotool search --onlyvisible --name '^Tippomatix$' 2>/dev/null); do
    xdotool getwindowgeometry "$window" | grep -q "Geometry: 800x600" && return 0
  done
  return 1
}
export -f title_page
DISPLAY=":$display" timeout 120 bash -c 'until title_page; do sleep 0.2; done' ||
  fail "no title page for the pupil: $(cat "$tmp/program.log")"
kill -0 "$program" 2>/dev/null || fail "the program ended: $(cat "$tmp/program.log")"
echo "PASS"
