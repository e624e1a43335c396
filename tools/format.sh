#!/usr/bin/env bash
# Lays out every source of the project by .clang-format (tools/check-format.sh
# checks it).
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/cpp-sources.sh
require_clang_format
cpp_sources | xargs -0 "$CLANG_FORMAT" --style=file -i
