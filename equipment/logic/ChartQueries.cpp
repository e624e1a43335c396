/*
 * Supplies the charts page's statements. countValidity runs the valid and expired counts through
 * sqllines::lookup on the lent query, and inspectedEquipmentLines is the 15-day chart's grouped
 * count.
 */
#include "equipment/logic/ChartQueries.h"

#include "db/Query.h"
#include "logic/SqlLines.h"

namespace equipment {

QStringList validityCountLines(bool valid)
{
    return {QStringLiteral("Select Count(*) From EquipProcVal, Equip Where "),
            QStringLiteral("ApIdInstVal = :PAR_ID_INST "),
            QStringLiteral("AND IdRegEq = ApEqVal "),
            QStringLiteral("AND ActivoEq = 1 "),
            QStringLiteral("AND ApTpEq = :PAR_TPEQJ "),
            valid ? QStringLiteral("AND DataValidade >= :PAR_DT_VAL ")
                  : QStringLiteral("AND DataValidade < :PAR_DT_VAL ")};
}

namespace {

qint64 countAt(db::Query &query, bool valid, qint32 installationId, qint32 type, const QDateTime &moment)
{
    sqllines::SqlLines sql;
    sql.lines = validityCountLines(valid);
    sql.bind(QStringLiteral("PAR_ID_INST"), installationId);
    sql.bind(QStringLiteral("PAR_TPEQJ"), type);
    sql.bind(QStringLiteral("PAR_DT_VAL"), moment);
    return sqllines::lookup(query, sql).toLongLong();
}

}   // namespace

ValidityCounts countValidity(db::Query &query, qint32 installationId, qint32 type,
                             const std::function<QDateTime()> &now)
{
    ValidityCounts counts;
    // now() is called once per count, so each count uses its own moment.
    counts.valid = countAt(query, true, installationId, type, now());
    counts.expired = countAt(query, false, installationId, type, now());
    return counts;
}

QStringList inspectedEquipmentLines()
{
    // Groups by the exact DataUltVist value, so two inspections on the same day at different times
    // form two groups.
    return {QStringLiteral("Select DataUltVist, Count(*) From Equip Where "),
            QStringLiteral("ApIdInstEq = :PAR_ID_INST "),
            QStringLiteral("AND ActivoEq = 1 "),
            QStringLiteral("AND ApTpEq = :PAR_TPEQJ "),
            QStringLiteral("AND DataUltVist >= :PAR_DT_INI "),
            QStringLiteral("AND DataUltVist <= :PAR_DT_FIM "),
            QStringLiteral("Group By DataUltVist")};
}

}   // namespace equipment
