#!/usr/bin/python3
"""Prints, as JSON, what python3-xlrd (formatting_info=True) reads from an .xls file.

    xlrd_dump.py [--values-only] WORKBOOK

--values-only: the cells' values alone, read without formatting information
(fast enough for the largest sheets; blank cells are not listed then).

The same JSON shape as PoiDump.java, so that tests compare the two readers and
the engine's intent field by field. On a file xlrd rejects: {"error": "..."}
and exit status 0 (the rejection is the answer, not a harness failure).
"""
import json
import sys

import xlrd


def cell_json(book, sheet, r, c, values_only):
    cell = sheet.cell(r, c)
    out = {'r': r, 'c': c}
    kind = cell.ctype
    if kind == xlrd.XL_CELL_TEXT:
        out['t'], out['v'] = 'text', cell.value
    elif kind in (xlrd.XL_CELL_NUMBER, xlrd.XL_CELL_DATE):
        out['t'], out['v'] = 'number', cell.value
    elif kind == xlrd.XL_CELL_BOOLEAN:
        out['t'], out['v'] = 'bool', bool(cell.value)
    elif kind == xlrd.XL_CELL_ERROR:
        out['t'], out['v'] = 'error', xlrd.error_text_from_code.get(cell.value, '#%d' % cell.value)
    else:
        out['t'], out['v'] = 'blank', ''
    if values_only:
        return out
    xf = book.xf_list[cell.xf_index]
    font = book.font_list[xf.font_index]
    out.update({
        'xf': cell.xf_index,
        'fontColour': font.colour_index,
        'bold': font.weight >= 700,
        'boldFlag': bool(font.bold),
        'italic': bool(font.italic),
        'fontHeight': font.height,
        'fontName': font.name,
        'numberFormat': book.format_map[xf.format_key].format_str if xf.format_key in book.format_map else '',
        'fillPattern': xf.background.fill_pattern,
        'fillColour': xf.background.pattern_colour_index,
        'borders': [xf.border.left_line_style, xf.border.right_line_style,
                    xf.border.top_line_style, xf.border.bottom_line_style],
        'hAlign': xf.alignment.hor_align,
    })
    return out


def sheet_json(book, sheet, values_only):
    cells = [cell_json(book, sheet, r, c, values_only)
             for r in range(sheet.nrows) for c in range(sheet.row_len(r))
             if sheet.cell_type(r, c) != xlrd.XL_CELL_EMPTY]
    if values_only:
        return {'name': sheet.name, 'cells': cells}
    return {
        'name': sheet.name,
        'cells': cells,
        # xlrd gives half-open ranges; the JSON holds inclusive last row/column.
        'merges': sorted([r1, c1, r2 - 1, c2 - 1] for r1, r2, c1, c2 in sheet.merged_cells),
        'rows': [{'r': r, 'height': info.height, 'custom': bool(info.height_mismatch), 'hidden': bool(info.hidden)}
                 for r, info in sorted(sheet.rowinfo_map.items())],
        'columns': [{'c': c, 'width': info.width, 'hidden': bool(info.hidden)}
                    for c, info in sorted(sheet.colinfo_map.items())],
        # Each entry is the first row of a new page.
        'rowBreaks': sorted(b[0] for b in sheet.horizontal_page_breaks),
    }


def main(path, values_only):
    try:
        # xlrd writes its warnings to stdout unless told otherwise.
        book = xlrd.open_workbook(path, formatting_info=not values_only, logfile=sys.stderr)
        active = next((i for i in range(book.nsheets) if book.sheet_by_index(i).sheet_visible), 0)
        out = {
            'reader': 'xlrd',
            'activeSheet': active,
            'xfCount': len(book.xf_list),
            'sheets': [sheet_json(book, book.sheet_by_index(i), values_only) for i in range(book.nsheets)],
        }
    except Exception as e:  # any rejection by xlrd is reported, not raised
        out = {'reader': 'xlrd', 'error': '%s: %s' % (type(e).__name__, e)}
    json.dump(out, sys.stdout, ensure_ascii=False)


if __name__ == '__main__':
    values_only = sys.argv[1] == '--values-only'
    main(sys.argv[-1], values_only)
