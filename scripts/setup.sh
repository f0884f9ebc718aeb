#!/usr/bin/env bash
# Installs what building and testing need (Debian packages), quickly and silently when
# everything is already there. Sourced by run.sh, test.sh and bench.sh.
set -euo pipefail

GA_PACKAGES=(qt6-base-dev libqt6opengl6-dev qt6-serialport-dev qt6-charts-dev libxlsxwriter-dev zlib1g-dev
  cmake g++ pkg-config ninja-build xvfb xauth socat fonts-dejavu-core python3-openpyxl poppler-utils librsvg2-bin
  qt6-translations-l10n qt6-l10n-tools libqt6sql6-sqlite libqt6sql6-psql libsqlite3-dev postgresql)
# What making and checking the Debian package needs besides (package.sh, and test.sh for
# the package test of the plain suite).
GA_PACKAGE_TOOLS=(dpkg-dev lintian desktop-file-utils appstream file man-db)

ga_install_missing() {
  local missing=()
  for p in "${GA_PACKAGES[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}" >&2
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# ga_configure DIR [cmake options...]: configures DIR once.
ga_configure() {
  local dir=$1; shift
  if [ ! -f "$dir/CMakeCache.txt" ]; then
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  fi
}

# ga_build DIR [cmake options...]: configures (once) and builds everything into DIR.
ga_build() {
  ga_configure "$@"
  cmake --build "$1" -j "$(nproc)"
}

# ga_build_programs DIR: configures (once) and builds only the programs, which is
# all that running them needs (the tests and benchmarks take most of a full build).
ga_build_programs() {
  ga_configure "$1"
  cmake --build "$1" -j "$(nproc)" --target gasarchive gasarchive-cli gasarchive-cli-report gasarchive-sim
}
