/*
 * Builds the SQL for the equipment charts, and counts the active equipment of one type and
 * installation by whether its validity date has passed. countValidity runs the same count twice
 * through countAt on one shared query. countAt closes and clears that query before each use and
 * closes it again afterwards, so no SQL or parameters carry over from one count to the next.
 */
#include "equipment/ChartQueries.h"

#include "db/Query.h"

namespace equipment {

QStringList validityCountLines(bool valid)
{
    // With valid set the test is >= the moment, otherwise it is <, so the two counts split the
    // records at that moment and no record falls in both.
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
    query.close();
    query.clearSql();
    query.clearParams();
    for (const QString &line : validityCountLines(valid))
        query.addSql(line);
    query.setInt(QStringLiteral("PAR_ID_INST"), installationId);
    query.setInt(QStringLiteral("PAR_TPEQJ"), type);
    query.setDateTime(QStringLiteral("PAR_DT_VAL"), moment);
    query.open();
    // The count is the only column of the only row, read through the name of the first field.
    const qint64 count = query.value(0, query.fieldNames().constFirst()).toLongLong();
    query.close();
    return count;
}

}   // namespace

ValidityCounts countValidity(db::Query &query, qint32 installationId, qint32 type,
                             const std::function<QDateTime()> &now)
{
    ValidityCounts counts;
    // now() is called once for each count, so the two counts can be taken at slightly different
    // moments.
    counts.valid = countAt(query, true, installationId, type, now());
    counts.expired = countAt(query, false, installationId, type, now());
    return counts;
}

QStringList inspectedEquipmentLines()
{
    // Gives one row per distinct inspection date inside the range, with its count; both ends of
    // the range are included.
    return {QStringLiteral("Select DataUltVist, Count(*) From Equip Where "),
            QStringLiteral("ApIdInstEq = :PAR_ID_INST "),
            QStringLiteral("AND ActivoEq = 1 "),
            QStringLiteral("AND ApTpEq = :PAR_TPEQJ "),
            QStringLiteral("AND DataUltVist >= :PAR_DT_INI "),
            QStringLiteral("AND DataUltVist <= :PAR_DT_FIM "),
            QStringLiteral("Group By DataUltVist")};
}

}   // namespace equipment
