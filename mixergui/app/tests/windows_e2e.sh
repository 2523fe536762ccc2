#!/bin/sh
# Runs the two runs of the windows road (windows_e2e.cpp) in one fresh home on the X display that
# xvfb-run made: what the first run left, the second must find.
#   windows_e2e.sh <windows_e2e program> <folder for the screenshots>
set -eu
program="$1"
shots="$2"
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/config" "$home/data" "$home/run" "$home/tmp" "$home/public" "$shots"
chmod 700 "$home/run"
export HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_RUNTIME_DIR="$home/run"
export TMPDIR="$home/tmp" PUBLIC="$home/public" QT_QPA_PLATFORM=xcb
"$program" "$shots" first
"$program" "$shots" second
echo "windows_e2e: both runs passed"
