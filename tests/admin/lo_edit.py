#!/usr/bin/python3
"""Has LibreOffice change cells of .xls workbooks and save them again as .xls,
as a user correcting a workbook by hand would, with one start of soffice.

    lo_edit.py JOBS_JSON TIMEOUT_SECONDS

JOBS_JSON: [{"in": PATH, "out": PATH, "cells": [[ROW, COL, VALUE], ...]}, ...]
with rows and columns counted from 1; a VALUE that is a string is typed as a
text, a number as a number, null empties the cell. Exits with status 0 once
every "out" is written.
"""
import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'xlsreaders'))
from lo_convert import libreoffice, props  # noqa: E402

import uno  # noqa: E402

# VALUE | DATETIME | STRING | FORMULA of com.sun.star.sheet.CellFlags
CONTENTS = 1 | 2 | 4 | 16


def edit(desktop, job):
    url = uno.systemPathToFileUrl(os.path.abspath(job['in']))
    doc = desktop.loadComponentFromURL(url, '_blank', 0, props(Hidden=True))
    if doc is None or not hasattr(doc, 'getSheets'):
        raise RuntimeError('LibreOffice did not open %s as a spreadsheet' % job['in'])
    try:
        sheet = doc.getSheets().getByIndex(0)
        for row, col, value in job['cells']:
            if value is None:
                sheet.getCellRangeByPosition(col - 1, row - 1, col - 1, row - 1).clearContents(CONTENTS)
            elif isinstance(value, str):
                sheet.getCellByPosition(col - 1, row - 1).setString(value)
            else:
                sheet.getCellByPosition(col - 1, row - 1).setValue(value)
        doc.storeToURL(uno.systemPathToFileUrl(os.path.abspath(job['out'])),
                       props(FilterName='MS Excel 97', Overwrite=True))
    finally:
        doc.close(True)


def main(jobs_file, timeout):
    with open(jobs_file, encoding='utf-8') as f:
        jobs = json.load(f)
    with libreoffice(timeout) as desktop:
        for job in jobs:
            edit(desktop, job)


if __name__ == '__main__':
    main(sys.argv[1], int(sys.argv[2]))
