#!/bin/sh
# Runs the runs of the placement road (placement_e2e.cpp) in one fresh home on the X display that it
# is run on, under a window manager, so that every window has a frame as on a desktop: what the first
# run and the plant between the runs left, the second must find.
#   placement_e2e.sh <placement_e2e program> <folder for the screenshots>
set -eu
program="$1"; shots="$2"
. "$(dirname "$0")/e2ehome.sh"
e2e_home
mkdir -p "$shots"
e2e_window_manager placement_e2e
e2e_run first 0 "$program" "$shots" first
grep "^placement_e2e:" "$home/tmp/first.out" || true
# Only once the first run's program has ended is its last write of the positions done.
e2e_run plant 0 "$program" "$shots" plant
e2e_run second 0 "$program" "$shots" second
grep "^placement_e2e:" "$home/tmp/second.out" || true
echo "placement_e2e: both runs passed"
