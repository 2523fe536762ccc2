#!/bin/sh
# Runs the user-key restart end to end twice over one temporary home: assign key 2 from its menu and
# press it, then restart program and console and find the key still assigned and working.
# Usage: userkeyrestart_e2e.sh <program> <screenshot folder> <home>
set -eu
program="$1"; folder="$2"
. "$(dirname "$0")/e2ehome.sh"
e2e_home "$3"
mkdir -p "$folder"
e2e_phases KQ4_KEYS_E2E_PHASE "assign restart" "$e2e_xvfb_run" 1280x800x24 "$program" "$folder"
echo "key 2 assigned from its menu, kept over a restart of program and console, and working after it"
