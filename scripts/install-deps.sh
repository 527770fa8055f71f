#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing Tippomatix need.
# Safe to run again: when every package is there already, it installs nothing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-multimedia-dev qt6-qpa-plugins libgl-dev
  qt6-translations-l10n
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-liberation2 fonts-dejavu-core
  wngerman sox
  libxcb1-dev
  xvfb xdotool imagemagick x11-utils time libx11-dev libxdamage-dev
)
if [ "${1:-}" = "--with-fuzz" ]; then
  packages+=(clang-14 libclang-rt-14-dev)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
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
