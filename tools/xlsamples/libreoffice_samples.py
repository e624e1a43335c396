#!/usr/bin/python3
"""Writes the LibreOffice sample into tests/xls/samples/ through LibreOffice's own API.

libreoffice-chart-picture-formats.xls: two sheets; fonts, fills, borders,
merged cells, row heights, a page break, a PNG picture, a bar chart, number,
text, boolean and error cells, formulas with number, text and error results,
formatted empty cells, and a formula on the second sheet into the first.
"""
import os
import sys
import tempfile

import uno
from com.sun.star.awt import Point, Size
from com.sun.star.table import BorderLine2, CellRangeAddress

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, '..', '..', 'tests', 'xlsreaders'))
import biff_records  # noqa: E402
import images  # noqa: E402
from lo_convert import libreoffice, props  # noqa: E402

OUT = os.path.join(HERE, '..', '..', 'tests', 'xls', 'samples')
RED, WHITE, YELLOW, NAVY = 0xFF0000, 0xFFFFFF, 0xFFFF00, 0x000080


def border(width=26):
    line = BorderLine2()
    line.OuterLineWidth = width
    line.LineWidth = width
    line.Color = 0
    return line


def fill_first(doc, sheet):
    title = sheet.getCellRangeByName('A1')
    title.setString('Mapa de extintores')
    title.CharWeight = 150.0  # bold
    title.CharColor = RED
    title.CharHeight = 16.0
    sheet.getCellRangeByName('A1:E1').merge(True)
    sheet.getRows().getByIndex(0).Height = 1200  # 1/100 mm

    heads = ['Código', 'Quantidade', 'Peso', 'Data', 'Resumo']
    for c, text in enumerate(heads):
        cell = sheet.getCellByPosition(c, 2)
        cell.setString(text)
        cell.CharWeight = 150.0
        cell.CellBackColor = YELLOW
        for side in ('LeftBorder', 'RightBorder', 'TopBorder', 'BottomBorder'):
            setattr(cell, side, border())
    data = [('EXT-01', 3, 6.5, 45000), ('EXT-02', 12, 2.25, 45100), ('EXT-03', 7, 0.1, 45200),
            ('EXT-04', 250000, 1.0e-3, 45300), ('EXT-05', -4, 12345.678, 45400)]
    formats = doc.getNumberFormats()
    locale = uno.createUnoStruct('com.sun.star.lang.Locale')
    date_format = formats.queryKey('DD.MM.YYYY', locale, False)
    if date_format == -1:
        date_format = formats.addNew('DD.MM.YYYY', locale)
    for i, (code, qty, weight, day) in enumerate(data):
        r = 3 + i
        sheet.getCellByPosition(0, r).setString(code)
        sheet.getCellByPosition(1, r).setValue(qty)
        sheet.getCellByPosition(2, r).setValue(weight)
        d = sheet.getCellByPosition(3, r)
        d.setValue(day)
        d.NumberFormat = date_format
        sheet.getCellByPosition(4, r).setFormula('=A%d&" x"&B%d' % (r + 1, r + 1))  # text result
    sheet.getCellRangeByName('A4:E8').CharColor = NAVY
    sheet.getCellRangeByName('C4:C8').CharPosture = uno.Enum('com.sun.star.awt.FontSlant', 'ITALIC')
    sheet.getRows().getByIndex(5).Height = 900
    sheet.getCellRangeByName('A10').setString('Total')
    sheet.getCellRangeByName('B10').setFormula('=SUM(B4:B8)')           # number result
    sheet.getCellRangeByName('C10').setFormula('=1/0')                  # error result
    sheet.getCellRangeByName('D10').setFormula('=B10>100')              # boolean result
    sheet.getCellRangeByName('A12:B13').merge(True)
    sheet.getCellRangeByName('A12').setString('Observações')
    blanks = sheet.getCellRangeByName('C12:E12')                         # formatted empty cells
    blanks.CellBackColor = 0xCCFFCC
    sheet.getCellRangeByName('A15').CellBackColor = 0xCCFFCC
    sheet.getRows().getByIndex(13).IsStartOfNewPage = True
    sheet.getColumns().getByIndex(0).Width = 3000
    sheet.getColumns().getByIndex(4).Width = 4500


def add_picture(doc, sheet):
    png = os.path.join(tempfile.mkdtemp(prefix='tarnelo-sample-'), 'picture.png')
    with open(png, 'wb') as f:
        f.write(images.png())
    shape = doc.createInstance('com.sun.star.drawing.GraphicObjectShape')
    shape.GraphicURL = uno.systemPathToFileUrl(png)
    sheet.getDrawPage().add(shape)
    shape.setPosition(Point(13000, 600))
    shape.setSize(Size(2540, 1700))
    shape.Anchor = sheet.getCellByPosition(6, 1)
    os.remove(png)
    os.rmdir(os.path.dirname(png))


def add_chart(sheet):
    source = CellRangeAddress()
    source.Sheet, source.StartColumn, source.StartRow, source.EndColumn, source.EndRow = 0, 1, 2, 2, 7
    rect = uno.createUnoStruct('com.sun.star.awt.Rectangle')
    rect.X, rect.Y, rect.Width, rect.Height = 13000, 4000, 9000, 6000
    sheet.getCharts().addNewByName('Quantidades', rect, (source,), True, False)
    chart = sheet.getCharts().getByName('Quantidades').getEmbeddedObject()
    chart.HasMainTitle = True
    chart.getTitle().String = 'Extintores por peso'


def fill_second(sheet):
    sheet.getCellRangeByName('A1').setString('Soma das quantidades')
    sheet.getCellRangeByName('B1').setFormula('=SUM($Mapa.B4:B8)')
    sheet.getCellRangeByName('A2').setString('Segundo código')
    sheet.getCellRangeByName('B2').setFormula('=$Mapa.A5')
    sheet.getCellRangeByName('A3').setValue(2.5)
    sheet.getCellRangeByName('B3').setValue(3.5)
    sheet.getCellRangeByName('C3').setValue(4.5)


def main():
    path = os.path.abspath(os.path.join(OUT, 'libreoffice-chart-picture-formats.xls'))
    with libreoffice(180) as desktop:
        doc = desktop.loadComponentFromURL('private:factory/scalc', '_blank', 0, props(Hidden=True))
        sheets = doc.getSheets()
        first = sheets.getByIndex(0)
        first.setName('Mapa')
        sheets.insertNewByName('Contas', 1)
        fill_first(doc, first)
        add_picture(doc, first)
        add_chart(first)
        fill_second(sheets.getByIndex(1))
        doc.getCurrentController().setActiveSheet(first)
        doc.storeToURL(uno.systemPathToFileUrl(path), props(FilterName='MS Excel 97', Overwrite=True))
        doc.close(True)
    kinds = sorted({k for _, _, _, k in biff_records.cells(path)})
    print(os.path.basename(path), ' '.join(kinds))


if __name__ == '__main__':
    main()
