#!/usr/bin/env bash
# Runs a command on a virtual display of its own (Xvfb) with a window manager (openbox), as a
# player's desktop would frame the game's windows:
#   tests/qt/with_window_manager.sh WIDTHxHEIGHT COMMAND [ARGS...]
# The display and the manager end with the command; its exit status is the script's.
set -euo pipefail
size=$1
shift
for tool in Xvfb openbox; do
  if ! command -v "$tool" >/dev/null; then
    echo "with_window_manager.sh: $tool is missing (scripts/install-deps.sh --test installs it)" >&2
    exit 1
  fi
done
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display and writes its number once it takes connections.
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
for _ in $(seq 1 300); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
if [ ! -s "$work/display" ]; then
  echo "with_window_manager.sh: Xvfb did not start:" >&2
  cat "$work/xvfb.log" >&2
  exit 1
fi
export DISPLAY=:$(head -n 1 "$work/display")

# openbox runs its start-up command once it manages the screen.
openbox --sm-disable --startup "touch $work/managed" 2>"$work/openbox.log" &
pids+=($!)
for _ in $(seq 1 300); do
  [ -e "$work/managed" ] && break
  sleep 0.1
done
if [ ! -e "$work/managed" ]; then
  echo "with_window_manager.sh: openbox did not start:" >&2
  cat "$work/openbox.log" >&2
  exit 1
fi

export QT_QPA_PLATFORM=xcb
status=0
"$@" || status=$?
exit $status
