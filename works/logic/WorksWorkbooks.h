#pragma once

// What the works window's workbooks take from its screen: the columns of the
// works listing, and the cells of the current work for its inspection sheet
// and photo report.

#include "logic/ReportCells.h"

#include <QDate>
#include <QString>
#include <vector>

namespace db {
class Query;
}

namespace works {

// Columns of the works listing: id (a number), name, floor and the three dates.
std::vector<reportcells::ListingColumn> worksListingColumns();

// Header cells, notes and question columns of the current record of the works
// list. The photo report breaks the page right after the questions and deletes
// the question model rows 73-74 and then the photo heading model row 76 (at 74 by then).
reportcells::SheetLayout sheetLayout(const db::Query &works, const QString &installation, const QDate &today);

}   // namespace works
