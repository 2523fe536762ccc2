#!/usr/bin/env bash
# Runs one fuzz target for a bounded time: run.sh <name> [seconds] [build folder].
# Configures and builds the target with clang when the build folder has none. New inputs go to a
# scratch copy of the seeds, so corpus/<name>/ changes only by hand; a crash input is written to
# <build>/fuzz/crash-* and the script fails.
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
  cmake --build "$build" --target "fuzz_$name"
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp -r "$here/corpus/$name/." "$work/"
cd "$build/fuzz"
"./fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
  "$work" "$here/corpus/$name"
