#!/usr/bin/env bash
# Installs, as root, the Debian 12 packages the build, the program and the tests need.
# Does nothing when they are all present.
set -euo pipefail

packages=(
  cmake g++ make pkg-config ninja-build
  qt6-base-dev libqt6opengl6-dev qt6-charts-dev qt6-tools-dev-tools
  libqt6sql6-sqlite libqt6sql6-psql libqt6sql6-odbc fonts-dejavu-core
  postgresql unixodbc tdsodbc libsodium-dev libsqlite3-dev sqlite3 libpq-dev
  qt6-translations-l10n libqt6svg6 xdg-utils
)
installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }
if [[ "${1:-}" == "--tests" ]]; then
  # The tests read workbooks with a LibreOffice that needs no screen; a machine
  # that already shows workbooks keeps its LibreOffice (the two conflict).
  spreadsheet=libreoffice-calc-nogui
  installed libreoffice-calc && spreadsheet=libreoffice-calc
  packages+=(
    googletest libgtest-dev libgmock-dev libbenchmark-dev
    python3 python3-xlrd python3-xlwt python3-openpyxl python3-pil python3-olefile python3-uno
    default-jdk-headless libapache-poi-java
    "$spreadsheet" poppler-utils time
    clang libclang-rt-14-dev
  )
else
  # The produced workbooks open in a LibreOffice that shows them on the desktop
  # (it takes the place of the build without windows that the tests install),
  # with its menus and dialogs in Portuguese on a Portuguese desktop.
  packages+=(libreoffice-calc libreoffice-l10n-pt)
fi

missing=()
for p in "${packages[@]}"; do
  installed "$p" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "A instalar: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The SQL Server connection names its ODBC driver "FreeTDS": register it with
# unixODBC when the package left it out.
if ! odbcinst -q -d -n FreeTDS >/dev/null 2>&1; then
  odbcinst -i -d -f /usr/share/tdsodbc/odbcinst.ini >/dev/null
fi
