#!/usr/bin/env bash
# Builds and runs every benchmark; each prints its figure, goal and ratio.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh
ga_install_missing "${GA_TEST_PACKAGES[@]}"
ga_build build
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
export GA_BIN_DIR=$PWD/build/bin
status=0
for b in build/bench-bin/bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" || status=1
done
exit $status
