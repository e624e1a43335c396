#!/usr/bin/python3
"""Lists the cell records of an .xls workbook: one line "sheet row col KIND" per cell.

Used to prove that a sample really holds the record kinds it is named after,
whatever the writer chose to emit.  Reads the compound file with olefile and
walks the BIFF8 records itself (no spreadsheet library in between).
"""
import struct
import sys

import olefile

CELL_KINDS = {
    0x00FD: 'LABELSST', 0x0204: 'LABEL', 0x027E: 'RK', 0x00BD: 'MULRK',
    0x0203: 'NUMBER', 0x0006: 'FORMULA', 0x0205: 'BOOLERR', 0x0201: 'BLANK',
    0x00BE: 'MULBLANK', 0x00D6: 'RSTRING',
}
BOF, EOF = 0x0809, 0x000A


def records(stream):
    pos = 0
    while pos + 4 <= len(stream):
        rid, size = struct.unpack_from('<HH', stream, pos)
        yield rid, stream[pos + 4:pos + 4 + size]
        pos += 4 + size


def cells(path):
    ole = olefile.OleFileIO(path)
    stream = ole.openstream('Workbook').read()
    sheet = -1
    depth = 0
    for rid, data in records(stream):
        if rid == BOF:
            depth += 1
            if depth == 1 and struct.unpack_from('<H', data, 2)[0] == 0x0010:
                sheet += 1
        elif rid == EOF:
            depth -= 1
        elif rid in CELL_KINDS and depth == 1 and sheet >= 0:
            row, col = struct.unpack_from('<HH', data)
            kind = CELL_KINDS[rid]
            if kind in ('MULRK', 'MULBLANK'):
                last = struct.unpack_from('<H', data, len(data) - 2)[0]
                for c in range(col, last + 1):
                    yield sheet, row, c, kind
            else:
                yield sheet, row, col, kind


if __name__ == '__main__':
    for sheet, row, col, kind in cells(sys.argv[1]):
        print(sheet, row, col, kind)
