#!/bin/sh
# Runs the six phases of the session road (sessions_e2e.cpp), the first five in one fresh home and
# the sixth in another, on the virtual X display it is run on, under a window manager, so the window
# has a title bar and a close that the window system delivers as the user's.
#   sessions_e2e.sh <sessions_e2e program> <folder for the screenshots>
set -eu
program="$1"
shots="$2"
. "$(dirname "$0")/e2ehome.sh"
e2e_home
e2e_window_manager sessions_e2e
e2e_run save 0 "$program" "$shots" save
e2e_run load 0 "$program" "$shots" load
e2e_run typing 0 "$program" "$shots" typing
e2e_run open 0 "$program" "$shots" open
e2e_run missing 0 "$program" "$shots" missing
# The replace phase starts as a newcomer does: a home of its own, no session saved yet.
e2e_home "$home"
e2e_run replace 0 "$program" "$shots" replace
echo "sessions_e2e: the six phases passed"
