#!/bin/sh
# Runs the user-key restart end to end twice over one temporary home: assign key 2 from its menu and
# press it, then restart program and console and find the key still assigned and working.
# Usage: userkeyrestart_e2e.sh <program> <screenshot folder> <home>
set -eu
program="$1"; folder="$2"; home="$3"
rm -rf "$home"
mkdir -p "$home/config" "$home/data" "$home/run" "$home/tmp" "$folder"
chmod 700 "$home/run"
for phase in assign restart; do
  env HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_RUNTIME_DIR="$home/run" \
      TMPDIR="$home/tmp" QT_QPA_PLATFORM=xcb KQ4_KEYS_E2E_PHASE="$phase" \
      xvfb-run -a -s "-screen 0 1280x800x24" "$program" "$folder" > "$home/tmp/$phase.out" 2>&1 || {
    echo "phase $phase failed:"; cat "$home/tmp/$phase.out"; exit 1; }
done
echo "key 2 assigned from its menu, kept over a restart of program and console, and working after it"
