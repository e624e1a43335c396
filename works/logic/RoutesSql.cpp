/*
 * Builds the routes list of one form, its no-rows placeholder, and the deletes that remove a route
 * with its equipment entries. The deletes are run together through db::runRemoval.
 */
#include "works/logic/RoutesSql.h"

#include "db/Script.h"
#include "logic/ListOrder.h"
#include "logic/TextFilters.h"

namespace works {

sqllines::SqlLines noRoutesSql()
{
    // IdRegRt = 0 gives Roteiro's columns with no rows, shown while no form is current.
    return {{QStringLiteral("Select * from Roteiro Where IdRegRt = 0")}, {}};
}

sqllines::SqlLines routesListSql(const RoutesChoice &choice)
{
    using namespace sqllines;
    SqlLines sql;
    sql.lines << QStringLiteral("Select * from Roteiro Where ") << QStringLiteral("ApIdVistRt = :PAR_ID_VIST ")
              << QStringLiteral("AND ActivoRt = :PAR_ACT ") << QStringLiteral("AND ApIdInstRt = :PAR_INST ");
    addLikeFilter(sql, choice.description, QStringLiteral(" AND UPPER(DesigRot) LIKE :PAR_EdDesigRot"),
                  QStringLiteral("PAR_EdDesigRot"));
    sql.bind(QStringLiteral("PAR_INST"), choice.installation);
    sql.bind(QStringLiteral("PAR_ID_VIST"), choice.form);
    // Order item 2 lists inactive routes (ActivoRt = 0); items 0 and 2 both sort by Pos.
    sql.bind(QStringLiteral("PAR_ACT"), choice.order == 2 ? 0 : 1);
    static const QStringList orders{QStringLiteral(" Order By Pos"), QStringLiteral(" Order By IdRegRt"),
                                    QStringLiteral(" Order By Pos")};
    appendOrder(sql, orders, choice.order, choice.descending);
    return sql;
}

QStringList routeRemovalStatements(qint64 idRegRt)
{
    const QString id = QString::number(idRegRt);
    // Entries go before the route, so none is left naming a deleted route.
    return {QStringLiteral("Delete from EquipRot where ApIdRotER = ") + id,
            QStringLiteral("Delete from Roteiro where IdRegRt = ") + id};
}

void removeRoute(db::Connection &connection, qint64 idRegRt)
{
    db::runRemoval(connection, {QStringLiteral("EquipRot"), QStringLiteral("Roteiro")},
                   routeRemovalStatements(idRegRt));
}

}   // namespace works
