# What the end-to-end scripts share that start a program more than once over one home, as a user who
# starts it again finds what the last run left. Sourced by them; it gives:
#   e2e_home [DIR]  a fresh home in $home: DIR emptied first, or else a temporary folder removed when
#                   the script ends; its folders made, and HOME, the XDG folders, TMPDIR and PUBLIC
#                   pointed into it and exported, with the program on the X display
#   e2e_run NAME STATUS COMMAND...  runs COMMAND with its output kept in $home/tmp/NAME.out; any end
#                   but STATUS shows that output and ends the script with 1
#   e2e_phases VARIABLE "PHASE..." COMMAND...  e2e_run for each phase in turn, with the phase's name in
#                   VARIABLE, each expected to end with 0
#   e2e_holds_none SECRET PATH...  ends the script with 1, naming the files, when a file below the
#                   paths holds SECRET
#   $e2e_xvfb_run    the command that runs a program on a virtual X display of its own
#                   (tests/xdisplay/kq4-xvfb-run), for a script that starts each run on a new one
#   e2e_window_manager NAME  starts openbox on the X display, ended (and $home removed) when the
#                   script ends, and waits until it owns the screen, so that the program's windows
#                   get frames as on a desktop; NAME says whose run it was when it did not start
e2e_xvfb_run="$(cd "$(dirname "$0")/../../../tests/xdisplay" && pwd)/kq4-xvfb-run"

e2e_home() {
  if [ $# -gt 0 ]; then
    home="$1"
    rm -rf "$home"
  else
    home="$(mktemp -d)"
    trap 'rm -rf "$home"' EXIT
  fi
  mkdir -p "$home/config" "$home/data" "$home/run" "$home/tmp" "$home/public"
  chmod 700 "$home/run"
  export HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_RUNTIME_DIR="$home/run"
  export TMPDIR="$home/tmp" PUBLIC="$home/public" QT_QPA_PLATFORM=xcb
}

e2e_run() {
  name="$1"; expected="$2"; shift 2
  status=0
  "$@" > "$home/tmp/$name.out" 2>&1 || status=$?
  if [ "$status" -ne "$expected" ]; then
    echo "the $name run ended with $status instead of $expected:"
    cat "$home/tmp/$name.out"
    exit 1
  fi
}

e2e_phases() {
  variable="$1"; phases="$2"; shift 2
  for phase in $phases; do
    e2e_run "$phase" 0 env "$variable=$phase" "$@"
  done
}

e2e_holds_none() {
  secret="$1"; shift
  if grep -rl "$secret" "$@"; then
    echo "the secret was found in the files above"
    exit 1
  fi
}

e2e_window_manager() {
  openbox --sm-disable >"$home/tmp/openbox.out" 2>&1 &
  wm=$!
  trap 'kill $wm 2>/dev/null || true; rm -rf "$home"' EXIT
  # The window manager owns the screen before the program maps its window (at most 30 s: the
  # machine may be loaded, and the wait ends as soon as it does).
  tries=0
  until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; do
    tries=$((tries + 1))
    if [ "$tries" -gt 300 ]; then
      echo "$1: the window manager did not start ($(kill -0 $wm 2>/dev/null && echo running ||
        echo ended)); it said:" >&2
      cat "$home/tmp/openbox.out" >&2
      xprop -root _NET_SUPPORTING_WM_CHECK >&2 || true
      exit 1
    fi
    sleep 0.1
  done
}
