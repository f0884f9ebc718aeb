#!/usr/bin/env bash
# Builds the Debian package build/gasarchive_<version>_amd64.deb with CPack from the
# plain build (installing what is missing), and checks it with lintian.
#   sudo apt install ./build/gasarchive_<version>_amd64.deb
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh
ga_install_missing "${GA_PACKAGE_TOOLS[@]}"

# Configured again each time: a build folder made before rsvg-convert was installed
# would leave the icons out.
if [ -f build/CMakeCache.txt ]; then
  cmake build >/dev/null
else
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
# Only what the package holds; the tests and benchmarks are not needed for it.
cmake --build build -j "$(nproc)" --target gasarchive gasarchive-cli gasarchive-cli-report gasarchive-sim ga_package_files
(cd build && cpack -G DEB) >build/cpack.log 2>&1 || { cat build/cpack.log >&2; exit 1; }
deb=$(sed -n 's/^CPack: - package: \(.*\) generated\.$/\1/p' build/cpack.log)
[ -f "$deb" ] || { cat build/cpack.log >&2; exit 1; }

# Errors fail the script; warnings are shown.
status=0
report=$(lintian --fail-on error "$deb" 2>&1) || status=$?
printf '%s\n' "$report" | grep -v -e '^running with root privileges' -e '^$' >&2 || true
if [ "$status" -ne 0 ]; then
  echo "lintian found errors in $deb" >&2
  exit 1
fi
echo "$deb"
