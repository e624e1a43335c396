"""Prints what xlrd reads from a workbook, one fact a line, for the engine's tests.

Lines: "sheet NAME selected=0|1 shown=0|1", "merge SHEET R1:R2 C1:C2" (1-based,
inclusive), "break SHEET ROW" (the row starting a new page), "height SHEET ROW TWIPS",
"cell SHEET!A1 VALUE colour=N bold=0|1", "format SHEET!A1 ..." (the cell's
number format, alignment, wrap, borders (style/colour left, right, top, bottom),
fill pattern and colours, font name, height and italic).
"""
import sys
import xlrd


def name(r, c):
    letters = ''
    c += 1
    while c:
        c, rem = divmod(c - 1, 26)
        letters = chr(65 + rem) + letters
    return '%s%d' % (letters, r + 1)


def text(cell):
    if cell.ctype == xlrd.XL_CELL_NUMBER:
        v = cell.value
        return str(int(v)) if v == int(v) else repr(v)
    if cell.ctype == xlrd.XL_CELL_BOOLEAN:
        return 'TRUE' if cell.value else 'FALSE'
    if cell.ctype == xlrd.XL_CELL_ERROR:
        return xlrd.error_text_from_code.get(cell.value, '#ERR')
    return str(cell.value)


book = xlrd.open_workbook(sys.argv[1], formatting_info=True)
for s in book.sheets():
    print('sheet %s selected=%d shown=%d' % (s.name, s.sheet_selected, s.sheet_visible))
    for r1, r2, c1, c2 in s.merged_cells:
        print('merge %s %d:%d %d:%d' % (s.name, r1 + 1, r2, c1 + 1, c2))
    for row, _, _ in s.horizontal_page_breaks:
        print('break %s %d' % (s.name, row + 1))
    for r, info in sorted(s.rowinfo_map.items()):
        print('height %s %d %d' % (s.name, r + 1, info.height))
    for r in range(s.nrows):
        for c in range(s.row_len(r)):
            cell = s.cell(r, c)
            if cell.ctype in (xlrd.XL_CELL_EMPTY, xlrd.XL_CELL_BLANK):
                continue
            font = book.font_list[book.xf_list[cell.xf_index].font_index]
            print('cell %s!%s %s colour=%d bold=%d' % (s.name, name(r, c), text(cell), font.colour_index, font.bold))
            xf = book.xf_list[cell.xf_index]
            b = xf.border
            print('format %s!%s numfmt=%s align=%d/%d wrap=%d borders=%d/%d,%d/%d,%d/%d,%d/%d fill=%d/%d/%d font=%s/%d/%d' % (
                s.name, name(r, c), book.format_map[xf.format_key].format_str, xf.alignment.hor_align,
                xf.alignment.vert_align, xf.alignment.text_wrapped, b.left_line_style, b.left_colour_index,
                b.right_line_style, b.right_colour_index, b.top_line_style, b.top_colour_index,
                b.bottom_line_style, b.bottom_colour_index, xf.background.fill_pattern,
                xf.background.pattern_colour_index, xf.background.background_colour_index,
                font.name, font.height, font.italic))
