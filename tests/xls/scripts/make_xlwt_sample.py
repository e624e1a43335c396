"""Writes a small workbook with xlwt: formats, a model row, a merge, column
widths (one column hidden), formulas, a second sheet with a reference into the
first, every kind of cell value."""
import sys
import xlwt

book = xlwt.Workbook()
sheet = book.add_sheet('Dados')
title = xlwt.easyxf('font: bold on, colour blue; pattern: pattern solid, fore_colour yellow;'
                    ' borders: left thin, right thin, top thin, bottom thin')
plain = xlwt.easyxf('font: colour black; borders: bottom thin')
sheet.write(0, 0, 'Título', title)
sheet.write(1, 0, 42)
sheet.write(1, 1, 3.25)
sheet.write(1, 2, 'Olá ção')
sheet.write(1, 3, True)
sheet.write(1, 4, -7)
sheet.write(1, 5, 123456789.125)
sheet.write(2, 0, xlwt.Formula('A2*2'))
sheet.write(5, 0, 'modelo', title)
sheet.write(5, 1, 1.5, plain)
sheet.write(5, 2, xlwt.Formula('B6*2'))
sheet.write(5, 6, '', plain)
sheet.write(5, 7, xlwt.Formula('B6/$B$9+B10'))   # the footer below, absolute and relative
sheet.row(5).height_mismatch = True
sheet.row(5).height = 600
sheet.write_merge(5, 5, 3, 5, 'junto')
sheet.col(1).width = 20 * 256
sheet.col(2).width = 4000
sheet.col(10).width = 4000
sheet.col(10).hidden = True
sheet.write(8, 0, 'rodapé')
sheet.write(8, 1, xlwt.Formula('SUM(B6:B7)'))
other = book.add_sheet('Outra')
other.write(0, 0, xlwt.Formula('Dados!B6+1'))
other.write(1, 0, 'x')
book.save(sys.argv[1])
