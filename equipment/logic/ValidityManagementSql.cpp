/*
 * Builds the validity-management list, joining records, processes, equipment and types for one
 * installation and type. The list can be narrowed to one process, then by the expiry chooser's
 * item, and is then ordered. Optional lines and parameters are added first; the base parameters
 * are added after them.
 */
#include "equipment/logic/ValidityManagementSql.h"

#include "equipment/logic/ExpiryFilter.h"
#include "logic/ListOrder.h"

namespace validity {

sqllines::SqlLines validityManagementSql(const ValidityManagementChoice &choice)
{
    sqllines::SqlLines sql;
    sql.lines << QStringLiteral("Select * from EquipProcVal, ProcValid, Equip, TpEquip Where ")
              << QStringLiteral("ApIdInstVal  = :PAR_ID_INST ") << QStringLiteral("AND ActivoEq = :PAR_ACT ")
              << QStringLiteral("AND ApTpEq   = :PAR_TPEQUIP ") << QStringLiteral("AND IdRegEq = ApEqVal ")
              << QStringLiteral("AND IdRegProc = ApProcVal ") << QStringLiteral("AND IdRegTpEq = ApTpEq ");
    // processId 0 adds no condition, so the list covers every process.
    if (choice.processId != 0) {
        sql.lines << QStringLiteral("AND ApProcVal = :PAR_TPPROC ");
        sql.params.emplace_back(QStringLiteral("PAR_TPPROC"), choice.processId);
    }
    // Adds the expiry line and its PAR_DT_VAL; item 0, or any item outside 0 to 6, adds nothing.
    sql.append(expiryFilter(choice.expiryItem, choice.now));
    sql.params.emplace_back(QStringLiteral("PAR_ID_INST"), choice.installationId);
    // PAR_ACT is fixed at 1, so only active equipment is listed.
    sql.params.emplace_back(QStringLiteral("PAR_ACT"), 1);
    sql.params.emplace_back(QStringLiteral("PAR_TPEQUIP"), choice.equipType);

    // Index 0 sorts by expiry date; the equipment window's validity page sorts its index 0 by last
    // inspection instead.
    static const QStringList orders{QStringLiteral(" Order By DataValidade "), QStringLiteral(" Order By IdRegEq"),
                                    QStringLiteral(" Order By UPPER(CodEquip)"),
                                    QStringLiteral(" Order By UPPER(DesigEq)")};
    sqllines::appendOrder(sql, orders, choice.order, choice.descending);
    return sql;
}

}   // namespace validity
