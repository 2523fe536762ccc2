#!/bin/sh
# Runs the two runs of the top bar's lock and notices (topbar_e2e.cpp) in one fresh home on the X
# display that xvfb-run made: the first locks the console and is killed (an unclean end), the
# second finds the console still locked and unlocks it; then the home must not hold the password.
#   topbar_e2e.sh <topbar_e2e program> <folder for the screenshots>
set -eu
program="$1"
shots="$2"
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/config" "$home/data" "$home/run" "$home/tmp" "$home/public" "$shots"
chmod 700 "$home/run"
export HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_RUNTIME_DIR="$home/run"
export TMPDIR="$home/tmp" PUBLIC="$home/public" QT_QPA_PLATFORM=xcb KQ4_SIM_FIXTURE=topbar
password="Vr8nQp3zLw"
export KQ4_TOPBAR_E2E_PASSWORD="$password"
# The first run ends killed; any other end is a failed step or a crash.
status=0
KQ4_TOPBAR_E2E_RUN=lock "$program" "$shots" > "$home/tmp/lock.out" 2>&1 || status=$?
if [ "$status" -ne 137 ]; then
  echo "the lock run ended with $status instead of being killed:"; cat "$home/tmp/lock.out"; exit 1
fi
KQ4_TOPBAR_E2E_RUN=unlock "$program" "$shots" > "$home/tmp/unlock.out" 2>&1 || {
  echo "the unlock run failed:"; cat "$home/tmp/unlock.out"; exit 1; }
rm -f "$home/tmp/lock.out" "$home/tmp/unlock.out"
if grep -rl "$password" "$home"; then
  echo "the password was found in the files above"
  exit 1
fi
echo "topbar_e2e: locked from the top bar, kept over an unclean end, refused wrong, unlocked right; no file holds the password"
