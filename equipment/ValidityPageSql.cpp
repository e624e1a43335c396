/*
 * Builds the validity page's statement from the user's choices. The fixed part joins validity
 * records to active equipment of one installation and one process. Then come the expiry filter, up
 * to four text filters and the chosen order. Every value goes in as a named parameter, never into
 * the text.
 */
#include "equipment/ValidityPageSql.h"

#include "equipment/ExpiryFilter.h"
#include "equipment/ListOrder.h"
#include "equipment/TextFilters.h"

namespace validity {

SqlLines validityPageSql(const ValidityPageChoice &choice)
{
    SqlLines sql;
    sql.lines << QStringLiteral("Select * from EquipProcVal, Equip Where ")
              << QStringLiteral("ApIdInstVal = :PAR_ID_INST ") << QStringLiteral("AND ApProcVal = :PAR_ID_PROCV ")
              << QStringLiteral("AND IdRegEq = ApEqVal ") << QStringLiteral("AND ActivoEq = :PAR_ACT ");
    sql.params.emplace_back(QStringLiteral("PAR_ID_INST"), choice.idInstalacao);
    sql.params.emplace_back(QStringLiteral("PAR_ID_PROCV"), choice.idProcesso);
    // Only active equipment (ActivoEq = 1) is listed.
    sql.params.emplace_back(QStringLiteral("PAR_ACT"), 1);

    // The expiry filter's lines and parameters come next, judged against choice.agora.
    sql.append(expiryFilter(choice.filtroValidade, choice.agora));

    if (!choice.filtIdRegEq.isEmpty()) {
        sql.lines << QStringLiteral(" AND IdRegEq = :PAR_EdFiltIdRegEqVal");
        // A non-numeric id filter binds 0.
        sql.params.emplace_back(QStringLiteral("PAR_EdFiltIdRegEqVal"), idFilterValue(choice.filtIdRegEq));
    }
    if (!choice.filtCodEquip.isEmpty()) {
        sql.lines << QStringLiteral(" AND UPPER(CodEquip) LIKE :PAR_EdFiltCodEquipVal");
        // Code and designation compare upper-cased columns with upper-cased patterns, so case does
        // not matter.
        sql.params.emplace_back(QStringLiteral("PAR_EdFiltCodEquipVal"), likePattern(choice.filtCodEquip));
    }
    if (!choice.filtCodFab.isEmpty()) {
        // The maker code must match exactly, with no upper-casing and no wildcards.
        sql.lines << QStringLiteral(" AND CodFab = :PAR_EdFiltCodFabEquipVal ");
        sql.params.emplace_back(QStringLiteral("PAR_EdFiltCodFabEquipVal"), choice.filtCodFab);
    }
    if (!choice.filtDesigEq.isEmpty()) {
        sql.lines << QStringLiteral(" AND UPPER(DesigEq) LIKE :PAR_EdFiltDesigEqVal");
        sql.params.emplace_back(QStringLiteral("PAR_EdFiltDesigEqVal"), likePattern(choice.filtDesigEq));
    }

    static const QStringList orders{QStringLiteral(" Order By DataUltVist "),   // the last inspection, not the expiry
                                    QStringLiteral(" Order By IdRegEq"), QStringLiteral(" Order By UPPER(CodEquip)"),
                                    QStringLiteral(" Order By UPPER(DesigEq)")};
    // Index 0 orders by last inspection; 1 to 3 order by id, code and designation. The descending
    // flag reverses the chosen order.
    appendOrder(sql, orders, choice.ordenacao, choice.descendente);
    return sql;
}

}   // namespace validity
