#!/usr/bin/env bash
# Installs what building and running need (not the test tools), builds the programs,
# and starts the program against the instrument simulator, so a download can be watched
# without an instrument:
#   gasarchive-sim --demo --baud 115200 on a pseudo-terminal, and the window program
#   with a settings.ini and an archive history of its own, in a temporary folder removed
#   afterwards: the demo touches no file of yours.
# Without a display it runs a command-line download instead and prints a summary.
#   ./scripts/run.sh --real   starts the window program with your own settings.ini
# GA_BIN_DIR=FOLDER takes the programs from FOLDER as they are (no install, no build).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh
if [ -n "${GA_BIN_DIR:-}" ]; then
  bin=$GA_BIN_DIR
else
  ga_install_missing
  ga_build_programs build
  bin=$PWD/build/bin
fi

if [ "${1:-}" = "--real" ]; then
  exec "$bin/gasarchive"
fi

work=$(mktemp -d)
sim_pid=""
cleanup() {
  [ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null && wait "$sim_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT INT TERM

"$bin/gasarchive-sim" --demo --baud 115200 >"$work/sim.out" 2>"$work/sim.err" &
sim_pid=$!
for _ in $(seq 50); do
  [ -s "$work/sim.out" ] && break
  sleep 0.1
done
port=$(head -n 1 "$work/sim.out")
if [ -z "$port" ]; then
  echo "The simulator did not start:" >&2
  cat "$work/sim.err" >&2
  exit 1
fi
printf '[Port]\r\nAddr=%s\r\nBaudRate=115200\r\n[type]\r\nulo=demo\r\n[History]\r\nDatabase=history.sqlite\r\n' \
  "$port" >"$work/settings.ini"
export GASARCHIVE_SETTINGS=$work/settings.ini
echo "Simulated instrument on $port (115200 baud)."

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] || [ "${QT_QPA_PLATFORM:-}" != "" -a "${QT_QPA_PLATFORM:-}" != "offscreen" ]; then
  echo "Press \"Чтение\" in the window to download the simulated archive."
  "$bin/gasarchive"
else
  echo "No display: downloading with the command line instead (the window needs a display; see README)."
  "$bin/gasarchive-cli" download --out "$work/table.tx1"
  records=$(( $(wc -l <"$work/table.tx1") - 1 ))
  echo "Records: $records"
  echo "First row: $(sed -n 2p "$work/table.tx1" | iconv -f WINDOWS-1251 -t UTF-8 2>/dev/null || sed -n 2p "$work/table.tx1")"
  echo "Last row:  $(tail -n 1 "$work/table.tx1" | iconv -f WINDOWS-1251 -t UTF-8 2>/dev/null || tail -n 1 "$work/table.tx1")"
fi
