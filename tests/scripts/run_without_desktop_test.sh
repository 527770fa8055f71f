#!/usr/bin/env bash
# The run command without a desktop session stops at once, saying why,
# before it installs or builds anything. The tools it would call next are
# stand-ins that note being called.
# usage: run_without_desktop_test.sh
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

for tool in cmake dpkg-query apt-get sudo; do
  printf '#!/bin/sh\necho "%s" >> "%s/called"\nexit 1\n' "$tool" "$tmp" >"$tmp/$tool"
  chmod +x "$tmp/$tool"
done

rc=0
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM PATH="$tmp:$PATH" \
  bash "$here/scripts/run.sh" >"$tmp/out" 2>&1 || rc=$?
[ "$rc" -ne 0 ] || { echo "FAIL: run.sh went on without a desktop"; exit 1; }
[ ! -e "$tmp/called" ] || { echo "FAIL: run.sh called $(sort -u "$tmp/called" | tr '\n' ' ')first"; exit 1; }
grep -q "DISPLAY" "$tmp/out" || { echo "FAIL: run.sh did not say why: $(cat "$tmp/out")"; exit 1; }
echo "PASS"
