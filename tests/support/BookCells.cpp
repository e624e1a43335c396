#include "tests/support/BookCells.h"

#include "xls/Workbook.h"

namespace bookcells {

void writeWith(const QString &from, const QString &to, const std::vector<Cell> &cells)
{
    xls::Workbook book;
    book.open(from.toStdString());
    for (const Cell &cell : cells) {
        if (cell.value.typeId() == QMetaType::QString)
            book.setCellText(cell.row, cell.col, cell.value.toString().toStdString());
        else
            book.setCellNumber(cell.row, cell.col, cell.value.toDouble());
    }
    book.save(to.toStdString());
}

}   // namespace bookcells
