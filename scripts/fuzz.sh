#!/usr/bin/env bash
# Builds the fuzz targets with clang (sanitizers on) into build-fuzz/ (or
# $VX_FUZZ_BUILD_DIR) and runs each (or each TARGET named) for SECONDS
# (default 60), starting from its seed corpus in fuzz/corpus/. New inputs
# collect in build-fuzz/corpus/, crashes in build-fuzz/crashes/; add a crash
# input to the seed corpus once it is fixed, so the test run replays it.
#
#   scripts/fuzz.sh [SECONDS [TARGET...]]
#
# A SECONDS that is not a whole number, or a TARGET that is not one, ends it
# with status 2 before anything is built.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VX_FUZZ_BUILD_DIR:-$root/build-fuzz}"
seconds="${1:-60}"
# A target's name in its place would run every target, each for no set time.
if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
  echo "fuzz.sh: SECONDS must be a whole number above 0, not '$seconds'" >&2
  echo "usage: scripts/fuzz.sh [SECONDS [TARGET...]]" >&2
  exit 2
fi
shift $(( $# > 0 ? 1 : 0 ))
targets=()
for seeds in "$root"/fuzz/corpus/*/; do
  targets+=("$(basename "$seeds")")
done
unknown=0
for name in "$@"; do
  known=0
  for t in "${targets[@]}"; do
    if [ "$t" = "$name" ]; then known=1; fi
  done
  if [ $known -eq 0 ]; then
    echo "fuzz.sh: no fuzz target is named '$name'" >&2
    unknown=1
  fi
done
if [ $unknown -ne 0 ]; then
  echo "fuzz.sh: the targets are: ${targets[*]}" >&2
  exit 2
fi
if [ ! -f "$build/CMakeCache.txt" ]; then
  CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVX_FUZZ=ON
fi
cmake --build "$build" -j "${VX_JOBS:-$(nproc)}" --target fuzz_all
status=0
for seeds in "$root"/fuzz/corpus/*/; do
  name="$(basename "$seeds")"
  if [ $# -gt 0 ] && [[ " $* " != *" $name "* ]]; then
    continue
  fi
  work="$build/corpus/$name"
  mkdir -p "$work" "$build/crashes"
  echo "== $name (${seconds} s)"
  if ! "$build/fuzz/fuzz_$name" -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=2048 \
      -artifact_prefix="$build/crashes/$name-" -print_final_stats=1 "$work" "$seeds"; then
    echo "!! $name found a failing input: see $build/crashes/"
    status=1
  fi
done
exit $status
