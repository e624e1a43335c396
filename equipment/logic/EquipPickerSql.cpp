/*
 * Builds the statement behind the equipment picker: active equipment of one type in one
 * installation. It can also leave out equipment that already has a validity record for a given
 * process. The shared id, code and designation filters and a chosen order follow.
 */
#include "equipment/logic/EquipPickerSql.h"

#include "equipment/logic/EquipListQuery.h"
#include "logic/ListOrder.h"

namespace equipment {

sqllines::SqlLines equipPickerSql(const EquipPickerChoice &choice)
{
    using namespace sqllines;
    SqlLines sql;
    sql.lines << QStringLiteral(
        "Select * from Equip Where ActivoEq = :PAR_ACT AND ApTpEq = :PAR_TPEQ AND ApIdInstEq = :PAR_ID_INST ");
    // Only choiceKind 1 adds the exclusion. The installation is bound a second time as
    // PAR_ID_INSTNI with the same value, to limit the subquery's records.
    if (choice.choiceKind == 1) {
        sql.lines
            << QStringLiteral("AND ( IdRegEq not in  ")
            << QStringLiteral(
                   " (Select ApEqVal from EquipProcVal Where ApIdInstVal = :PAR_ID_INSTNI AND ApProcVal = :PAR_PR) ")
            << QStringLiteral(" ) ");
        sql.bind(QStringLiteral("PAR_ID_INSTNI"), choice.installationId);
        sql.bind(QStringLiteral("PAR_PR"), choice.processId);
    }
    // PAR_ACT is fixed at 1, so inactive equipment is never offered.
    sql.bind(QStringLiteral("PAR_ACT"), 1);
    sql.bind(QStringLiteral("PAR_TPEQ"), choice.equipType);
    sql.bind(QStringLiteral("PAR_ID_INST"), choice.installationId);

    addEquipFilters(sql, choice.idFilter, choice.codeFilter, choice.designationFilter);

    // Index 2 is floor and 3 is designation, unlike the validity lists, whose index 3 is
    // designation.
    static const QStringList orders{QStringLiteral(" Order By IdRegEq"), QStringLiteral(" Order By UPPER(CodEquip)"),
                                    QStringLiteral(" Order By UPPER(Piso)"),
                                    QStringLiteral(" Order By UPPER(DesigEq)")};
    appendOrder(sql, orders, choice.order, choice.descending);
    return sql;
}

}   // namespace equipment
