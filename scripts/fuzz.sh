#!/usr/bin/env bash
# Builds the fuzz preset and runs every fuzz target for a bounded time on its seed corpus.
# A crash, a sanitizer report or an input slower than the time limit fails the run.
# TVRN_FUZZ_SECONDS (default 20) sets the time per target; arguments pick targets by name.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${TVRN_JOBS:-$(nproc)}
seconds=${TVRN_FUZZ_SECONDS:-20}
cmake --preset fuzz
cmake --build --preset fuzz -j "$jobs"

bin=build/fuzz/fuzzers
work=build/fuzz/runs
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for exe in "$bin"/*; do targets+=("$(basename "$exe")"); done
fi

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
# Signed overflow is recoverable in the fuzz build only so that fuzz/ubsan.supp can name JUCE's one case.
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1:suppressions=$PWD/fuzz/ubsan.supp}
failed=()
for target in "${targets[@]}"; do
  # New inputs go to a working corpus in the build tree; the seeds in the repository stay as they are.
  corpus="$work/$target/corpus"
  mkdir -p "$corpus" "$work/$target/artefacts"
  echo "== $target: ${seconds} s"
  if ! "$bin/$target" "$corpus" "fuzz/corpus/$target" \
      -max_total_time="$seconds" -max_len=1048576 -timeout=10 -rss_limit_mb=4096 \
      -artifact_prefix="$work/$target/artefacts/" -print_final_stats=1 \
      >"$work/$target/log" 2>&1; then
    tail -n 60 "$work/$target/log"
    failed+=("$target")
  else
    grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)' "$work/$target/log" || true
  fi
done

if [ ${#failed[@]} -ne 0 ]; then
  echo "fuzz targets failed: ${failed[*]} (inputs in $work/<target>/artefacts)" >&2
  exit 1
fi
echo "fuzz targets clean: ${targets[*]}"
