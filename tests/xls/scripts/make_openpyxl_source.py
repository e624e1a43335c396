"""Writes an .xlsx with a picture, a chart, formulas, merged cells, a print
area, a comment and two sheets; the tests turn it into .xls with LibreOffice."""
import struct
import sys
import zlib

import openpyxl
from openpyxl.chart import BarChart, Reference
from openpyxl.comments import Comment
from openpyxl.drawing.image import Image
from openpyxl.styles import Alignment, Border, Font, PatternFill, Side


def png(path, width=40, height=30):
    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)
    raw = b''.join(b'\x00' + bytes([0, 0, 255]) * width for _ in range(height))
    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0))
                + chunk(b'IDAT', zlib.compress(raw)) + chunk(b'IEND', b''))


target = sys.argv[1]
picture = target + '.png'
png(picture)
book = openpyxl.Workbook()
sheet = book.active
sheet.title = 'Relatorio'
sheet['A1'] = 'Título'
sheet['A1'].font = Font(bold=True, color='FF0000', size=14)
for r in range(2, 12):
    sheet.cell(r, 1, 'item %d' % r)
    sheet.cell(r, 2, r * 1.5)
    sheet.cell(r, 3, '=B%d*2' % r)
    sheet.cell(r, 4, '=A%d&"x"' % r)
sheet['B2'].fill = PatternFill('solid', fgColor='FFFF00')
sheet['B2'].border = Border(left=Side('thin'), bottom=Side('medium'))
sheet['B2'].number_format = '0.00'
sheet['B2'].alignment = Alignment(horizontal='center', wrap_text=True)
sheet['B13'] = '=SUM(B2:B11)'
sheet.merge_cells('E2:G3')
sheet['E2'] = 'junto'
sheet.row_dimensions[5].height = 30
image = Image(picture)
image.anchor = 'F6'
sheet.add_image(image)
chart = BarChart()
chart.add_data(Reference(sheet, min_col=2, min_row=2, max_row=11))
sheet.add_chart(chart, 'H15')
sheet.print_area = 'A1:G20'
sheet['C3'].comment = Comment('nota', 'autor')
second = book.create_sheet('Dois')
second['A1'] = '=Relatorio!B5+1'
second['A2'] = 'segunda'
book.save(target)
