/*
 * Formats the message for a position that does not fit, appends an equipment entry to a route, and
 * checks whether an equipment already has an entry on a route.
 */
#include "works/logic/RouteEntries.h"

#include "db/Query.h"
#include "works/logic/RouteEquipSql.h"

namespace works {

QString positionOutOfRangeText(const QString &position)
{
    // The rejected text is shown as typed, followed by the 16-bit bounds; for example, typing
    // 40000 gives a message asking for a position between -32768 and 32767.
    return QStringLiteral("A posição %1 não pode ser gravada: escolha uma posição entre %2 e %3.")
        .arg(position)
        .arg(kMinPosition)
        .arg(kMaxPosition);
}

QString positionOutOfRangeText(qint64 position)
{
    return positionOutOfRangeText(QString::number(position));
}

void addRouteEntry(db::Connection &connection, const RouteEntry &entry)
{
    db::Query query(&connection);
    // Selecting IdRegER = 0 opens EquipRot's columns for the new row without loading the table's
    // entries.
    query.addSql(QStringLiteral("Select * from EquipRot Where IdRegER = 0"));
    query.open();
    query.append();
    query.setValue(QStringLiteral("ApIdInstER"), entry.installation);
    query.setValue(QStringLiteral("ApIdVistER"), entry.form);
    query.setValue(QStringLiteral("ApIdRotER"), entry.route);
    // The position is written unchecked, so the caller must first test it with fitsPosition.
    query.setValue(QStringLiteral("PosER"), entry.position);
    query.setValue(QStringLiteral("ApIdEqER"), entry.equipment);
    query.post();
}

bool isOnRoute(db::Query &aux, qint32 installation, qint64 route, qint64 equipment)
{
    // A null IdRegER from the lookup means no entry matched the route, equipment and installation.
    return !sqllines::lookup(aux, routeEntrySql(installation, route, equipment), QStringLiteral("IdRegER")).isNull();
}

}   // namespace works
