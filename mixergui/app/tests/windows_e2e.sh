#!/bin/sh
# Runs the two runs of the windows road (windows_e2e.cpp) in one fresh home on the X display that
# it is run on: what the first run left, the second must find.
#   windows_e2e.sh <windows_e2e program> <folder for the screenshots>
set -eu
program="$1"; shots="$2"
. "$(dirname "$0")/e2ehome.sh"
e2e_home
mkdir -p "$shots"
e2e_run first 0 "$program" "$shots" first
e2e_run second 0 "$program" "$shots" second
echo "windows_e2e: both runs passed"
