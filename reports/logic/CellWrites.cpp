/*
 * Gives the report code one set of cell writers: text goes through reportcells, dates become
 * reportcells' text form and integers go straight to the workbook. writeColumns writes a listing
 * row from column descriptions.
 */
#include "reports/logic/CellWrites.h"

#include "db/Query.h"
#include "xls/Workbook.h"

namespace reports {

void textCell(xls::Workbook &book, int row, int col, const QString &value)
{
    reportcells::setText(book, row, col, value);
}

void dateCell(xls::Workbook &book, int row, int col, const QDateTime &value)
{
    // Dates are stored as text cells, not as date values.
    textCell(book, row, col, reportcells::dateText(value));
}

void integerCell(xls::Workbook &book, int row, int col, qint64 value)
{
    book.setCellInteger(row, col, value);
}

void writeColumns(xls::Workbook &book, int row, const db::Query &record,
                  const std::vector<reportcells::ListingColumn> &columns)
{
    using As = reportcells::ListingColumn::As;
    for (const reportcells::ListingColumn &column : columns) {
        // Each column reads its field from the current record in the form its As value names; a
        // value outside the three cases writes nothing.
        switch (column.as) {
        case As::Number: integerCell(book, row, column.col, record.asInt(column.field)); break;
        case As::Text: textCell(book, row, column.col, record.asString(column.field)); break;
        case As::Date: dateCell(book, row, column.col, record.asDateTime(column.field)); break;
        }
    }
}

}   // namespace reports
