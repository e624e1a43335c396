#!/usr/bin/env bash
# Regenerates the workbook templates of Relatorios/ from their source,
# tools/templates/make_templates.py: the script writes .xlsx files and
# LibreOffice converts them to the .xls (BIFF8) files the program fills.
# Needs python3-openpyxl and libreoffice-calc (tools/install-packages.sh --tests).
set -euo pipefail
cd "$(dirname "$0")/.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
/usr/bin/python3 tools/templates/make_templates.py "$work/xlsx"
soffice --headless "-env:UserInstallation=file://$work/profile" \
  --convert-to xls --outdir "$work/xls" "$work"/xlsx/*.xlsx >/dev/null
made=$(ls "$work/xlsx" | wc -l)
converted=$(ls "$work/xls" | wc -l)
if [[ "$made" != "$converted" ]]; then
  echo "LibreOffice converted $converted of $made templates" >&2
  exit 1
fi
cp "$work"/xls/*.xls Relatorios/
echo "$converted templates written to Relatorios/"
