#!/usr/bin/env bash
# Runs the data folder tool as a script or an administrator would: each step
# asked for is done, a relative folder is taken from where the tool runs,
# whatever was not built, opened or stored ends in a non-zero exit and a
# message saying so, and a settings file the program refuses is named with
# its reason (exit 3) where --stored and --register meet it. What it makes
# has the modes every user needs whatever the umask; run as root, a second
# user is told why a settings file it may not read can't be used.
# usage: datafolder_tool_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
tool="$build/bin/tippomatix-datafolder"
source "$(dirname "$0")/common.sh"
cd "$tmp"
export TIPPOMATIX_CONFIG="$tmp/Tippomatix.conf"

# run EXPECTED_RC MESSAGE ARGS...: the exit code, and a message on stderr
# (empty: none expected); as_child_run the same as the second user.
run() {
  as=()
  check "$@"
}
as_child_run() {
  as=(setpriv --reuid="$child" --regid="$child" --clear-groups --)
  check "$@"
}
check() {
  local want=$1 message=$2 rc=0
  shift 2
  "${as[@]}" "$tool" "$@" >"$tmp/out" 2>"$tmp/err" || rc=$?
  [ "$rc" = "$want" ] || fail "'$*' exited $rc, not $want: $(cat "$tmp/err")"
  if [ -n "$message" ]; then
    grep -qF "$message" "$tmp/err" || fail "'$*' did not say \"$message\": $(cat "$tmp/err")"
  else
    [ ! -s "$tmp/err" ] || fail "'$*' complained: $(cat "$tmp/err")"
  fi
}

# Building and sharing an existing, empty folder does both.
mkdir geteilt
run 0 "" --example --share "$tmp/geteilt"
[ -f "geteilt/Gruppen/Klasse 1/Anna._" ] || fail "--example --share built no example"
[ -f geteilt/Data/Tastatur/Lektion30.bmp ] || fail "--example --share built no lessons"
open_to_all geteilt

# A relative folder is built and stored as the absolute folder it names.
mkdir -p unten
(cd unten && run 0 "" --example ../relativ)
[ -f "relativ/Gruppen/Klasse 1/Ben._" ] || fail "a relative folder was not built"
run 0 "" --register relativ
grep -qx "Datenablage=$tmp/relativ/" "$TIPPOMATIX_CONFIG" ||
  fail "stored: $(grep Datenablage "$TIPPOMATIX_CONFIG")"

# --stored prints what is stored for the run command; exit 1 where the
# settings file names no folder (the run command then takes its default),
# exit 3 where it names one the program can't start on (the run command
# stops there).
[ "$("$tool" --stored)" = "$tmp/relativ/" ] || fail "--stored printed: $("$tool" --stored)"
TIPPOMATIX_CONFIG="$tmp/keine.conf" run 1 "nennt keine Datenablage" --stored
for value in "" / relativ "~/daten/"; do
  printf '[General]\nDatenablage=%s\n' "$value" >"$tmp/seltsam.conf"
  TIPPOMATIX_CONFIG="$tmp/seltsam.conf" run 3 "nennt keine zulässige Datenablage: '$value'" --stored
  [ ! -s "$tmp/out" ] || fail "--stored printed '$(cat "$tmp/out")' for '$value'"
done
run 2 "Usage" --stored relativ

# A settings file the program refuses whatever the user's rights: both
# steps that read it name it and the reason, and nothing is stored.
cp "$TIPPOMATIX_CONFIG" "$tmp/echt.conf"
ln -s echt.conf "$tmp/link.conf"
cp "$TIPPOMATIX_CONFIG" "$tmp/zweit.conf"
ln "$tmp/zweit.conf" "$tmp/zweit2.conf"
{ cat "$TIPPOMATIX_CONFIG"; head -c 65537 /dev/zero | tr '\0' ';'; } >"$tmp/gross.conf"
mkdir "$tmp/ordner.conf"
while IFS='|' read -r file reason; do
  for step in --stored "--register relativ"; do
    # shellcheck disable=SC2086
    TIPPOMATIX_CONFIG="$tmp/$file" run 3 "$reason" $step
    grep -qF "Die Einstellungsdatei '$tmp/$file' kann nicht gelesen werden." "$tmp/err" ||
      fail "'$step' did not name $file: $(cat "$tmp/err")"
  done
done <<'CASES'
link.conf|Sie ist ein symbolischer Link.
zweit.conf|Sie hat einen zweiten Namen
gross.conf|eine Einstellungsdatei darf höchstens 65536 Bytes groß sein.
ordner.conf|Sie ist keine gewöhnliche Datei.
CASES
cmp -s "$tmp/echt.conf" "$TIPPOMATIX_CONFIG" && [ -L "$tmp/link.conf" ] ||
  fail "a refused settings file was changed"

# Under a hardened umask the settings file and the folders made for it and
# for a data folder are open to every user to read: pupils' programs read
# the one and pass through the others (--share opens the data folder).
(
  umask 027
  TIPPOMATIX_CONFIG="$tmp/etc/xdg/Tippomatix/Tippomatix.conf" run 0 "" --example --share --register \
    "$tmp/srv/schule/daten"
)
for folder in etc etc/xdg etc/xdg/Tippomatix srv srv/schule; do
  [ "$(stat -c %a "$tmp/$folder")" = 755 ] || fail "$folder has mode $(stat -c %a "$tmp/$folder"), not 755"
done
[ "$(stat -c %a "$tmp/etc/xdg/Tippomatix/Tippomatix.conf")" = 644 ] ||
  fail "the settings file has mode $(stat -c %a "$tmp/etc/xdg/Tippomatix/Tippomatix.conf"), not 644"
open_to_all "$tmp/srv/schule/daten"

# The installation data and the pictures named by relative folders too.
cp -r "$(dirname "$0")/../../data" "$tmp/quelle"
cp -r "$tmp/geteilt/Data/Tastatur" "$tmp/bilder"
(cd unten && run 0 "" --source ../quelle --pictures ../bilder ../eigene)
[ -f eigene/Data/Texte/Text_001.txt ] || fail "a relative --source was not read"

# Part of a folder: no lesson pictures. Nothing is shared or stored after it.
run 1 "nur zum Teil angelegt" --pictures "$tmp/keine-bilder" --share --register teil
[ -d teil/Gruppen ] || fail "the partial folder is missing"
[ "$(stat -c %a teil)" != 1777 ] || fail "a partial folder was shared"
grep -q "teil" "$TIPPOMATIX_CONFIG" && fail "a partial folder was stored"

# Nothing at all: the destination lies below a file; a folder that isn't there
# can't be shared.
touch datei
run 1 "wurde nichts angelegt" --example datei/ziel
run 1 "nicht für alle Benutzer freigegeben" --share fehlt
[ ! -e fehlt ] || fail "sharing made a folder"

# Only a data folder is stored: one that isn't there, or holds no data folder,
# would send every pupil to the data folder dialog.
before=$(cat "$TIPPOMATIX_CONFIG")
run 1 "Den Ordner '$tmp/fehlt/' gibt es nicht." --register fehlt
mkdir leer
run 1 "'$tmp/leer/' ist keine Datenablage" --register leer
[ "$(cat "$TIPPOMATIX_CONFIG")" = "$before" ] || fail "a folder that is no data folder was stored"
[ ! -e fehlt ] || fail "registering made a folder"

# A settings file that can't be written says why in words.
TIPPOMATIX_CONFIG="$tmp/datei/Tippomatix.conf" run 1 "Es fehlt das Schreibrecht" --register relativ
grep -q "Status" "$tmp/err" && fail "a bare status code: $(cat "$tmp/err")"

# A settings file in a folder another user may not enter (one made under a
# hardened umask) is one that user can't read, and is named so: not taken
# for a missing one, which would send every pupil to the data folder dialog.
if [ "$(id -u)" -eq 0 ]; then
  second_user lesen
  cp "$tool" "$tmp/werkzeug"
  mkdir -m 750 "$tmp/geschlossen"
  cp "$TIPPOMATIX_CONFIG" "$tmp/geschlossen/Tippomatix.conf"
  tool="$tmp/werkzeug"
  for step in --stored "--register relativ"; do
    # shellcheck disable=SC2086
    TIPPOMATIX_CONFIG="$tmp/geschlossen/Tippomatix.conf" as_child_run 3 \
      "kann nicht gelesen werden. Der angemeldete Benutzer darf sie nicht lesen." $step
  done
fi
echo "PASS"
