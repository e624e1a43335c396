#!/usr/bin/env bash
# Configures and builds into ./build (or $TARNELO_BUILD_DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${TARNELO_BUILD_DIR:-build}
# A compiler cache, where one is installed, lets several work trees of the
# project share their object files.
launcher=()
if command -v ccache >/dev/null; then
  export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD} CCACHE_NOHASHDIR=1
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" "$@" >/dev/null
# Ninja re-runs Qt's moc step only for headers it already knew, so a header with
# Q_OBJECT added by a merge would go without its moc: let the step look again
# (it regenerates nothing that is up to date).
find "$build" -path '*_autogen/timestamp' -delete
cmake --build "$build" -j"${TARNELO_JOBS:-$(nproc)}"
