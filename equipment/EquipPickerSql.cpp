/*
 * Builds the SQL for the equipment picker: the active equipment of one type and installation,
 * narrowed by up to three filters and sorted by one of four orders. With choice kind 1 it adds a
 * subquery that leaves out equipment that already has a validity record for the chosen process.
 */
#include "equipment/EquipPickerSql.h"

#include "equipment/ListOrder.h"
#include "equipment/TextFilters.h"

namespace validity {

SqlLines equipPickerSql(const EquipPickerChoice &choice)
{
    SqlLines sql;
    sql.lines << QStringLiteral(
        "Select * from Equip Where ActivoEq = :PAR_ACT AND ApTpEq = :PAR_TPEQ AND ApIdInstEq = :PAR_ID_INST ");
    // The subquery binds the same installation id under its own name, PAR_ID_INSTNI, so every mark
    // in the statement has its own parameter.
    if (choice.tipoEscolha == 1) {
        sql.lines
            << QStringLiteral("AND ( IdRegEq not in  ")
            << QStringLiteral(
                   " (Select ApEqVal from EquipProcVal Where ApIdInstVal = :PAR_ID_INSTNI AND ApProcVal = :PAR_PR) ")
            << QStringLiteral(" ) ");
        sql.params.emplace_back(QStringLiteral("PAR_ID_INSTNI"), choice.idInstalacao);
        sql.params.emplace_back(QStringLiteral("PAR_PR"), choice.idProcesso);
    }
    // Fixed at 1, so the picker lists only active equipment.
    sql.params.emplace_back(QStringLiteral("PAR_ACT"), 1);
    sql.params.emplace_back(QStringLiteral("PAR_TPEQ"), choice.tipoEquip);
    sql.params.emplace_back(QStringLiteral("PAR_ID_INST"), choice.idInstalacao);

    // Each filter adds its line and parameter only when its text is not empty.
    if (!choice.filtIdRegEq.isEmpty()) {
        sql.lines << QStringLiteral(" AND IdRegEq = :PAR_EdFiltIdRegEq");
        sql.params.emplace_back(QStringLiteral("PAR_EdFiltIdRegEq"), idFilterValue(choice.filtIdRegEq));
    }
    if (!choice.filtCodEquip.isEmpty()) {
        sql.lines << QStringLiteral(" AND UPPER(CodEquip) LIKE :PAR_EdFiltCodEquip");
        sql.params.emplace_back(QStringLiteral("PAR_EdFiltCodEquip"), likePattern(choice.filtCodEquip));
    }
    if (!choice.filtDesigEq.isEmpty()) {
        sql.lines << QStringLiteral(" AND UPPER(DesigEq) LIKE :PAR_EdFiltDesigEq");
        sql.params.emplace_back(QStringLiteral("PAR_EdFiltDesigEq"), likePattern(choice.filtDesigEq));
    }

    // These four positions differ from the equipment window's list: 0 is id, 1 code, 2 floor and 3
    // designation. The order chooser's items must follow this order.
    static const QStringList orders{QStringLiteral(" Order By IdRegEq"), QStringLiteral(" Order By UPPER(CodEquip)"),
                                    QStringLiteral(" Order By UPPER(Piso)"),
                                    QStringLiteral(" Order By UPPER(DesigEq)")};
    appendOrder(sql, orders, choice.ordenacao, choice.descendente);
    return sql;
}

}   // namespace validity
