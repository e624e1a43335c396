#!/usr/bin/python3
"""Converts the .xlsx templates of make_templates.py to .xls with LibreOffice.

Usage: convert_templates.py XLSX_DIR XLS_DIR

LibreOffice reads an .xlsx file's print titles (the defined name
_xlnm.Print_Titles) as the sheet's rows to repeat, and keeps the name besides
as a named range of the sheet, which it would write into the .xls as a second,
user-defined name "_xlnm.Print_Titles". The conversion removes that copy, so
the .xls holds only the built-in Print_Titles name readers take for the rows
to repeat.

Every row's height becomes a whole multiple of 3.6 points (72 twips, 127
hundredths of a millimetre): LibreOffice places rows exactly only at such
heights, and its rounding elsewhere drifts down a long sheet until a
photograph that begins at a page break shows a hair of itself at the foot of
the page before. (Its .xlsx import has already rounded the heights to whole
pixels.) The program grows rows in the same steps.
Needs python3-uno and libreoffice-calc (tools/install-packages.sh --tests).
"""
import os
import sys

import uno

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', '..', 'tests', 'xlsreaders'))
from lo_convert import libreoffice, props  # noqa: E402


HEIGHT_STEP = 127   # 1/100 mm: 3.6 points
ROWS_SET = 1000     # the templates give heights to rows above this one


def exact_heights(sheet):
    """The rows the template gives a height, and the rows of its cells."""
    cursor = sheet.createCursor()
    cursor.gotoEndOfUsedArea(False)
    used = cursor.getRangeAddress().EndRow
    rows = sheet.getRows()
    for r in range(ROWS_SET):
        row = rows.getByIndex(r)
        if r <= used or not row.OptimalHeight:
            row.Height = max(1, round(row.Height / HEIGHT_STEP)) * HEIGHT_STEP


def convert(desktop, source, target):
    doc = desktop.loadComponentFromURL(uno.systemPathToFileUrl(source), '_blank', 0, props(Hidden=True))
    try:
        sheets = doc.getSheets()
        for i in range(sheets.getCount()):
            names = sheets.getByIndex(i).NamedRanges
            for name in names.getElementNames():
                if name.startswith('_xlnm.'):
                    names.removeByName(name)
            exact_heights(sheets.getByIndex(i))
        doc.storeToURL(uno.systemPathToFileUrl(target), props(FilterName='MS Excel 97', Overwrite=True))
    finally:
        doc.close(True)


def main(argv):
    if len(argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    source_dir, target_dir = (os.path.abspath(a) for a in argv[1:])
    os.makedirs(target_dir, exist_ok=True)
    with libreoffice(600) as desktop:
        for name in sorted(os.listdir(source_dir)):
            if name.endswith('.xlsx'):
                convert(desktop, os.path.join(source_dir, name),
                        os.path.join(target_dir, os.path.splitext(name)[0] + '.xls'))
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
