#!/usr/bin/env bash
# Runs one fuzz target: run.sh <name> [seconds] [build folder].
#  1. Replays every kept input once: the seeds in corpus/<name>/ and the inputs that once crashed
#     the target in crashes/<name>/. Any crash fails the script at once.
#  2. Fuzzes for <seconds> (default 60; 0 skips it) from a scratch copy of the seeds, so that
#     corpus/<name>/ changes only by hand, with <name>.dict when there is one.
# Configures and builds the target with clang when the build folder has none. A crash input is
# written to <build>/fuzz/artifacts/<name>/; once the fault is mended, keep the input in
# crashes/<name>/ so that every later run replays it.
set -euo pipefail
name="${1:?usage: run.sh <name> [seconds] [build folder]}"
seconds="${2:-60}"
here="$(cd "$(dirname "$0")" && pwd)"
source_dir="$(cd "$here/../.." && pwd)"
build="${3:-$source_dir/build-fuzz}"

if [ ! -x "$build/fuzz/fuzz_$name" ]; then
  cmake -S "$source_dir" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DKQ4_BUILD_FUZZ=ON \
    -DBUILD_TESTING=OFF -DKQ4_BUILD_BENCH=OFF >/dev/null
  cmake --build "$build" --parallel "${KQ4_JOBS:-$(nproc)}" --target "fuzz_$name"
fi
fuzzer="$build/fuzz/fuzz_$name"
artifacts="$build/fuzz/artifacts/$name"
mkdir -p "$artifacts"
# Undefined behaviour ends the run with a stack, as a memory fault does.
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
# A target builds the sources under test itself, for the fuzzer's coverage, while the library it
# links (shared in a sanitizer build) holds them too: the target's copies take the library's place,
# which the one-definition check would report as a violation.
export ASAN_OPTIONS="detect_odr_violation=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
# Memory, each a crash past it: the most the process may hold (-rss_limit_mb) and the largest single
# allocation (-malloc_limit_mb). The console's readers of files from outside hold what they build
# to their files' bounds (an alias counted as all it names), far below these: one that builds past
# them fails here on an input of a few kilobytes.
memory=(-rss_limit_mb=2048 -malloc_limit_mb=2048)
case "$name" in
  sim*) memory=(-rss_limit_mb=2048 -malloc_limit_mb=256) ;;
esac
options=(-timeout=10 "${memory[@]}" "-artifact_prefix=$artifacts/")

kept=()
for folder in "$here/corpus/$name" "$here/crashes/$name"; do
  [ -d "$folder" ] || continue
  while IFS= read -r -d '' input; do kept+=("$input"); done \
    < <(find -L "$folder" -type f -print0 | sort -z)
done
if [ ${#kept[@]} -eq 0 ]; then
  echo "run.sh: $name has no kept inputs (corpus/$name/ is empty)" >&2
  exit 1
fi
echo "== fuzz_$name: replaying ${#kept[@]} kept inputs"
# Given files, libFuzzer runs each once and stops at the first crash; its own output goes to a
# log that is shown only when the replay fails.
log="$(mktemp)"
work="$(mktemp -d)"
trap 'rm -rf "$work" "$log"' EXIT
if ! "$fuzzer" "${options[@]}" "${kept[@]}" >"$log" 2>&1; then
  cat "$log" >&2
  echo "run.sh: fuzz_$name crashed on a kept input (see above)" >&2
  exit 1
fi

[ "$seconds" -gt 0 ] || exit 0
echo "== fuzz_$name: fuzzing for $seconds s"
dict=()
[ -f "$here/$name.dict" ] && dict=("-dict=$here/$name.dict")
# KQ4_FUZZ_SEED fixes libFuzzer's seed, so that a run explores the same inputs in the same order
# each time (a random seed is best for finding new faults, a fixed one for a check that must not
# pass or fail by chance).
seed=()
[ -n "${KQ4_FUZZ_SEED:-}" ] && seed=("-seed=$KQ4_FUZZ_SEED")
cp -r "$here/corpus/$name/." "$work/"
if ! "$fuzzer" "${options[@]}" "${dict[@]}" "${seed[@]}" -max_total_time="$seconds" -print_final_stats=1 \
    "$work" >"$log" 2>&1; then
  tail -n 80 "$log" >&2
  echo "run.sh: fuzz_$name found a crash input; it is in $artifacts/" >&2
  exit 1
fi
grep -E '^(Done |stat::number_of_executed_units|stat::new_units_added)' "$log" || true
