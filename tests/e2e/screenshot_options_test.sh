#!/bin/sh
# The screen grabber's arguments: an option is never taken for a file name. Run in a folder of its
# own, which must hold no file afterwards but the one a file argument names.
set -u
grabber="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
cd "$dir" || exit 1
failed=0
passed=0
expect() { # expect <exit code> <what> <args...>
  want="$1"; what="$2"; shift 2
  "$grabber" "$@" >out.txt 2>err.txt
  got=$?
  if [ "$got" -ne "$want" ]; then
    echo "FAIL: $what: exit $got, expected $want"; failed=$((failed + 1)); return
  fi
  if ! grep -q "usage: kq4_screenshot" out.txt err.txt; then
    echo "FAIL: $what: no usage printed"; failed=$((failed + 1)); return
  fi
  stray="$(ls -A | grep -v -x -e out.txt -e err.txt)"
  if [ -n "$stray" ]; then
    echo "FAIL: $what: wrote $stray"; failed=$((failed + 1)); rm -f -- $stray; return
  fi
  passed=$((passed + 1))
}
expect 0 "--help" --help
expect 0 "-h" -h
expect 2 "an unknown option" --output
expect 2 "a short option" -x
expect 2 "no file" 
expect 2 "two files" a.png b.png
expect 2 "an empty name" ""
expect 2 "only the separator" --
expect 2 "two files after the separator" -- a.png b.png
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
