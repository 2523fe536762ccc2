#!/bin/sh
# Runs the lock end to end twice over one temporary home (set, then remove after a restart of the
# program and its console) and checks that the password is nowhere in the home or the logs.
# Usage: mixersettings_e2e.sh <program> <screenshot folder> <home>
set -eu
program="$1"; folder="$2"; home="$3"
rm -rf "$home"
mkdir -p "$home/config" "$home/data" "$home/run" "$home/tmp" "$folder"
chmod 700 "$home/run"
password="Qx7mLk2pVt"
for phase in set remove; do
  env HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_RUNTIME_DIR="$home/run" \
      TMPDIR="$home/tmp" QT_QPA_PLATFORM=xcb KQ4_LOCK_E2E_PHASE="$phase" KQ4_LOCK_E2E_PASSWORD="$password" \
      xvfb-run -a -s "-screen 0 1280x800x24" "$program" "$folder" > "$home/tmp/$phase.out" 2>&1 || {
    echo "phase $phase failed:"; cat "$home/tmp/$phase.out"; exit 1; }
done
if grep -rl "$password" "$home" "$folder"; then
  echo "the password was found in the files above"
  exit 1
fi
echo "lock set, kept without the password, removed with it; the password is in no file"
