#!/bin/sh
# Runs the dialogs road (dialogs_e2e.cpp) in a fresh home on the virtual X display it is run on, under
# a window manager, so that every window has a frame as on a desktop.
#   dialogs_e2e.sh <dialogs_e2e program> <folder for the screenshots>
set -eu
program="$1"
shots="$2"
. "$(dirname "$0")/e2ehome.sh"
e2e_home
mkdir -p "$shots"
e2e_window_manager dialogs_e2e
e2e_run dialogs 0 "$program" "$shots"
grep "^dialogs_e2e:" "$home/tmp/dialogs.out" || true
echo "dialogs_e2e: passed"
