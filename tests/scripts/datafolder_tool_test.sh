#!/usr/bin/env bash
# Runs the data folder tool as a script or an administrator would: each step
# asked for is done, a relative folder is taken from where the tool runs, and
# whatever was not built, opened or stored ends in a non-zero exit and a
# message saying so.
# usage: datafolder_tool_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
tool="$build/bin/tippomatix-datafolder"
source "$(dirname "$0")/common.sh"
cd "$tmp"
export TIPPOMATIX_CONFIG="$tmp/Tippomatix.conf"

# run EXPECTED_RC MESSAGE ARGS...: the exit code, and a message on stderr
# (empty: none expected).
run() {
  local want=$1 message=$2 rc=0
  shift 2
  "$tool" "$@" >"$tmp/out" 2>"$tmp/err" || rc=$?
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

# --stored prints what is stored for the run command, and fails where a
# settings file names no folder that could be a data folder.
[ "$("$tool" --stored)" = "$tmp/relativ/" ] || fail "--stored printed: $("$tool" --stored)"
TIPPOMATIX_CONFIG="$tmp/keine.conf" run 1 "nennt keine Datenablage" --stored
for value in "" / relativ; do
  printf '[General]\nDatenablage=%s\n' "$value" >"$tmp/seltsam.conf"
  TIPPOMATIX_CONFIG="$tmp/seltsam.conf" run 1 "Datenablage" --stored
  [ ! -s "$tmp/out" ] || fail "--stored printed '$(cat "$tmp/out")' for '$value'"
done
run 2 "Usage" --stored relativ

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
echo "PASS"
