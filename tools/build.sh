#!/usr/bin/env bash
# Configures and builds into ./build (or $TARNELO_BUILD_DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${TARNELO_BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
# Ninja re-runs Qt's moc step only for headers it already knew, so a header with
# Q_OBJECT added by a merge would go without its moc: let the step look again
# (it regenerates nothing that is up to date).
find "$build" -path '*_autogen/timestamp' -delete
cmake --build "$build" -j"$(nproc)"
