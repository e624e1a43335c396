#include "reports/logic/EquipmentSql.h"

namespace reports {

sqllines::SqlLines activeEquipmentByFloorSql(qint32 installationId)
{
    sqllines::SqlLines sql;
    sql.lines = {QStringLiteral("Select * from Equip, TpEquip "),
                 QStringLiteral("Where ActivoEq = 1 AND ApIdInstEq = :PAR_ID_INST"),
                 QStringLiteral("AND IdRegTpEq = ApTpEq"), QStringLiteral(" Order By UPPER(PISO), ApTpEq, CodEquip ")};
    sql.bind(QStringLiteral("PAR_ID_INST"), installationId);
    return sql;
}

QStringList openProblemsCondition()
{
    // Asked per item (ApEquipHis = IdRegEq) rather than as the set of every
    // item with such an answer, which both databases would gather again for
    // each item from the whole answer table.
    return {QStringLiteral("AND EXISTS ( Select ApEquipHis from Historial where ApEquipHis = IdRegEq AND "),
            QStringLiteral("SitParaResolv = 1 AND "), QStringLiteral("DataHis >= DataUltVist "), QStringLiteral(")")};
}

}   // namespace reports
