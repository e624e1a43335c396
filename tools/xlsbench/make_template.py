#!/usr/bin/python3
"""Writes fill-template.xls, the listing template both fill benchmarks start from,
with LibreOffice (as the system's templates are made with a spreadsheet program).

Row 6 is the formatted model row (a number, a date text, four texts, two
numbers, each with its own format); rows 1-5 a title, a date and the column
headings; rows 8-9 a footer that moves down as records are inserted.
"""
import os
import sys

import uno
from com.sun.star.table import BorderLine2

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', '..', 'tests', 'xlsreaders'))
from lo_convert import libreoffice, props  # noqa: E402


def number_format(doc, code):
    formats = doc.getNumberFormats()
    locale = uno.createUnoStruct('com.sun.star.lang.Locale')
    key = formats.queryKey(code, locale, False)
    return key if key != -1 else formats.addNew(code, locale)


def boxed(cell_range):
    line = BorderLine2()
    line.OuterLineWidth = 26
    line.LineWidth = 26
    for side in ('LeftBorder', 'RightBorder', 'TopBorder', 'BottomBorder'):
        setattr(cell_range, side, line)


def main():
    path = os.path.join(HERE, 'fill-template.xls')
    with libreoffice(180) as desktop:
        doc = desktop.loadComponentFromURL('private:factory/scalc', '_blank', 0, props(Hidden=True))
        sheet = doc.getSheets().getByIndex(0)
        sheet.setName('Listagem')
        title = sheet.getCellRangeByName('A1')
        title.setString('Listagem de equipamentos')
        title.CharWeight = 150.0
        title.CharHeight = 14.0
        sheet.getCellRangeByName('A1:H1').merge(True)
        sheet.getCellRangeByName('A3').setString('Data:')
        sheet.getCellRangeByName('B3').setString('01.01.2025')
        heads = sheet.getCellRangeByName('A5:H5')
        for c, text in enumerate(['N.º', 'Data', 'Código', 'Local', 'Piso', 'Estado', 'Peso', 'Pressão']):
            sheet.getCellByPosition(c, 4).setString(text)
        heads.CharWeight = 150.0
        heads.CharColor = 0xFFFFFF
        heads.CellBackColor = 0x000080
        boxed(heads)
        model = sheet.getCellRangeByName('A6:H6')
        boxed(model)
        sheet.getCellRangeByName('A6').NumberFormat = number_format(doc, '0')
        sheet.getCellRangeByName('B6').HoriJustify = uno.Enum('com.sun.star.table.CellHoriJustify', 'CENTER')
        sheet.getCellRangeByName('C6').CharWeight = 150.0
        sheet.getCellRangeByName('E6').CharPosture = uno.Enum('com.sun.star.awt.FontSlant', 'ITALIC')
        sheet.getCellRangeByName('F6').CharColor = 0x800000
        sheet.getCellRangeByName('G6').NumberFormat = number_format(doc, '#,##0.00')
        sheet.getCellRangeByName('H6').NumberFormat = number_format(doc, '0.0')
        sheet.getRows().getByIndex(5).Height = 530
        sheet.getCellRangeByName('A8').setString('Total de registos')
        sheet.getCellRangeByName('A9').setString('Assinatura: ____________________')
        for c, width in enumerate([1500, 2300, 2600, 4500, 1500, 2600, 1900, 1900]):
            sheet.getColumns().getByIndex(c).Width = width
        doc.storeToURL(uno.systemPathToFileUrl(path), props(FilterName='MS Excel 97', Overwrite=True))
        doc.close(True)


if __name__ == '__main__':
    main()
