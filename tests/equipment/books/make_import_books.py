#!/usr/bin/python3
"""Writes the workbooks of the equipment-import tests as LibreOffice saves them.

Each workbook is described below, row by row from row 1; a text beginning with
"=" is a formula (LibreOffice stores its result), other texts stay texts, and
numbers stay numbers. openpyxl writes .xlsx files and LibreOffice converts them
to the .xls files committed beside this script (shared strings, RK and MULRK
numbers, formula results):

    tests/equipment/books/make_import_books.py [NAME...]   (needs python3-openpyxl and soffice)

Without names every workbook is written again.
"""
import os
import subprocess
import sys
import tempfile

import openpyxl

HEADINGS = [["Importação de equipamentos"],
            ["id", "última vistoria", "código", "piso", "designação", "pos. planta", "-", "ficha",
             "fabricante", "capacidade / id.", "nível", "proc. 1", "feito", "válido até",
             "proc. 2", "feito", "válido até", "proc. 3", "feito", "válido até"]]

BOOKS = {
    # An extinguisher window of installation 1 whose equipment 1 (extinguisher),
    # 2 (hydrant) are its own and 3 belongs to installation 2.
    "equipamentos": HEADINGS + [
        [1, "05.03.2024", "EXT-1N", "P1", "Corredor norte", 12, "não lido", 34, "FAB-9", "6 kg", 2,
         1, "01.01.2024", "01.07.2024", None, "02.02.2024", "02.02.2025", 3, "10.10.2020", "10.10.2025"],
        [3, "05/03/2024", "EXT-NOVO", "P0", "Entrada", None, None, None, None, "2 kg", None,
         2, "01.02.2024", "01.08.2024", 2, "03.03.2024", "03.09.2024"],
        ["2", "15.06.2023", "HID-1N", "P2", "  Cave  ", "=2*5", None, "x", None, None, None,
         None, None, None, 5, "01.01.2023", "01.01.2024"],
        [None, "01.01.2024"],
        [1, "01.01.2024", "NÃO LIDO"],
    ],
    # A hydrant window: notes and level are not imported for this type.
    "hidrantes": HEADINGS + [
        [2, "01.01.2024", "HID-2", "P3", "Rampa", 1, None, 1, "F", "texto", 9],
    ],
    "vazio": HEADINGS + [
        [None, "01.01.2024", "NÃO LIDO"],
        [1, "01.01.2024", "NÃO LIDO"],
    ],
    # Row 4 has a day and a month of one digit each.
    "data-curta": HEADINGS + [
        [1, "01.02.2024", "EXT-1N"],
        [2, "5.3.2024", "HID-1N"],
        [2, "05.03.2024", "HID-1N"],
    ],
    "data-impossivel": HEADINGS + [
        [1, "31.04.2024", "EXT-1N"],
    ],
    # Ten characters, but not day, month and year in digits.
    "data-ilegivel": HEADINGS + [
        [1, "2024-03-05", "EXT-1N"],
    ],
    "id-texto": HEADINGS + [
        ["abc", "01.01.2024", "EXT-1N"],
    ],
}


def write_xlsx(path, rows):
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.title = "Equipamentos"
    for r, row in enumerate(rows, start=1):
        for c, value in enumerate(row, start=1):
            if value is not None:
                ws.cell(row=r, column=c, value=value)
    wb.save(path)


def main(names):
    here = os.path.dirname(os.path.abspath(__file__))
    names = names or list(BOOKS)
    with tempfile.TemporaryDirectory() as work:
        for name in names:
            write_xlsx(os.path.join(work, name + ".xlsx"), BOOKS[name])
        subprocess.run(["soffice", "--headless", "-env:UserInstallation=file://" + work + "/profile",
                        "--convert-to", "xls", "--outdir", here]
                       + [os.path.join(work, name + ".xlsx") for name in names],
                       check=True, stdout=subprocess.DEVNULL)
    missing = [n for n in names if not os.path.exists(os.path.join(here, n + ".xls"))]
    if missing:
        sys.exit("not converted: " + ", ".join(missing))


if __name__ == "__main__":
    main(sys.argv[1:])
