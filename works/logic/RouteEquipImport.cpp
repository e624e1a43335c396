/*
 * Imports one sheet row onto the route fixed in the target. It checks, in order, the id in column
 * 1, the position in column 9, that the equipment belongs to the installation, and that it is not
 * yet on the route. It appends the entry only when all four checks pass and otherwise returns the
 * first failure.
 */
#include "works/logic/RouteEquipImport.h"

#include "db/Query.h"
#include "logic/InstallationEquipSql.h"
#include "works/logic/RouteEntries.h"

namespace works {

RouteImportRow importRouteRow(const RouteImportTarget &target, const importframe::ImportSheet &sheet, int row)
{
    const qint64 id = sheet.wholeNumber(row, 1, 0);
    // A zero id, which is also the fallback when column 1 holds no whole number, is rejected
    // before any query runs.
    if (id == 0)
        return RouteImportRow::BadId;
    const importframe::WholeReading position = sheet.whole(row, 9);
    // A whole number outside 16 bits is also rejected; for example, 40000 fails fitsPosition and
    // returns PositionOutOfRange.
    if (position.kind == importframe::WholeReading::OtherNumber || !fitsPosition(position.value))
        return RouteImportRow::PositionOutOfRange;
    // One auxiliary query serves both lookups, the ownership check and then isOnRoute.
    db::Query aux(target.connection);
    if (sqllines::lookup(aux, equipsql::installationEquipSql(target.installation, id), QStringLiteral("IdRegEq"))
            .isNull())
        return RouteImportRow::OtherEquipment;
    if (isOnRoute(aux, target.installation, target.route, id))
        return RouteImportRow::AlreadyOnRoute;
    addRouteEntry(*target.connection, {target.installation, target.form, target.route, id, position.value});
    return RouteImportRow::Added;
}

}   // namespace works
