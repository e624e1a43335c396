#pragma once

// The records of a validity listing: the open validity list walked from its
// first record into the template's model row 6, one row per record from row 7.
// Shared by the listing of the equipment window's validity page and that of
// the validity-management window.

#include <QString>

namespace db {
class Query;
}
namespace exportframe {
class Run;
}

namespace validity {

// Cells of record r: (r, 1) IdRegEq as a number; (r, 2) DataValidade as
// "dd.mm.yyyy"; (r, 3) the days until expiry (the list's calculated field
// `daysField`) as a number; (r, 4) CodEquip, (r, 5) Piso, (r, 6) DesigEq as
// text; and, `withProcess`, (r, 7) DesigProc. Afterwards, also after a cancel,
// the list stands again on the first record of the equipment that was current.
void fillValidityListing(exportframe::Run &run, db::Query &list, const QString &daysField, bool withProcess);

// The model row of the validity listings, deleted before saving.
inline constexpr int kValidityModelRow = 6;

}   // namespace validity
