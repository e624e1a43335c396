#pragma once

// Workbooks of the import tests with a few cells changed, written by the
// program's own engine (rows and columns from 1).

#include <QString>
#include <QVariant>
#include <vector>

namespace bookcells {

// A QString is written as text, a number as a number.
struct Cell {
    int row = 0, col = 0;
    QVariant value;
};

// Writes the workbook `from` with `cells` changed as `to`.
void writeWith(const QString &from, const QString &to, const std::vector<Cell> &cells);

}   // namespace bookcells
