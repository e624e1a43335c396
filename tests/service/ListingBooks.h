#pragma once

// Workbooks of the corrections-import tests: the installation-state listing
// of some equipment, written from the template with the cell kinds the
// program's listing uses (ids, floor-plan positions and record cards as
// numbers, the rest as text, the first equipment on row 6), then corrected
// and saved again by LibreOffice, as a user would.

#include <QString>
#include <QVariant>
#include <vector>

namespace listingbooks {

struct ListingRow {
    qint64 id = 0;
    QString type;
    QString lastInspection;   // dd.mm.yyyy
    QString code, floor, designation;
    qint64 planPosition = 0, card = 0;
    QString manufacturer;
};

// The listing of `rows`, in their order, saved at `path`.
void writeListing(const QString &path, const QString &installation, const std::vector<ListingRow> &rows);

// A cell typed in LibreOffice (rows and columns from 1): a QString is typed as
// text, a number as a number, a null value empties the cell.
struct Cell {
    int row = 0, col = 0;
    QVariant value;
};
struct Correction {
    QString in, out;
    std::vector<Cell> cells;
};

// Has one LibreOffice open each `in`, type its cells and save it as `out`.
// Returns what went wrong, empty when every workbook was written.
QString correctWithLibreOffice(const std::vector<Correction> &corrections);

}   // namespace listingbooks
