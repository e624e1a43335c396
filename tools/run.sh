#!/usr/bin/env bash
# Installs what is missing, builds and starts the program on its embedded
# database (created with its reference and sample data when absent).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-packages.sh
bash tools/build.sh -DBUILD_TESTING=OFF
exec "${TARNELO_BUILD_DIR:-build}/bin/tarnelo" "$@"
