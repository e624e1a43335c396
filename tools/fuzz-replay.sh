#!/usr/bin/env bash
# Replays the kept fuzz corpus, the sample workbooks and the kept findings
# (tests/xls/damaged) through the workbook reader built with AddressSanitizer
# and UndefinedBehaviorSanitizer.
#     tools/fuzz-replay.sh [BUILD_DIR]
# Builds (incrementally) a small separate project: fuzz/ with xls/*.cpp.
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$src/build/fuzz-replay}
compiler=$(command -v clang++ || command -v g++)
cmake -S "$src/fuzz" -B "$build" -G Ninja -DFUZZ_ENGINE=replay -DCMAKE_CXX_COMPILER="$compiler" >/dev/null
cmake --build "$build" >/dev/null
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:allocator_may_return_null=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
TMPDIR=$(mktemp -d)
export TMPDIR
trap 'rm -rf "$TMPDIR"' EXIT
"$build/xls_replay" "$src/fuzz/corpus" "$src/tests/xls/samples" "$src/tests/xls/damaged"
