#!/usr/bin/python3
"""Has LibreOffice open one .xls file and convert it, with one start of soffice.

    lo_convert.py [--no-pdf] WORKBOOK OUTDIR TIMEOUT_SECONDS

Writes into OUTDIR, for each sheet i (from 0): values-i.csv (cell values) and
shown-i.csv (cells as displayed), then workbook.pdf, and finally
info.json: sheet names, and per sheet the charts, the drawing
objects with their anchor cells and the row heights LibreOffice computed.
A file LibreOffice cannot open gives info.json {"error": ...}.
soffice runs with its own profile and pipe, so parallel runs never meet, and is
killed, with everything it started, once TIMEOUT_SECONDS have passed.
"""
import contextlib
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import uuid

import uno
from com.sun.star.beans import PropertyValue


def props(**kw):
    out = []
    for k, v in kw.items():
        p = PropertyValue()
        p.Name, p.Value = k, v
        out.append(p)
    return tuple(out)


def csv_options(sheet_number, as_shown):
    # separator, quote, UTF-8, first line, formats, language, quoted as text,
    # detect special numbers, save as shown, formulas, remove space, sheet (from 1)
    return '44,34,76,1,,0,false,true,%s,false,false,%d' % ('true' if as_shown else 'false', sheet_number)


def connect(ctx, pipe, proc, deadline):
    resolver = ctx.ServiceManager.createInstanceWithContext('com.sun.star.bridge.UnoUrlResolver', ctx)
    while True:
        try:
            return resolver.resolve('uno:pipe,name=%s;urp;StarOffice.ComponentContext' % pipe)
        except Exception:
            if proc.poll() is not None:
                raise RuntimeError('soffice ended before accepting a connection (status %s)' % proc.returncode)
            if time.monotonic() > deadline:
                raise RuntimeError('soffice did not accept a connection in time')
            time.sleep(0.1)


def sheet_info(sheet):
    charts = sheet.getCharts()
    page = sheet.getDrawPage()
    shapes = []
    for i in range(page.getCount()):
        shape = page.getByIndex(i)
        entry = {'type': shape.getShapeType()}
        anchor = shape.Anchor
        if anchor.supportsService('com.sun.star.sheet.SheetCell'):
            a = anchor.getCellAddress()
            entry['anchor'] = [a.Row, a.Column]
        pos, size = shape.getPosition(), shape.getSize()
        entry['position'] = [pos.X, pos.Y]
        entry['size'] = [size.Width, size.Height]
        shapes.append(entry)
    cursor = sheet.createCursor()
    cursor.gotoEndOfUsedArea(False)
    last_row = cursor.getRangeAddress().EndRow
    rows = sheet.getRows()
    # Rows below the used cells may still carry a height (or a picture); past
    # row 2000 the bridge's round trips would cost more than they tell.
    heights = [{'r': r, 'height': rows.getByIndex(r).Height, 'manual': not rows.getByIndex(r).OptimalHeight}
               for r in range(min(max(last_row + 1, 100), 2000))]
    return {'name': sheet.getName(), 'charts': list(charts.getElementNames()), 'shapes': shapes,
            'lastRow': last_row, 'lastColumn': cursor.getRangeAddress().EndColumn, 'rows': heights}


def convert(desktop, workbook, outdir, pdf):
    url = uno.systemPathToFileUrl(os.path.abspath(workbook))
    outdir = os.path.abspath(outdir)
    doc = desktop.loadComponentFromURL(url, '_blank', 0, props(Hidden=True, ReadOnly=True))
    if doc is None or not hasattr(doc, 'getSheets'):
        return {'error': 'LibreOffice did not open the file as a spreadsheet'}
    try:
        sheets = doc.getSheets()
        # No active sheet here: a headless LibreOffice has no views to apply it to.
        info = {'sheets': []}
        for i in range(sheets.getCount()):
            info['sheets'].append(sheet_info(sheets.getByIndex(i)))
            for kind, shown in (('values', False), ('shown', True)):
                # Given a sheet number, LibreOffice appends "-<sheet name>" to the file name.
                target = os.path.join(outdir, kind)
                doc.storeToURL(uno.systemPathToFileUrl(target + '.csv'),
                               props(FilterName='Text - txt - csv (StarCalc)',
                                     FilterOptions=csv_options(i + 1, shown), Overwrite=True))
                os.rename('%s-%s.csv' % (target, sheets.getByIndex(i).getName()),
                          os.path.join(outdir, '%s-%d.csv' % (kind, i)))
        if pdf:
            doc.storeToURL(uno.systemPathToFileUrl(os.path.join(outdir, 'workbook.pdf')),
                           props(FilterName='calc_pdf_Export', Overwrite=True))
        return info
    finally:
        doc.close(True)


@contextlib.contextmanager
def libreoffice(timeout):
    """Starts soffice with a private profile and pipe; yields its Desktop."""
    profile = tempfile.mkdtemp(prefix='tarnelo-lo-profile-')
    pipe = 'tarnelo_lo_' + uuid.uuid4().hex
    proc = subprocess.Popen(
        ['soffice', '--headless', '--invisible', '--nologo', '--norestore', '--nodefault', '--nolockcheck',
         '-env:UserInstallation=' + uno.systemPathToFileUrl(profile),
         '--accept=pipe,name=%s;urp;StarOffice.ComponentContext' % pipe],
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)

    def give_up(*_):
        raise TimeoutError('LibreOffice took more than %d s' % timeout)
    signal.signal(signal.SIGALRM, give_up)
    signal.alarm(timeout)
    try:
        ctx = connect(uno.getComponentContext(), pipe, proc, time.monotonic() + timeout)
        desktop = ctx.ServiceManager.createInstanceWithContext('com.sun.star.frame.Desktop', ctx)
        yield desktop
        try:
            desktop.terminate()
        except Exception:
            pass  # the bridge often drops while soffice quits
        proc.wait(timeout=20)
    finally:
        signal.alarm(0)
        if proc.poll() is None:
            os.killpg(proc.pid, signal.SIGKILL)
            proc.wait()
        shutil.rmtree(profile, ignore_errors=True)


def main(workbook, outdir, timeout, pdf):
    try:
        with libreoffice(timeout) as desktop:
            try:
                info = convert(desktop, workbook, outdir, pdf)
            except Exception as e:  # LibreOffice's refusal of the file is the answer
                info = {'error': '%s: %s' % (type(e).__name__, e)}
    except Exception as e:
        info = {'error': 'harness: %s: %s' % (type(e).__name__, e)}
    with open(os.path.join(outdir, 'info.json'), 'w', encoding='utf-8') as f:
        json.dump(info, f, ensure_ascii=False)


if __name__ == '__main__':
    pdf = sys.argv[1] != '--no-pdf'
    main(*sys.argv[-3:-1], int(sys.argv[-1]), pdf)
