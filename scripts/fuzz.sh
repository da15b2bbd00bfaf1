#!/usr/bin/env bash
# Builds the libFuzzer targets (preset "fuzz", build/fuzz) and runs each for a bounded time.
#
#   scripts/fuzz.sh [seconds] [target...]     seconds per target (default 10); every target by default
#
# Before fuzzing, a target replays every input under fuzz/<target>/crashes/ once: a fault that was
# found stays found until it is mended. New corpus inputs go to build/fuzz/corpus/<target> (the
# committed seeds in fuzz/<target>/seeds are only read); a crashing input is saved under
# build/fuzz/findings/<target>/ and named in the output. Exits non-zero on any crash, leak or hang.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-10}"
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || ((seconds < 1)); then
  echo "usage: scripts/fuzz.sh [seconds] [target...]" >&2
  exit 2
fi
shift || true

if ! command -v clang++-14 >/dev/null; then
  echo "fuzz.sh: clang++-14 is missing (scripts/install-deps.sh installs it)" >&2
  exit 2
fi

targets=("$@")
if ((${#targets[@]} == 0)); then
  for dir in fuzz/*/seeds; do
    targets+=("$(basename "$(dirname "$dir")")")
  done
fi
for t in "${targets[@]}"; do
  if [[ ! -d "fuzz/$t/seeds" ]]; then
    echo "fuzz.sh: no target \"$t\" (folders under fuzz/ with seeds/)" >&2
    exit 2
  fi
done

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "${VELMORA_BUILD_JOBS:-$(nproc)}"

build=build/fuzz
export ASAN_OPTIONS="${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
if command -v llvm-symbolizer-14 >/dev/null; then
  export ASAN_SYMBOLIZER_PATH="$(command -v llvm-symbolizer-14)"
fi

failed=()
for t in "${targets[@]}"; do
  exe="$build/fuzz/fuzz_$t"
  logs="$build/logs"
  mkdir -p "$build/corpus/$t" "$build/findings/$t" "$logs"
  log="$logs/$t.log"

  crashes=()
  for f in "fuzz/$t/crashes"/*; do
    [[ -f "$f" && "$(basename "$f")" != README* ]] && crashes+=("$f")
  done
  if ((${#crashes[@]} > 0)); then
    if ! "$exe" "${crashes[@]}" >"$logs/$t.replay.log" 2>&1; then
      echo "fuzz: $t: a recorded crash input still fails (full log: $logs/$t.replay.log)"
      grep -E "^Running: |ERROR: |escaped|runtime error" "$logs/$t.replay.log" | head -n 8 || true
      failed+=("$t")
      continue
    fi
  fi

  status=0
  "$exe" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$build/findings/$t/" "$build/corpus/$t" "fuzz/$t/seeds" >"$log" 2>&1 || status=$?
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -n 1)
  corpus=$(find "$build/corpus/$t" -type f | wc -l)
  if ((status == 0)); then
    echo "fuzz: $t: ${runs:-0} runs in ${seconds} s, 0 crashes, ${#crashes[@]} recorded crashes replayed, corpus $corpus"
  else
    artifact=$(grep -o "Test unit written to [^ ]*" "$log" | tail -n 1 | sed 's/Test unit written to //')
    echo "fuzz: $t: CRASH after ${runs:-?} runs: ${artifact:-see $log}"
    grep -E "ERROR: |SUMMARY: |escaped|runtime error" "$log" | head -n 8 || true
    echo "  reproduce: $exe ${artifact:-<input>}   (full log: $log)"
    failed+=("$t")
  fi
done

if ((${#failed[@]} > 0)); then
  echo "fuzz: failed: ${failed[*]}"
  exit 1
fi
echo "fuzz: ${#targets[@]} targets ran ${seconds} s each without a crash"
