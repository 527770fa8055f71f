#!/usr/bin/env bash
# Installs the Debian 12 packages that building and running Tippomatix need;
# with --tests also those that only the tests and the developer's tools need
# (scripts/test.sh asks for them), with --with-fuzz the fuzzing compiler.
# Safe to run again: when every package is there already, it installs nothing.
# usage: install-deps.sh [--tests] [--with-fuzz]
set -euo pipefail

# Building and running: what run.sh and a classroom installation need. A
# teacher without sudo can start an already built program as long as these
# are there, whatever else is missing.
packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-multimedia-dev qt6-qpa-plugins libgl-dev libxcb1-dev
  qt6-translations-l10n
  fonts-liberation2 fonts-dejavu-core
)
for option in "$@"; do
  case $option in
    # The tests (GoogleTest, a virtual screen and its typist), the
    # benchmarks (Google Benchmark, the start-up watcher's X libraries,
    # xprop, /usr/bin/time), screenshots of windows (import) and the lesson
    # generator's word list.
    --tests)
      packages+=(libgtest-dev libgmock-dev xvfb xdotool
        libbenchmark-dev libx11-dev libxdamage-dev x11-utils time
        imagemagick wngerman) ;;
    --with-fuzz) packages+=(clang-14 libclang-rt-14-dev) ;;
    *) echo "usage: install-deps.sh [--tests] [--with-fuzz]" >&2; exit 2 ;;
  esac
done

# One query for all of them: a query per package costs a repeat run seconds.
# A package dpkg has never heard of is not listed, and so counts as missing.
declare -A installed=()
while read -r name _ error status; do
  [ "$error $status" = "ok installed" ] && installed[$name]=1
done < <(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null || true)
missing=()
for p in "${packages[@]}"; do
  [ -n "${installed[$p]:-}" ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
# A newly booted Debian often runs its automatic updates first and holds
# apt's lock; wait for it (up to five minutes) instead of failing at once.
lock_wait=300
apt_get=(apt-get -o "DPkg::Lock::Timeout=$lock_wait")
echo "(If another package installation is running, this waits up to $((lock_wait / 60)) minutes for it to finish.)"
# A fresh machine may have empty package lists.
$sudo "${apt_get[@]}" update -qq
# Through env, since sudo passes no environment on: debconf has no terminal
# to ask on during a script's install.
$sudo env DEBIAN_FRONTEND=noninteractive "${apt_get[@]}" install -y -qq --no-install-recommends "${missing[@]}"
