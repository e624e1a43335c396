#!/usr/bin/env bash
# A source finds a header of its own folder, before any include root, in the
# folder itself: "../logic/Settings.h" from db/ would reach another layer past
# the roots. Fails, naming them, on includes that climb with "..".
set -euo pipefail
cd "$1"
source tools/cpp-sources.sh
climbing=$(cpp_sources | xargs -0 grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<][^">]*\.\.' || true)
if [[ -n "$climbing" ]]; then
  echo "Includes that climb out of an include root:" >&2
  echo "$climbing" >&2
  exit 1
fi
