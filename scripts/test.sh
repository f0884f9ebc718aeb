#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test through CTest.
#   ./scripts/test.sh              the plain build, in build/
#   ./scripts/test.sh --asan       AddressSanitizer and UndefinedBehaviorSanitizer, in build-asan/
#   ./scripts/test.sh --tsan       ThreadSanitizer, in build-tsan/
#   ./scripts/test.sh --repeat N   each test up to N times, stopping at its first failure
#                                  (CTest's --repeat until-fail:N), to catch a flaky one
#   ./scripts/test.sh -R REGEX     only the tests whose names match
#   ./scripts/test.sh -E REGEX     all but the tests whose names match
#   ./scripts/test.sh --threads    only the tests of the worker threads (label "threads"),
#                                  and only what they need is built (CI: with --tsan)
# The options combine (--asan --repeat 20 -R 'window|download'). GA_GENERATOR names the
# CMake generator of a new build folder (Ninja by default). The plain suite also
# makes the Debian package and checks it (CTest label "package"; `ctest -LE package`
# leaves it out); the sanitizer suites do not.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh

usage() {
  echo "usage: $0 [--asan|--tsan] [--threads] [--repeat N] [-R REGEX] [-E REGEX]" >&2
  exit 2
}
dir=build
opts=()
tools=("${GA_TEST_PACKAGES[@]}" "${GA_PACKAGE_TOOLS[@]}")
ctest_args=()
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --asan) dir=build-asan; opts=(-DGA_SANITIZE=address -DGA_BENCH=OFF); tools=("${GA_TEST_PACKAGES[@]}") ;;
    --tsan) dir=build-tsan; opts=(-DGA_SANITIZE=thread -DGA_BENCH=OFF); tools=("${GA_TEST_PACKAGES[@]}") ;;
    --repeat)
      [[ "${2:-}" =~ ^[1-9][0-9]*$ ]] || usage
      ctest_args+=(--repeat "until-fail:$2"); shift ;;
    --threads)
      targets=(ga_thread_tests ga_package_files); ctest_args+=(-L threads) ;;
    -R|-E)
      [ -n "${2:-}" ] || usage
      ctest_args+=("$1" "$2"); shift ;;
    *) usage ;;
  esac
  shift
done

ga_install_missing "${tools[@]}"
if [ ${#targets[@]} -gt 0 ]; then
  ga_configure "$dir" "${opts[@]}"
  ga_build_targets "$dir" "the tests of the worker threads" "${targets[@]}"
else
  ga_build "$dir" "${opts[@]}"
fi
# Qt's own libraries are not instrumented: tests/tsan.supp says what of theirs is
# passed over and why. die_after_fork=0 lets tests start the simulator and the CLI.
export TSAN_OPTIONS=${TSAN_OPTIONS:-suppressions=$PWD/tests/tsan.supp die_after_fork=0 second_deadlock_stack=1}
cd "$dir"
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
ctest --output-on-failure -j 2 "${ctest_args[@]}"
