#!/usr/bin/env bash
# Installs what building, running and testing need (Debian packages), quickly and
# silently when everything is already there, and builds with progress shown. Sourced by
# run.sh, test.sh, bench.sh and package.sh.
set -euo pipefail

# What building and running the programs need (run.sh installs only these).
GA_PACKAGES=(qt6-base-dev libqt6opengl6-dev qt6-serialport-dev qt6-charts-dev libxlsxwriter-dev zlib1g-dev
  libsqlite3-dev cmake g++ pkg-config ninja-build fonts-dejavu-core
  qt6-translations-l10n qt6-l10n-tools libqt6sql6-sqlite libqt6sql6-psql)
# What the tests and benchmarks need besides: a virtual display, the independent readers
# of what the program writes, and PostgreSQL's programs (the tests start throwaway
# servers of their own; see ga_install_missing for why no system server is left behind).
GA_TEST_PACKAGES=(xvfb xauth python3-openpyxl poppler-utils postgresql)
# What making and checking the Debian package needs besides (package.sh, and test.sh for
# the package test of the plain suite).
GA_PACKAGE_TOOLS=(dpkg-dev lintian desktop-file-utils appstream file man-db librsvg2-bin)

# ga_time SECONDS: "1 min 05 s" or "12 s".
ga_time() {
  local s=$1
  if [ "$s" -ge 60 ]; then printf '%d min %02d s' $((s / 60)) $((s % 60)); else printf '%d s' "$s"; fi
}

# ga_install_missing [more packages...]: installs whichever of GA_PACKAGES and the
# packages named are missing, showing how far apt has got.
ga_install_missing() {
  local missing=()
  for p in "${GA_PACKAGES[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo="" start=$SECONDS
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "==> Installing ${#missing[@]} Debian packages and what they need: ${missing[*]}" >&2
  # PostgreSQL is there for the tests' throwaway servers. Installed afresh, Debian would
  # also make a database cluster that the system starts at every boot: that is turned
  # off before the install (create_main_cluster), and the service is disabled after it.
  local fresh_postgres=""
  if printf '%s\n' "${missing[@]}" | grep -qx postgresql \
    && ! dpkg-query -W -f='${Status}' postgresql-common 2>/dev/null | grep -q 'install ok installed'; then
    fresh_postgres=1
    $sudo mkdir -p /etc/postgresql-common
    echo "create_main_cluster = false" | $sudo tee /etc/postgresql-common/createcluster.conf >/dev/null
  fi
  echo "    reading the package lists" >&2
  ga_watch "apt-get update" ga_discard $sudo apt-get update -qq
  # apt's own lines show how far it has got.
  ga_watch "apt-get install" ga_apt_progress $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y \
    --no-install-recommends -o Dpkg::Options::=--force-confdef -o Dpkg::Options::=--force-confold "${missing[@]}"
  if [ -n "$fresh_postgres" ] && command -v systemctl >/dev/null && [ -d /run/systemd/system ]; then
    $sudo systemctl disable --now postgresql.service >/dev/null 2>&1 || true
  fi
  echo "    installed in $(ga_time $((SECONDS - start)))" >&2
}

# ga_watch WHAT SHOW COMMAND...: runs COMMAND with its output fed to SHOW (which prints
# progress on standard error) and kept; if COMMAND fails, says that WHAT failed, shows
# the whole of its output and fails.
ga_watch() {
  local what=$1 show=$2 log status
  shift 2
  log=$(mktemp)
  {
    local status=0
    "$@" 2>&1 || status=$?
    echo "$status" >"$log.status"
  } | tee "$log" | "$show" >&2
  status=$(cat "$log.status")
  if [ "$status" -ne 0 ]; then
    echo "$what failed:" >&2
    cat "$log" >&2
  fi
  rm -f "$log" "$log.status"
  return "$status"
}

ga_discard() { cat >/dev/null; }

# Reads apt-get's output and shows "downloading n/N" and "setting up n/N".
ga_apt_progress() {
  local total=0 got=0 done=0 line
  while IFS= read -r line; do
    case "$line" in
      *" newly installed,"*) total=$(sed -n 's/.* \([0-9]\+\) newly installed.*/\1/p' <<<"$line") ;;
      Get:*) got=$((got + 1)); ga_progress_line "downloading" "$got" "$total" ;;
      "Setting up "*) done=$((done + 1)); ga_progress_line "setting up" "$done" "$total" ;;
    esac
  done
  [ -t 2 ] && echo >&2
  return 0
}

# ga_progress_line WHAT N TOTAL: on a terminal one line kept up to date; elsewhere a
# line each time another tenth of the way is done.
ga_progress_line() {
  local what=$1 n=$2 total=$3
  [ "$total" -gt 0 ] || total=$n
  local percent=$((100 * n / total))
  if [ -t 2 ]; then
    printf '\r    %s: %d of %d (%d%%)   ' "$what" "$n" "$total" "$percent" >&2
    return 0
  fi
  if [ "$what" != "${ga_progress_what:-}" ]; then
    ga_progress_what=$what
    ga_progress_tenth=-1
  fi
  if [ $((percent / 10)) -gt "$ga_progress_tenth" ]; then
    ga_progress_tenth=$((percent / 10))
    if [ "$total" -eq 100 ]; then
      printf '    %s: %d%%\n' "$what" "$percent" >&2
    else
      printf '    %s: %d of %d (%d%%)\n' "$what" "$n" "$total" "$percent" >&2
    fi
  fi
}

# ga_configure DIR [cmake options...]: configures DIR once (ccache compiles when it is
# installed: cmake/CompilerSetup.cmake); a configuration error is shown whole.
ga_configure() {
  local dir=$1; shift
  [ -f "$dir/CMakeCache.txt" ] && return 0
  local log
  log=$(mktemp)
  if ! cmake -S . -B "$dir" -G "${GA_GENERATOR:-Ninja}" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >"$log" 2>&1; then
    cat "$log" >&2
    rm -f "$log" "$dir/CMakeCache.txt"
    return 1
  fi
  rm -f "$log"
}

# ga_build_targets DIR WHAT [targets...]: builds, showing Ninja's progress ([n/N] as a
# percentage) and the time it took; a failure shows the whole of the build's output.
ga_build_targets() {
  local dir=$1 what=$2 start=$SECONDS
  shift 2
  local targets=()
  [ $# -gt 0 ] && targets=(--target "$@")
  echo "==> Building $what in $dir/" >&2
  ga_watch "the build" ga_ninja_progress cmake --build "$dir" -j "$(nproc)" "${targets[@]}"
  echo "    built in $(ga_time $((SECONDS - start)))" >&2
}

# Ninja's "[n/N]" lines, or Make's "[ nn%]".
ga_ninja_progress() {
  local line n total shown=0
  while IFS= read -r line; do
    if [[ "$line" =~ ^\[([0-9]+)/([0-9]+)\] ]]; then
      n=${BASH_REMATCH[1]} total=${BASH_REMATCH[2]}
    elif [[ "$line" =~ ^\[\ *([0-9]+)%\] ]]; then
      n=${BASH_REMATCH[1]} total=100
    else
      continue
    fi
    [ "$n" -gt 0 ] || continue
    ga_progress_line "compiling and linking" "$n" "$total"
    shown=1
  done
  [ -t 2 ] && [ "$shown" -eq 1 ] && echo >&2
  return 0
}

# ga_build DIR [cmake options...]: configures (once) and builds everything into DIR.
ga_build() {
  ga_configure "$@"
  ga_build_targets "$1" "the programs, tests and benchmarks"
}

# ga_build_programs DIR: configures (once) and builds only the programs, which is
# all that running them needs (the tests and benchmarks take most of a full build).
ga_build_programs() {
  ga_configure "$1"
  ga_build_targets "$1" "the programs" gasarchive gasarchive-cli gasarchive-cli-report gasarchive-sim
}
