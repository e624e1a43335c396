#pragma once

// What the equipment window's workbooks take from its screen: the cells of the
// current equipment for its inspection sheet and photo report, and the columns
// of its two listings. The window's buttons run them through the export frame.

#include "app/OneRecordReport.h"
#include "app/QueryListing.h"

#include <QDate>
#include <QString>

namespace db {
class Query;
}

namespace equipment {

// Header cells and notes of the current record of the equipment list.
onerecord::Layout sheetLayout(const db::Query &equipment, const QString &installation, const QDate &today);

// Template and proposed-name prefix of the equipment listing of a type.
QString equipListingTemplate(qint32 type);
QString equipListingPrefix(qint32 type, const QString &typeName);
// Columns of the equipment listing (type 1 writes three more).
std::vector<listing::Column> equipListingColumns(qint32 type);

// Proposed-name prefix of the validity page's listing.
QString validityListingPrefix(int processItem, const QString &typeName);
// Columns of the validity listings: the days until expiry are the list's
// calculated field `daysField`; the validity-management window adds the process.
std::vector<listing::Column> validityListingColumns(const QString &daysField, bool withProcess);

}   // namespace equipment
