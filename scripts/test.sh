#!/usr/bin/env bash
# Installs what is needed, builds Tippomatix with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test. Safe to run again.
set -euo pipefail
cd "$(dirname "$0")/.."

# What building and running need, and what only the tests need.
bash scripts/install-deps.sh --tests
build=${TIPPOMATIX_TEST_BUILD:-build-test}
# The prefix a Debian package's build gives, so that the package recipe's
# test installs the layout a package gets.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTIPPOMATIX_SANITIZE=ON -DTIPPOMATIX_TESTS=ON \
  -DCMAKE_INSTALL_PREFIX=/usr
cmake --build "$build" --parallel "$(nproc)"
export QT_QPA_PLATFORM=offscreen
# Leaks fail a test; Qt's own one-time allocations are suppressed, each with
# its reason, in tests/lsan.supp.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
if [ "$(id -u)" -ne 0 ]; then
  echo "Not running as root: the tests that act as a second user are skipped (ctest lists them as Skipped)."
fi
cd "$build"
ctest --output-on-failure --parallel "$(nproc)" --timeout 300
