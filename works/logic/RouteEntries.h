#pragma once

// Entries of equipment on a route (EquipRot), written by the manual insertion
// of the configuration window and by the route-equipment import.

#include <QString>

namespace db {
class Connection;
class Query;
}   // namespace db

namespace works {

// Positions on a route (PosER) and of a route in its form (Pos) are 16-bit:
// a value outside that range cannot be stored.
inline constexpr qint64 kMinPosition = -32768;
inline constexpr qint64 kMaxPosition = 32767;
inline bool fitsPosition(qint64 position)
{
    return position >= kMinPosition && position <= kMaxPosition;
}
// What the user is told when a position does not fit, or is no whole number.
QString positionOutOfRangeText(const QString &position);
QString positionOutOfRangeText(qint64 position);

struct RouteEntry {
    qint32 installation = 0;
    qint64 form = 0;
    qint64 route = 0;
    qint64 equipment = 0;
    qint64 position = 0;   // must fit (fitsPosition)
};

// Appends the entry. Throws db::DbError.
void addRouteEntry(db::Connection &connection, const RouteEntry &entry);

// Whether the equipment already stands on the route, read on `aux` (left closed).
bool isOnRoute(db::Query &aux, qint32 installation, qint64 route, qint64 equipment);

}   // namespace works
