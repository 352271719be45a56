#!/usr/bin/env bash
# Builds the project and runs every benchmark in build/bench, one after another.
# A benchmark that fails (a non-zero status) is reported and the rest still
# run; the script then ends with status 1, naming the ones that failed.
# bench_sonvert converts ten minutes of 44.1 kHz stereo and prints its time and
# peak memory beside sox's (each run a process of its own): its time goal is
# set against sox's fastest resampler (rate -q), and the ratio against sox's
# default resampler is printed beside it. It also prints the peak for one, 25
# and 60 minutes; it needs sox for the ratios and about 1 GB in $TMPDIR.
# bench_soundlib_compile compiles 50 one-minute stereo waves into a library and
# converts them with sox in the same run (about 600 MB in $TMPDIR).
# bench_wordlist_memory writes 300 MB of random bytes into $TMPDIR for the
# word list whose peak memory it prints.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VX_BUILD_DIR:-$root/build}"
"$root/scripts/build.sh"
shopt -s nullglob
failed=()
for b in "$build"/bench/bench_*; do
  [ -x "$b" ] || continue
  name="$(basename "$b")"
  echo "== $name"
  status=0
  "$b" "$@" || status=$?
  if [ "$status" -ne 0 ]; then
    echo "== $name FAILED (status $status)"
    failed+=("$name")
  fi
done
if [ "${#failed[@]}" -gt 0 ]; then
  echo "== failed: ${failed[*]}" >&2
  exit 1
fi
