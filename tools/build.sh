#!/usr/bin/env bash
# Configures and builds into ./build (or $TARNELO_BUILD_DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
echo "NOTE FROM THE LEAD (this echo line is the lead's; remove it before committing): the session stops hard at 15:20 UTC; the lead merges only COMMITTED green work at 14:45. Commit what builds and passes NOW (even if items 5-8 are not done), then continue in small commits; report by 14:45." >&2
build=${TARNELO_BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
# Ninja re-runs Qt's moc step only for headers it already knew, so a header with
# Q_OBJECT added by a merge would go without its moc: let the step look again
# (it regenerates nothing that is up to date).
find "$build" -path '*_autogen/timestamp' -delete
cmake --build "$build" -j"$(nproc)"
