/*
 * Builds the list of the equipment window's validity page: records of one process in one
 * installation, joined to active equipment. The list is narrowed by the expiry item and four
 * filter edits, then ordered. The filter parameters end in Val, so their names differ from those
 * of the equipment list.
 */
#include "equipment/logic/ValidityPageSql.h"

#include "equipment/logic/ExpiryFilter.h"
#include "logic/ListOrder.h"
#include "logic/TextFilters.h"

namespace validity {

sqllines::SqlLines validityPageSql(const ValidityPageChoice &choice)
{
    sqllines::SqlLines sql;
    // There is no equipment type condition; the process alone selects which records appear.
    sql.lines << QStringLiteral("Select * from EquipProcVal, Equip Where ")
              << QStringLiteral("ApIdInstVal = :PAR_ID_INST ") << QStringLiteral("AND ApProcVal = :PAR_ID_PROCV ")
              << QStringLiteral("AND IdRegEq = ApEqVal ") << QStringLiteral("AND ActivoEq = :PAR_ACT ");
    sql.params.emplace_back(QStringLiteral("PAR_ID_INST"), choice.installationId);
    sql.params.emplace_back(QStringLiteral("PAR_ID_PROCV"), choice.processId);
    // PAR_ACT is fixed at 1, so records of inactive equipment are left out.
    sql.params.emplace_back(QStringLiteral("PAR_ACT"), 1);

    // Adds nothing for item 0; otherwise adds one line compared against PAR_DT_VAL at choice.now.
    sql.append(expiryFilter(choice.expiryItem, choice.now));

    using namespace sqllines;
    // Id and maker code match exactly; code and designation use LIKE on upper-cased columns.
    addIdFilter(sql, choice.idFilter, QStringLiteral(" AND IdRegEq = :PAR_EdFiltIdRegEqVal"),
                QStringLiteral("PAR_EdFiltIdRegEqVal"));
    addLikeFilter(sql, choice.codeFilter, QStringLiteral(" AND UPPER(CodEquip) LIKE :PAR_EdFiltCodEquipVal"),
                  QStringLiteral("PAR_EdFiltCodEquipVal"));
    addExactFilter(sql, choice.makerCodeFilter, QStringLiteral(" AND CodFab = :PAR_EdFiltCodFabEquipVal "),
                   QStringLiteral("PAR_EdFiltCodFabEquipVal"));
    addLikeFilter(sql, choice.designationFilter, QStringLiteral(" AND UPPER(DesigEq) LIKE :PAR_EdFiltDesigEqVal"),
                  QStringLiteral("PAR_EdFiltDesigEqVal"));

    // Index 0 sorts by last inspection while the page's expiry filter works on DataValidade, so
    // the list is not in expiry order.
    static const QStringList orders{QStringLiteral(" Order By DataUltVist "),   // the last inspection, not the expiry
                                    QStringLiteral(" Order By IdRegEq"), QStringLiteral(" Order By UPPER(CodEquip)"),
                                    QStringLiteral(" Order By UPPER(DesigEq)")};
    appendOrder(sql, orders, choice.order, choice.descending);
    return sql;
}

}   // namespace validity
