#!/bin/sh
# Runs the U/I SETTINGS page and the set-up wizard end to end twice over one temporary home: the
# settings and a user key set with the pointer, then, in a new program with a new console, the kept
# settings and the wizard answered to its end.
# Usage: uisettings_e2e.sh <program> <screenshot folder> <home>
set -eu
program="$1"; folder="$2"; home="$3"
rm -rf "$home"
mkdir -p "$home/config" "$home/data" "$home/run" "$home/tmp" "$folder"
chmod 700 "$home/run"
for phase in set restart; do
  env HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_RUNTIME_DIR="$home/run" \
      TMPDIR="$home/tmp" QT_QPA_PLATFORM=xcb KQ4_UI_E2E_PHASE="$phase" \
      xvfb-run -a -s "-screen 0 1280x800x24" "$program" "$folder" > "$home/tmp/$phase.out" 2>&1 || {
    echo "phase $phase failed:"; cat "$home/tmp/$phase.out"; exit 1; }
done
echo "settings and a user key set on the page, kept by the console across a restart; the wizard answered to its end"
