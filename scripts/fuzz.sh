#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer, UBSan) into build-fuzz/ and runs
# each on a copy of its seed corpus (tests/fuzz/<target>/), after replaying the inputs
# that once broke it (tests/fuzz/crashes/<target>/).
#   ./scripts/fuzz.sh [SECONDS]     SECONDS a target, 60 by default
# Exits non-zero when a target crashes, leaks, breaks an invariant or hangs (10 s on one
# input). What it found is kept in build-fuzz/findings/<target>/: add the input under
# tests/fuzz/crashes/<target>/ and the regression test replays it from then on.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh

seconds=${1:-60}
case "$seconds" in
  ''|*[!0-9]*) echo "usage: $0 [SECONDS]" >&2; exit 2 ;;
esac

ga_install_missing clang libclang-rt-14-dev
dir=build-fuzz
if [ ! -f "$dir/CMakeCache.txt" ]; then
  cmake -S fuzz -B "$dir" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
fi
cmake --build "$dir" -j "$(nproc)"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export QT_QPA_PLATFORM=offscreen
status=0
for target in archive_line tx1 settings download; do
  bin=$dir/bin/fuzz_$target
  corpus=$dir/corpus/$target
  findings=$dir/findings/$target
  rm -rf "$corpus" "$findings"
  mkdir -p "$corpus" "$findings"
  cp tests/fuzz/$target/* "$corpus"/

  known=(tests/fuzz/crashes/$target/*)
  if [ -e "${known[0]}" ] && ! "$bin" -artifact_prefix="$findings/" "${known[@]}" >"$findings/replay.log" 2>&1; then
    echo "fuzz_$target: an earlier finding still fails (see $findings/replay.log)" >&2
    status=1
  fi

  echo "fuzz_$target: ${seconds} s" >&2
  if ! "$bin" -seed="${GA_FUZZ_SEED:-1}" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$findings/" "$corpus" >"$findings/fuzz.log" 2>&1; then
    echo "fuzz_$target: FAILED; input and log in $findings/" >&2
    grep -E 'invariant broken|ERROR: |SUMMARY: |Test unit written' "$findings/fuzz.log" >&2 || tail -20 "$findings/fuzz.log" >&2
    status=1
  else
    grep -E '^stat::number_of_executed_units' "$findings/fuzz.log" | sed "s/^/fuzz_$target: /" >&2 || true
  fi
done
exit $status
