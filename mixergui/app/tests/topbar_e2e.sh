#!/bin/sh
# Runs the two runs of the top bar's lock and notices (topbar_e2e.cpp) in one fresh home on the
# virtual X display it is run on: the first locks the console and is killed (an unclean end), the
# second finds the console still locked and unlocks it; then the home must not hold the password.
#   topbar_e2e.sh <topbar_e2e program> <folder for the screenshots>
set -eu
program="$1"; shots="$2"
. "$(dirname "$0")/e2ehome.sh"
e2e_home
mkdir -p "$shots"
password="Vr8nQp3zLw"
export KQ4_SIM_FIXTURE=topbar KQ4_TOPBAR_E2E_PASSWORD="$password"
# The first run ends killed; any other end is a failed step or a crash.
e2e_run lock 137 env KQ4_TOPBAR_E2E_RUN=lock "$program" "$shots"
e2e_run unlock 0 env KQ4_TOPBAR_E2E_RUN=unlock "$program" "$shots"
rm -f "$home/tmp/lock.out" "$home/tmp/unlock.out"
e2e_holds_none "$password" "$home"
echo "topbar_e2e: locked from the top bar, kept over an unclean end, refused wrong, unlocked right; no file holds the password"
