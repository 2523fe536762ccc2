#!/bin/sh
# Runs the U/I SETTINGS page and the set-up wizard end to end twice over one temporary home: the
# settings and a user key set with the pointer, then, in a new program with a new console, the kept
# settings and the wizard answered to its end.
# Usage: uisettings_e2e.sh <program> <screenshot folder> <home>
set -eu
program="$1"; folder="$2"
. "$(dirname "$0")/e2ehome.sh"
e2e_home "$3"
mkdir -p "$folder"
# The console that offers the set-up wizard, as the README names it.
export KQ4_SIM_FIXTURE=wizard
e2e_phases KQ4_UI_E2E_PHASE "set restart" "$e2e_xvfb_run" 1280x800x24 "$program" "$folder"
echo "settings and a user key set on the page, kept by the console across a restart; the wizard answered to its end"
