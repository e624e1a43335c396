#!/usr/bin/env bash
# Fuzzes the workbook reader with libFuzzer for a while (fork mode: it goes on
# after a finding), then merges what it learnt into the kept corpus (fuzz/corpus,
# reduced to the inputs that reach new code) and lists the findings left in
# build/fuzz/findings. Minimise a finding with
#     build/fuzz/xls_fuzz -minimize_crash=1 -runs=5000 -exact_artifact_path=OUT FINDING
# and keep it, named after the fault, in fuzz/findings/.
#     tools/fuzz-xls.sh [SECONDS] [JOBS]
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-1200}
jobs=${2:-4}
build=$src/build/fuzz
cmake -S "$src/fuzz" -B "$build" -G Ninja -DFUZZ_ENGINE=libfuzzer -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" >/dev/null
work=$build/work
mkdir -p "$work/corpus" "$build/findings"
cp -n "$src"/fuzz/corpus/* "$src"/tests/xls/samples/*.xls "$work/corpus/" 2>/dev/null || true
export ASAN_OPTIONS=detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
cd "$build/findings"
"$build/xls_fuzz" "$work/corpus" -dict="$src/fuzz/xls.dict" -max_total_time="$seconds" \
  -fork="$jobs" -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 -timeout=10 \
  -rss_limit_mb=2048 -malloc_limit_mb=1024 -max_len=65536 -print_final_stats=1 || true
# Edges only (no hit counts), so that the kept corpus stays small.
rm -rf "$work/merged"
mkdir -p "$work/merged"
"$build/xls_fuzz" -merge=1 -use_counters=0 -use_value_profile=0 "$work/merged" "$src/fuzz/corpus" "$work/corpus" >/dev/null 2>&1
rm -f "$src"/fuzz/corpus/*
cp "$work/merged"/* "$src/fuzz/corpus/"
ls "$build/findings" | grep -E '^(crash|leak|timeout|oom|slow-unit)-' || echo "no findings"
