#!/usr/bin/python3
"""Writes the workbooks of the route-equipment import tests, once as LibreOffice
saves them and once as Apache POI (HSSF) does, into the .xls files committed
beside this script:

    tests/works/books/make_route_books.py   (needs python3-openpyxl, soffice, javac and libapache-poi-java)

Rows are counted from 1; column 1 holds the equipment id, column 9 the
position; the other columns are text the import does not read. A text stays a
text, a number a number.
"""
import os
import subprocess
import tempfile

import openpyxl

IGNORED = ["não lido", None, "x", None, None, None, "y"]

# The ids are those of the tests' fixture: 1-6 equipment of installation 1
# (1 already on the route), 7 inactive, 8 of installation 2.
ROWS = [
    [5] + IGNORED + [10],
    [5] + IGNORED + [20],
    [7] + IGNORED + [30],
    [8] + IGNORED + [40],
    ["abc"] + IGNORED + [50],
    [0] + IGNORED + [60],
    [6] + IGNORED + [None],
    [4] + IGNORED + ["x"],
    [1] + IGNORED + [99],
    [3] + IGNORED + [40000],
    [None] + IGNORED + [70],
    [2] + IGNORED + [80],
]


def write_xlsx(path):
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.title = "Roteiro"
    for r, row in enumerate(ROWS, start=1):
        for c, value in enumerate(row, start=1):
            if value is not None:
                ws.cell(row=r, column=c, value=value)
    wb.save(path)


def java_literal(value):
    if value is None:
        return "null"
    if isinstance(value, str):
        return '"' + value + '"'
    return "Double.valueOf(%s)" % value


def write_with_poi(work, path):
    rows = ",\n".join("            {" + ", ".join(java_literal(v) for v in row) + "}" for row in ROWS)
    source = """import java.io.FileOutputStream;
import org.apache.poi.hssf.usermodel.*;

public class RouteBook {
    public static void main(String[] args) throws Exception {
        Object[][] rows = {
%s
        };
        HSSFWorkbook wb = new HSSFWorkbook();
        HSSFSheet sheet = wb.createSheet("Roteiro");
        for (int r = 0; r < rows.length; ++r) {
            HSSFRow row = sheet.createRow(r);
            for (int c = 0; c < rows[r].length; ++c) {
                Object v = rows[r][c];
                if (v instanceof String) row.createCell(c).setCellValue((String) v);
                else if (v instanceof Double) row.createCell(c).setCellValue((Double) v);
            }
        }
        try (FileOutputStream out = new FileOutputStream(args[0])) { wb.write(out); }
    }
}
""" % rows
    with open(os.path.join(work, "RouteBook.java"), "w", encoding="utf-8") as f:
        f.write(source)
    jars = ":".join("/usr/share/java/" + j for j in
                    ["poi.jar", "commons-collections4.jar", "commons-math3.jar", "commons-codec.jar"])
    subprocess.run(["javac", "-nowarn", "-encoding", "UTF-8", "-d", work, "-cp", jars,
                    os.path.join(work, "RouteBook.java")], check=True)
    subprocess.run(["java", "-cp", work + ":" + jars, "RouteBook", path], check=True)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    with tempfile.TemporaryDirectory() as work:
        xlsx = os.path.join(work, "roteiro-libreoffice.xlsx")
        write_xlsx(xlsx)
        subprocess.run(["soffice", "--headless", "-env:UserInstallation=file://" + work + "/profile",
                        "--convert-to", "xls", "--outdir", here, xlsx], check=True, stdout=subprocess.DEVNULL)
        write_with_poi(work, os.path.join(here, "roteiro-poi.xls"))
    with open(os.path.join(here, "nao-e-livro.xls"), "w", encoding="utf-8") as f:
        f.write("Isto não é um livro de Excel.\n")


if __name__ == "__main__":
    main()
