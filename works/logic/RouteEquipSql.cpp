/*
 * Builds the statements behind a route's two equipment lists and the single-entry lookup. The
 * first is the route's active equipment joined to its entries and types; the second is the
 * installation's active equipment of one type that may be put on a route; the third finds one
 * equipment's entry on one route. Parameters are bound next to the lines that name them.
 */
#include "works/logic/RouteEquipSql.h"

#include "logic/TextFilters.h"

namespace works {

sqllines::SqlLines noRouteEquipSql()
{
    // IdRegER = 0 keeps the same three-table column set as routeEquipSql while returning no rows.
    return {{QStringLiteral("Select * from EquipRot, Equip, TpEquip Where IdRegER = 0 ")}, {}};
}

sqllines::SqlLines routeEquipSql(qint32 installation, qint64 route, qint32 type)
{
    sqllines::SqlLines sql;
    sql.lines << QStringLiteral("Select * from EquipRot, Equip, TpEquip Where ")
              << QStringLiteral("ApIdInstER = :PAR_ID_INST ") << QStringLiteral("AND ApIdRotER = :PAR_ID_ROT ")
              << QStringLiteral("AND ActivoEq = 1 ") << QStringLiteral("AND IdRegEq   = ApIdEqER ")
              << QStringLiteral("AND IdRegTpEq = ApTpEq ");
    // A type of 0 or below adds no type condition, so every type on the route is listed; type 3,
    // for example, adds ApTpEq = 3.
    if (type > 0) {
        sql.lines << QStringLiteral("AND ApTpEq = :PAR_TP_EQ ");
        sql.bind(QStringLiteral("PAR_TP_EQ"), type);
    }
    // Rows follow their stored position on the route.
    sql.lines << QStringLiteral("Order By PosER");
    sql.bind(QStringLiteral("PAR_ID_INST"), installation);
    sql.bind(QStringLiteral("PAR_ID_ROT"), route);
    return sql;
}

sqllines::SqlLines availableEquipSql(const AvailableChoice &choice)
{
    using namespace sqllines;
    SqlLines sql;
    sql.lines << QStringLiteral("Select * from Equip, TpEquip Where ActivoEq = 1 ")
              << QStringLiteral("AND ApTpEq = :PAR_TP_EQUIP AND ApIdInstEq = :PAR_ID_INST ")
              << QStringLiteral("AND IdRegTpEq = ApTpEq ");
    addLikeFilter(sql, choice.code, QStringLiteral(" AND UPPER(CodEquip) LIKE :PAR_EdFltrCodEqPVst"),
                  QStringLiteral("PAR_EdFltrCodEqPVst"));
    addLikeFilter(sql, choice.floor, QStringLiteral(" AND UPPER(Piso) LIKE :PAR_EdFiltrPisoEqpVst"),
                  QStringLiteral("PAR_EdFiltrPisoEqpVst"));
    addLikeFilter(sql, choice.designation, QStringLiteral(" AND UPPER(DesigEq) LIKE :PAR_FiltrPorVstDesigEq"),
                  QStringLiteral("PAR_FiltrPorVstDesigEq"));
    addIdFilter(sql, choice.equipment, QStringLiteral(" AND IdRegEq = :PAR_EdEquipProc"),
                QStringLiteral("PAR_EdEquipProc"));
    sql.bind(QStringLiteral("PAR_ID_INST"), choice.installation);
    // Unlike in routeEquipSql, the type condition is always present and bound even when the type
    // is 0.
    sql.bind(QStringLiteral("PAR_TP_EQUIP"), choice.type);
    // The subquery has no route condition, so equipment that stands on any route is also left out,
    // not only equipment on the current one.
    if (choice.onNoRoute)
        sql.lines << QStringLiteral("AND IdRegEq NOT IN ( Select DISTINCT ApIdEqER from EquipRot )");
    return sql;
}

sqllines::SqlLines routeEntrySql(qint32 installation, qint64 route, qint64 equipment)
{
    sqllines::SqlLines sql;
    // The installation is matched too, so an entry of another installation with the same route and
    // equipment ids is not found.
    sql.lines << QStringLiteral("Select * from EquipRot Where ") << QStringLiteral("ApIdRotER      = :PAR_ID_ROT ")
              << QStringLiteral("AND ApIdEqER   = :PAR_ID_EQUIP ") << QStringLiteral("AND ApIdInstER = :PAR_ID_INST ");
    sql.bind(QStringLiteral("PAR_ID_ROT"), route);
    sql.bind(QStringLiteral("PAR_ID_EQUIP"), equipment);
    sql.bind(QStringLiteral("PAR_ID_INST"), installation);
    return sql;
}

}   // namespace works
