#!/usr/bin/python3
"""Writes the python3-xlwt samples into tests/xls/samples/.

xlwt-cell-records.xls   one cell of every BIFF8 cell record kind (see CELLS)
xlwt-formats-merges-bitmap.xls   fonts, fills, borders, merges, row heights,
                        a page break, a bitmap picture and two sheets
xlwt emits LABELSST, RK, MULRK, NUMBER, BOOLERR, BLANK, MULBLANK and FORMULA
on its own; LABEL and a FORMULA with a cached string (followed by STRING) are
cells of our own below, since xlwt never writes them.
"""
import os
import struct
import sys

import xlwt

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import biff_records  # noqa: E402
import images  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tests', 'xls', 'samples')


class LabelCell:
    """A BIFF8 LABEL record: the text inline, not in the shared string table."""
    def __init__(self, row, col, xf, text):
        self.row, self.col, self.xf, self.text = row, col, xf, text

    def get_biff_data(self):
        data = self.text.encode('utf-16-le')
        body = struct.pack('<3HHB', self.row, self.col, self.xf, len(self.text), 1) + data
        return struct.pack('<2H', 0x0204, len(body)) + body


class CachedFormulaCell:
    """A FORMULA record with its cached result: a number, or a string in a STRING record."""
    def __init__(self, row, col, xf, formula, result):
        self.row, self.col, self.xf, self.formula, self.result = row, col, xf, formula, result

    def get_biff_data(self):
        rpn = xlwt.Formula(self.formula).rpn()
        if isinstance(self.result, str):
            cached = struct.pack('<BBHHH', 0, 0, 0, 0, 0xFFFF)
        else:
            cached = struct.pack('<d', self.result)
        body = struct.pack('<3H', self.row, self.col, self.xf) + cached + struct.pack('<HI', 0, 0) + rpn
        out = struct.pack('<2H', 0x0006, len(body)) + body
        if isinstance(self.result, str):
            s = struct.pack('<HB', len(self.result), 1) + self.result.encode('utf-16-le')
            out += struct.pack('<2H', 0x0207, len(s)) + s
        return out


def put(ws, row, col, cell):
    ws.row(row).insert_cell(col, cell)
    ws.row(row)._Row__adjust_bound_col_idx(col)


def cell_records():
    wb = xlwt.Workbook(encoding='utf-8')
    ws = wb.add_sheet('Registos')
    boxed = xlwt.easyxf('borders: left thin, right thin, top thin, bottom thin')
    ws.write(0, 0, 'Texto partilhado')               # LABELSST
    plain = wb.add_style(xlwt.XFStyle())             # the default cell format's XF
    put(ws, 0, 1, LabelCell(0, 1, plain, 'Texto em linha ç'))  # LABEL
    ws.write(1, 0, 42)                                # RK (integer)
    ws.write(1, 1, 3.141592653589793)                 # NUMBER
    ws.write(2, 0, 7)                                 # MULRK A3:C3
    ws.write(2, 1, -3)
    ws.write(2, 2, 0.25)
    ws.write(3, 0, 12.5)                              # RK (hundredths)
    ws.write(3, 1, 1e15 + 0.5)                        # NUMBER, large
    put(ws, 4, 0, CachedFormulaCell(4, 0, plain, 'A2*2', 84.0))
    put(ws, 4, 1, CachedFormulaCell(4, 1, plain, 'A1&"!"', 'Texto partilhado!'))
    ws.write(5, 0, True)                              # BOOLERR (boolean)
    ws.write(5, 1, False)
    ws.row(5).set_cell_error(2, '#DIV/0!')            # BOOLERR (error)
    ws.write(6, 0, '', boxed)                         # BLANK
    ws.write(7, 0, '', boxed)                         # MULBLANK A8:C8
    ws.write(7, 1, '', boxed)
    ws.write(7, 2, '', boxed)
    ws.write(8, 0, xlwt.Formula('SUM(A2:A4)'))        # FORMULA as xlwt writes it (empty cached result)
    path = os.path.join(OUT, 'xlwt-cell-records.xls')
    wb.save(path)
    return path


def formats_merges_bitmap():
    wb = xlwt.Workbook(encoding='utf-8')
    ws = wb.add_sheet('Inspeções')
    other = wb.add_sheet('Dados')
    title = xlwt.easyxf('font: bold on, height 320, colour red, name Arial; align: horiz centre')
    header = xlwt.easyxf('font: bold on, colour white; pattern: pattern solid, fore_colour dark_blue;'
                         'borders: left thin, right thin, top thin, bottom thin')
    body = xlwt.easyxf('font: italic on, colour dark_green; borders: bottom dashed')
    money = xlwt.easyxf('font: colour blue', num_format_str='#,##0.00')
    date = xlwt.easyxf(num_format_str='dd.mm.yyyy')
    ws.write_merge(0, 0, 0, 3, 'Relatório de inspeção', title)
    ws.row(0).height_mismatch = True
    ws.row(0).height = 600
    for c, text in enumerate(['Código', 'Local', 'Valor', 'Data']):
        ws.write(2, c, text, header)
    rows = [('EXT-001', 'Piso 1', 12.5, 45000), ('EXT-002', 'Piso 2', 1300, 45031), ('EXT-003', 'Cave', 7.25, 45062)]
    for i, (code, place, value, day) in enumerate(rows):
        r = 3 + i
        ws.write(r, 0, code, body)
        ws.write(r, 1, place, body)
        ws.write(r, 2, value, money)
        ws.write(r, 3, day, date)
    ws.row(4).height_mismatch = True
    ws.row(4).height = 450
    ws.write_merge(7, 8, 1, 2, 'Bloco unido', header)
    ws.write(9, 2, xlwt.Formula('SUM(C4:C6)'), money)
    ws.col(0).width = 14 * 256
    ws.col(1).width = 20 * 256
    ws.horz_page_breaks = [(7, 0, 255)]
    # xlwt's header/footer setters fail on str under Python 3.
    ws._Worksheet__header_str = '&CInspeções'
    ws._Worksheet__footer_str = 'Página &P de &N'
    bmp = os.path.join(OUT, '_bitmap.bmp')
    with open(bmp, 'wb') as f:
        f.write(images.bmp24())
    try:
        ws.insert_bitmap(bmp, 1, 5)
    finally:
        os.remove(bmp)
    other.write(0, 0, 'Total', header)
    other.write(0, 1, 99)
    other.write(1, 0, 'Outro texto')
    path = os.path.join(OUT, 'xlwt-formats-merges-bitmap.xls')
    wb.save(path)
    return path


def main():
    path = cell_records()
    kinds = {(s, r, c): k for s, r, c, k in biff_records.cells(path)}
    wanted = {(0, 0, 0): 'LABELSST', (0, 0, 1): 'LABEL', (0, 1, 0): 'RK', (0, 2, 1): 'MULRK',
              (0, 1, 1): 'NUMBER', (0, 3, 0): 'RK', (0, 4, 1): 'FORMULA', (0, 5, 0): 'BOOLERR', (0, 5, 2): 'BOOLERR',
              (0, 6, 0): 'BLANK', (0, 7, 1): 'MULBLANK'}
    for cell, kind in wanted.items():
        assert kinds.get(cell) == kind, (cell, kind, kinds.get(cell))
    formats_merges_bitmap()


if __name__ == '__main__':
    main()
