#!/bin/sh
# Runs the lock end to end twice over one temporary home (set, then remove after a restart of the
# program and its console) and checks that the password is nowhere in the home or the logs.
# Usage: mixersettings_e2e.sh <program> <screenshot folder> <home>
set -eu
program="$1"; folder="$2"
. "$(dirname "$0")/e2ehome.sh"
e2e_home "$3"
mkdir -p "$folder"
password="Qx7mLk2pVt"
export KQ4_LOCK_E2E_PASSWORD="$password"
e2e_phases KQ4_LOCK_E2E_PHASE "set remove" "$e2e_xvfb_run" 1280x800x24 "$program" "$folder"
e2e_holds_none "$password" "$home" "$folder"
echo "lock set, kept without the password, removed with it; the password is in no file"
