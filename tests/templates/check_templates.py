#!/usr/bin/python3
"""Checks report templates against template_cells.json with an independent reader.

Usage: check_templates.py TABLE READER FILE...
  READER xlrd         reads each .xls with xlrd (formatting information on)
  READER libreoffice  has LibreOffice convert each .xls to .xlsx and reads that
                      with openpyxl (page set-up, print titles, charts)
Prints one line per fault and exits 1 when there is any.
"""

import json
import os
import re
import subprocess
import sys
import tempfile


def cells(area):
    sheet, r1, c1, r2, c2 = area
    for r in range(r1, r2 + 1):
        for c in range(c1, c2 + 1):
            yield sheet, r, c


def model_cells(spec):
    """Each copy of a model block is written in its first row."""
    for model in spec["models"]:
        for c in model["columns"]:
            yield model["sheet"], model["first"], c


# --- xlrd --------------------------------------------------------------------------

def check_xlrd(name, path, spec, faults):
    import xlrd
    book = xlrd.open_workbook(path, formatting_info=True)
    if book.nsheets != spec["sheets"]:
        faults.append(f"{name}: {book.nsheets} sheets, the report needs {spec['sheets']}")
        return

    def merge_of(sheet, r, c):
        for r1, r2, c1, c2 in sheet.merged_cells:     # xlrd: 0-based, ends exclusive
            if r1 <= r - 1 < r2 and c1 <= c - 1 < c2:
                return r1 + 1, c1 + 1, r2, c2
        return None

    def value(sheet, r, c):
        if r > sheet.nrows or c > sheet.ncols:
            return ""
        return sheet.cell_value(r - 1, c - 1)

    def formatted(sheet, r, c):
        if r > sheet.nrows or c > sheet.ncols:
            return False
        return sheet.cell_xf_index(r - 1, c - 1) != 15     # 15: the default cell format

    written = [cell for area in spec["written"] for cell in cells(area)] + list(model_cells(spec))
    for s, r, c in written:
        sheet = book.sheet_by_index(s - 1)
        where = f"{name}: sheet {s} cell ({r}, {c})"
        merge = merge_of(sheet, r, c)
        if merge and merge[:2] != (r, c):
            faults.append(f"{where} is hidden inside the merged area starting at {merge[:2]}")
        if value(sheet, r, c) != "":
            faults.append(f"{where} holds {value(sheet, r, c)!r}; the report writes there")
        if not formatted(sheet, r, c):
            faults.append(f"{where} has no format of its own")

    for area in spec["text"]:
        for s, r, c in cells(area):
            sheet = book.sheet_by_index(s - 1)
            merge = merge_of(sheet, r, c)
            top_left = merge[:2] if merge else (r, c)
            if not str(value(sheet, *top_left)).strip():
                faults.append(f"{name}: sheet {s} cell ({r}, {c}) has no heading or label")

    for model in spec["models"]:
        sheet = book.sheet_by_index(model["sheet"] - 1)
        for r1, r2, c1, c2 in sheet.merged_cells:
            first, last = r1 + 1, r2
            overlaps = first <= model["last"] and last >= model["first"]
            inside = first >= model["first"] and last <= model["last"]
            if overlaps and not inside:
                faults.append(f"{name}: a merged area of rows {first}-{last} crosses the model rows "
                              f"{model['first']}-{model['last']}")

    if spec.get("repeat"):
        first_model = min(m["first"] for m in spec["models"])
        titles = [n for n in book.name_obj_list if n.builtin and n.name == "Print_Titles" and n.scope == 0]
        # Areas as (first row, last row + 1, first column, last column + 1).
        areas = sorted(tuple(ref.coords[2:6]) for n in titles for ref in (n.result.value if n.result else []))
        expected = [(0, first_model - 1, 0, 256)]
        if spec.get("repeatColumns"):
            expected = sorted(expected + [(0, 65536, 0, spec["repeatColumns"])])
        if areas != expected:
            faults.append(f"{name}: the built-in print titles of sheet 1 are {areas}, not {expected}")
    if spec.get("columnBreaks"):
        breaks = [col + 1 for col, _, _ in book.sheet_by_index(0).vertical_page_breaks]
        if breaks != spec["columnBreaks"]:
            faults.append(f"{name}: pages across start at columns {breaks}, not {spec['columnBreaks']}")
    for n in book.name_obj_list:
        if not n.builtin and n.name.lower().startswith("_xlnm."):
            faults.append(f"{name}: a user-defined name {n.name!r} poses as a built-in one")

    for s, r in spec.get("height", []):
        info = book.sheet_by_index(s - 1).rowinfo_map.get(r - 1)
        if info is None or info.height <= 0:
            faults.append(f"{name}: sheet {s} row {r} has no height of its own")


# --- LibreOffice ---------------------------------------------------------------------

PRINT_ROWS = re.compile(r"\$(\d+):\$(\d+)")


def convert(paths, workdir):
    profile = os.path.join(workdir, "profile")
    out = os.path.join(workdir, "xlsx")
    subprocess.run(["soffice", "--headless", f"-env:UserInstallation=file://{profile}",
                    "--convert-to", "xlsx", "--outdir", out] + paths,
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=300)
    return out


def check_libreoffice(name, path, spec, faults):
    from openpyxl import load_workbook
    from openpyxl.utils import get_column_letter
    if not os.path.exists(path):
        faults.append(f"{name}: LibreOffice could not read it")
        return
    book = load_workbook(path)
    if len(book.worksheets) != spec["sheets"]:
        faults.append(f"{name}: LibreOffice reads {len(book.worksheets)} sheets")
        return
    for ws in book.worksheets:
        setup = ws.page_setup
        if str(setup.paperSize) != "9":
            faults.append(f"{name}: sheet {ws.title} is not set up for A4 (paper size {setup.paperSize})")
        scale = spec.get("scale") if ws is book.worksheets[0] else None
        if scale:
            breaks = [brk.id + 1 for brk in ws.col_breaks.brk]
            if ws.sheet_properties.pageSetUpPr.fitToPage or str(setup.scale) != str(scale) \
                    or breaks != spec["columnBreaks"]:
                faults.append(f"{name}: sheet {ws.title} is not printed at {scale} % with pages across from "
                              f"columns {spec['columnBreaks']} (scale {setup.scale}, breaks {breaks})")
        elif not ws.sheet_properties.pageSetUpPr.fitToPage or str(setup.fitToWidth) != "1" \
                or str(setup.fitToHeight) != "0":
            faults.append(f"{name}: sheet {ws.title} is not fitted to the page width")
    if spec.get("repeat"):
        # openpyxl gives a sheet's built-in print titles as its title rows.
        titles = book.worksheets[0].print_title_rows or ""
        rows = PRINT_ROWS.fullmatch(titles)
        first_model = min(m["first"] for m in spec["models"])
        if not rows or int(rows.group(1)) != 1 or int(rows.group(2)) != first_model - 1:
            faults.append(f"{name}: the heading rows above row {first_model} are not repeated "
                          f"on every printed page ({titles!r})")
        if spec.get("repeatColumns"):
            columns = book.worksheets[0].print_title_cols or ""
            last = get_column_letter(spec["repeatColumns"])
            if columns != f"$A:${last}":
                faults.append(f"{name}: columns A to {last} are not repeated on every printed page ({columns!r})")
    charts = book.worksheets[0]._charts
    if len(charts) != spec.get("charts", 0):
        faults.append(f"{name}: {len(charts)} charts on sheet 1, the report presents {spec.get('charts', 0)}")
    data_sheet = book.worksheets[-1].title
    for chart in charts:
        for plot in [chart] + list(getattr(chart, "_charts", []))[1:]:
            for series in plot.series:
                ref = series.val.numRef.f if series.val and series.val.numRef else ""
                if not ref.strip("'").startswith(data_sheet) and not ref.startswith(f"'{data_sheet}'"):
                    faults.append(f"{name}: a chart series draws {ref!r}, not the figures of sheet 2")


def main(argv):
    if len(argv) < 4 or argv[2] not in ("xlrd", "libreoffice"):
        sys.stderr.write(__doc__)
        return 2
    table = json.load(open(argv[1], encoding="utf-8"))["templates"]
    reader, paths = argv[2], argv[3:]
    faults = []
    with tempfile.TemporaryDirectory() as workdir:
        converted = convert(paths, workdir) if reader == "libreoffice" else None
        for path in paths:
            name = os.path.basename(path)
            if name not in table:
                faults.append(f"{name}: not a report template")
                continue
            if not os.path.exists(path):
                faults.append(f"{name}: missing")
                continue
            if reader == "xlrd":
                check_xlrd(name, path, table[name], faults)
            else:
                xlsx = os.path.join(converted, os.path.splitext(name)[0] + ".xlsx")
                check_libreoffice(name, xlsx, table[name], faults)
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
