#pragma once

// The route-equipment import of service mode: each row of sheet 1 names an
// equipment (column 1) and its position (column 9); the installation's
// equipment that is not yet on the route is appended to it.

#include "logic/ImportSheet.h"

namespace db {
class Connection;
}

namespace works {

// The route the rows go to, fixed when the import starts.
struct RouteImportTarget {
    db::Connection *connection = nullptr;
    qint32 installation = 0;
    qint64 form = 0;
    qint64 route = 0;
};

// What became of a row.
enum class RouteImportRow {
    Added,
    BadId,                // column 1 is no whole number, or 0
    PositionOutOfRange,   // column 9 holds a number that is no route position
    OtherEquipment,       // no equipment of the installation has that id
    AlreadyOnRoute,
};

// Column 9 empty or without a number gives position 0.
RouteImportRow importRouteRow(const RouteImportTarget &target, const importframe::ImportSheet &sheet, int row);

}   // namespace works
