#!/usr/bin/env bash
# Fails, naming them, when sources of the project differ from .clang-format;
# tools/format.sh lays them out.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/cpp-sources.sh
require_clang_format

# One clang-format for every file; it names each file that differs in a line of
# the form "FILE:LINE:COLUMN: error: code should be clang-formatted".
report=$(cpp_sources | xargs -0 "$CLANG_FORMAT" --style=file --dry-run -Werror 2>&1 >/dev/null) && exit 0
differ=$(sed -n 's|^\(\./\)\{0,1\}\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*|\2|p' <<<"$report" | sort -u)
if [[ -z "$differ" ]]; then
  echo "$report" >&2   # clang-format failed for another reason
  exit 2
fi
echo "These files differ from .clang-format ($("$CLANG_FORMAT" --version)); bash tools/format.sh lays them out:" >&2
sed 's/^/  /' <<<"$differ" >&2
exit 1
