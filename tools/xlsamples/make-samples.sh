#!/usr/bin/env bash
# Regenerates the foreign sample workbooks in tests/xls/samples/ with the three
# writers (python3-xlwt, Apache POI HSSF, LibreOffice). The results are committed:
# tests never run this.
set -euo pipefail
cd "$(dirname "$0")/../.."
out=tests/xls/samples
classes=$(mktemp -d)
trap 'rm -rf "$classes"' EXIT
cp=/usr/share/java/poi.jar:/usr/share/java/commons-collections4.jar:/usr/share/java/commons-math3.jar:/usr/share/java/commons-codec.jar
/usr/bin/python3 tools/xlsamples/xlwt_samples.py
javac -d "$classes" -cp "$cp" tools/xlsamples/PoiSamples.java
java -cp "$classes:$cp" PoiSamples "$out"
/usr/bin/python3 tools/xlsamples/libreoffice_samples.py
