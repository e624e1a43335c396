#pragma once

// Cell writes of the reports' loops: texts as text, dates as "dd.mm.yyyy" text,
// ids as whole numbers; a written cell keeps its format.

#include "logic/ReportCells.h"

#include <QDateTime>
#include <QString>
#include <vector>

namespace db {
class Query;
}
namespace xls {
class Workbook;
}

namespace reports {

void textCell(xls::Workbook &book, int row, int col, const QString &value);
void dateCell(xls::Workbook &book, int row, int col, const QDateTime &value);
void integerCell(xls::Workbook &book, int row, int col, qint64 value);
// The fields of the query's current record into their columns of `row`.
void writeColumns(xls::Workbook &book, int row, const db::Query &record,
                  const std::vector<reportcells::ListingColumn> &columns);

}   // namespace reports
