#!/bin/sh
# Runs the dialogs road (dialogs_e2e.cpp) in a fresh home on the X display that xvfb-run made, under
# a window manager, so that every window has a frame as on a desktop.
#   dialogs_e2e.sh <dialogs_e2e program> <folder for the screenshots>
set -eu
program="$1"
shots="$2"
. "$(dirname "$0")/e2ehome.sh"
e2e_home
mkdir -p "$shots"
openbox --sm-disable >"$home/tmp/openbox.out" 2>&1 &
wm=$!
trap 'kill $wm 2>/dev/null || true; rm -rf "$home"' EXIT
# The window manager owns the screen before the program maps its window (at most 10 s).
tries=0
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; do
  tries=$((tries + 1))
  if [ "$tries" -gt 100 ]; then
    echo "dialogs_e2e: the window manager did not start; it said:" >&2
    cat "$home/tmp/openbox.out" >&2
    exit 1
  fi
  sleep 0.1
done
e2e_run dialogs 0 "$program" "$shots"
grep "^dialogs_e2e:" "$home/tmp/dialogs.out" || true
echo "dialogs_e2e: passed"
