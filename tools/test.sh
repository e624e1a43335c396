#!/usr/bin/env bash
# Installs what is missing, checks the sources' layout, builds, starts a
# PostgreSQL cluster on loopback and runs every test (SQLite and PostgreSQL
# suites, windows under Qt's offscreen platform, workbooks read back by xlrd,
# Apache POI and LibreOffice).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-packages.sh --tests
bash tools/check-format.sh
bash tools/build.sh -DBUILD_TESTING=ON -DTARNELO_WERROR=ON

source tools/pg-cluster.sh
pg_cluster_start
trap pg_cluster_stop EXIT

export QT_QPA_PLATFORM=offscreen
ctest --test-dir "${TARNELO_BUILD_DIR:-build}" --output-on-failure -j"${TARNELO_JOBS:-$(nproc)}" --timeout 900
