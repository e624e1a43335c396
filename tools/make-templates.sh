#!/usr/bin/env bash
# Regenerates the workbook templates of Relatorios/ from their source,
# tools/templates/make_templates.py: the script writes .xlsx files and
# LibreOffice converts them (tools/templates/convert_templates.py) to the .xls
# (BIFF8) files the program fills.
# Needs python3-openpyxl, python3-uno and libreoffice-calc (tools/install-packages.sh --tests).
set -euo pipefail
cd "$(dirname "$0")/.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
/usr/bin/python3 tools/templates/make_templates.py "$work/xlsx"
/usr/bin/python3 tools/templates/convert_templates.py "$work/xlsx" "$work/xls"
made=$(ls "$work/xlsx" | wc -l)
converted=$(ls "$work/xls" | wc -l)
if [[ "$made" != "$converted" ]]; then
  echo "LibreOffice converted $converted of $made templates" >&2
  exit 1
fi
cp "$work"/xls/*.xls Relatorios/
echo "$converted templates written to Relatorios/"
