#!/bin/sh
# Runs the six phases of the session road (sessions_e2e.cpp), the first five in one fresh home and
# the sixth in another, on the X display that xvfb-run made, under a window manager, so the window
# has a title bar and a close that the window system delivers as the user's.
#   sessions_e2e.sh <sessions_e2e program> <folder for the screenshots>
set -eu
program="$1"
shots="$2"
. "$(dirname "$0")/e2ehome.sh"
e2e_home
openbox --sm-disable >"$home/tmp/openbox.out" 2>&1 &
wm=$!
trap 'kill $wm 2>/dev/null || true; rm -rf "$home"' EXIT
# The window manager owns the screen before the program maps its window (at most 10 s).
tries=0
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; do
  tries=$((tries + 1))
  if [ "$tries" -gt 100 ]; then
    echo "sessions_e2e: the window manager did not start ($(kill -0 $wm 2>/dev/null && echo running ||
      echo ended)); it said:" >&2
    cat "$home/tmp/openbox.out" >&2
    xprop -root _NET_SUPPORTING_WM_CHECK >&2 || true
    exit 1
  fi
  sleep 0.1
done
e2e_run save 0 "$program" "$shots" save
e2e_run load 0 "$program" "$shots" load
e2e_run typing 0 "$program" "$shots" typing
e2e_run open 0 "$program" "$shots" open
e2e_run missing 0 "$program" "$shots" missing
# The replace phase starts as a newcomer does: a home of its own, no session saved yet.
e2e_home "$home"
e2e_run replace 0 "$program" "$shots" replace
echo "sessions_e2e: the six phases passed"
