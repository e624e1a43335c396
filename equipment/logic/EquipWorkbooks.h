#pragma once

// What the equipment window's workbooks take from its screen: the cells of the
// current equipment for its inspection sheet and photo report, and the columns
// of its two listings. The window's buttons run them through the export frame.

#include "logic/ReportCells.h"

#include <QDate>
#include <QString>

namespace db {
class Query;
}

namespace equipment {

// Header cells and notes of the current record of the equipment list.
reportcells::SheetLayout sheetLayout(const db::Query &equipment, const QString &installation, const QDate &today);

// Template and proposed-name prefix of the equipment listing of a type.
QString equipListingTemplate(qint32 type);
QString equipListingPrefix(qint32 type, const QString &typeName);
// Columns of the equipment listing (type 1 writes three more).
std::vector<reportcells::ListingColumn> equipListingColumns(qint32 type);

// Proposed-name prefix of the validity page's listing.
QString validityListingPrefix(int processItem, const QString &typeName);
// Columns of the validity listings: id, expiry, the days until expiry (the
// list's calculated field `daysField`), code, floor, designation and, for the
// validity-management window's, the process.
std::vector<reportcells::ListingColumn> validityListingColumns(const QString &daysField, bool withProcess);

}   // namespace equipment
