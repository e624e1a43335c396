#!/usr/bin/python3
"""Prints .xls workbooks to PDF as LibreOffice prints them, with one start of soffice.

    lo_print.py OUTDIR TIMEOUT_SECONDS WORKBOOK...

Writes OUTDIR/<name>.pdf for each WORKBOOK (<name> its file name without the
extension). Exits 1, saying why, when soffice or a workbook fails.
"""
import os
import sys

import uno

from lo_convert import libreoffice, props


def main(outdir, timeout, workbooks):
    with libreoffice(timeout) as desktop:
        for workbook in workbooks:
            url = uno.systemPathToFileUrl(os.path.abspath(workbook))
            doc = desktop.loadComponentFromURL(url, '_blank', 0, props(Hidden=True, ReadOnly=True))
            if doc is None or not hasattr(doc, 'getSheets'):
                raise RuntimeError('LibreOffice did not open %s as a spreadsheet' % workbook)
            try:
                name = os.path.splitext(os.path.basename(workbook))[0] + '.pdf'
                doc.storeToURL(uno.systemPathToFileUrl(os.path.join(os.path.abspath(outdir), name)),
                               props(FilterName='calc_pdf_Export', Overwrite=True))
            finally:
                doc.close(True)


if __name__ == '__main__':
    try:
        main(sys.argv[1], int(sys.argv[2]), sys.argv[3:])
    except Exception as e:
        sys.stderr.write('%s: %s\n' % (type(e).__name__, e))
        sys.exit(1)
