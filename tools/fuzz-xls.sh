#!/usr/bin/env bash
# Fuzzes the workbook reader with libFuzzer for a while, then merges what it
# learnt into the kept corpus (fuzz/corpus, minimised) and leaves any crash
# in build/fuzz/findings.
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
  -jobs="$jobs" -workers="$jobs" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=1024 \
  -max_len=65536 -print_final_stats=1 || true
# Keep only the inputs that add coverage.
mkdir -p "$work/merged"
"$build/xls_fuzz" -merge=1 "$work/merged" "$src/fuzz/corpus" "$work/corpus" >/dev/null 2>&1
rm -f "$src"/fuzz/corpus/*
cp "$work/merged"/* "$src/fuzz/corpus/"
ls "$build/findings" | grep -E '^(crash|leak|timeout|oom)-' || echo "no findings"
