#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test through CTest.
#   ./scripts/test.sh          the plain build, in build/
#   ./scripts/test.sh --asan   AddressSanitizer and UndefinedBehaviorSanitizer, in build-asan/
#   ./scripts/test.sh --tsan   ThreadSanitizer, in build-tsan/
# The plain suite also makes the Debian package and checks it (CTest label "package";
# `ctest -LE package` leaves it out); the sanitizer suites do not.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh

dir=build
opts=()
tools=("${GA_PACKAGE_TOOLS[@]}")
case "${1:-}" in
  --asan) dir=build-asan; opts=(-DGA_SANITIZE=address -DGA_BENCH=OFF); tools=() ;;
  --tsan) dir=build-tsan; opts=(-DGA_SANITIZE=thread -DGA_BENCH=OFF); tools=() ;;
  "") ;;
  *) echo "usage: $0 [--asan|--tsan]" >&2; exit 2 ;;
esac

ga_install_missing "${tools[@]}"
ga_build "$dir" "${opts[@]}"
# Qt's own libraries are not instrumented: tests/tsan.supp says what of theirs is
# passed over and why. die_after_fork=0 lets tests start the simulator and the CLI.
export TSAN_OPTIONS=${TSAN_OPTIONS:-suppressions=$PWD/tests/tsan.supp die_after_fork=0 second_deadlock_stack=1}
cd "$dir"
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
ctest --output-on-failure -j 2
