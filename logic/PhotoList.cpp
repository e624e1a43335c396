/*
 * Builds the photo query for one owner. The date filter and its binding are added together, so
 * DT_VST is bound only when the SQL names it.
 */
#include "logic/PhotoList.h"

#include "db/Query.h"

namespace photolist {

void setPhotoListSql(db::Query &query, const QString &table, bool allInspections, qint64 ownerId,
                     const QVariant &lastInspection)
{
    // The query is closed and emptied first, so the same object can be rebuilt for another owner
    // or filter.
    query.close();
    query.clearSql();
    query.clearParams();
    query.addSql(QStringLiteral("Select * from %1 Where ").arg(table));
    query.addSql(QStringLiteral("ApEqObrFt = :PAR_ID_EQ_VST "));
    if (!allInspections) {
        query.addSql(QStringLiteral("AND DataFt = :DT_VST "));
        query.setDateTime(QStringLiteral("DT_VST"),
                          lastInspection.isNull() ? zeroMoment() : lastInspection.toDateTime());
    }
    // In the order the field client stored them.
    query.addSql(QStringLiteral("Order By IdRegFt"));
    query.setInt(QStringLiteral("PAR_ID_EQ_VST"), ownerId);
}

QDateTime zeroMoment()
{
    return QDateTime(QDate(1899, 12, 30), QTime(0, 0, 0, 0));
}

}   // namespace photolist
