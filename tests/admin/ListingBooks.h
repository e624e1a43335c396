#pragma once

// Workbooks of the corrections-import tests: the installation-state listing
// as the program writes it, then corrected and saved again by LibreOffice, as
// a user would.

#include <QString>
#include <QVariant>
#include <vector>

namespace db {
class Connection;
}

namespace listingbooks {

// The installation-state listing of installation 1 on `connection`, as the
// reports window writes it, saved at `path`.
void writeListing(db::Connection &connection, const QString &path);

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
