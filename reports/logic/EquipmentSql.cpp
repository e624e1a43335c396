#include "reports/logic/EquipmentSql.h"

namespace reports {

sqllines::SqlLines activeEquipmentByFloorSql(qint32 installationId, const QStringList &alsoSelected)
{
    sqllines::SqlLines sql;
    sql.lines = QStringList{QStringLiteral("Select * ")};
    if (!alsoSelected.isEmpty())
        sql.lines += QStringList{QStringLiteral(", ")} + alsoSelected;
    sql.lines +=
        {QStringLiteral("from Equip, TpEquip "), QStringLiteral("Where ActivoEq = 1 AND ApIdInstEq = :PAR_ID_INST"),
         QStringLiteral("AND IdRegTpEq = ApTpEq"), QStringLiteral(" Order By UPPER(PISO), ApTpEq, CodEquip ")};
    sql.bind(QStringLiteral("PAR_ID_INST"), installationId);
    return sql;
}

QStringList openProblemsTest()
{
    // Asked per item (ApEquipHis = IdRegEq) rather than as the set of every
    // item with such an answer, which both databases would gather again for
    // each item from the whole answer table.
    return {QStringLiteral("EXISTS ( Select ApEquipHis from Historial where ApEquipHis = IdRegEq AND "),
            QStringLiteral("SitParaResolv = 1 AND "), QStringLiteral("DataHis >= DataUltVist "), QStringLiteral(")")};
}

QStringList openProblemsCondition()
{
    return QStringList{QStringLiteral("AND ")} + openProblemsTest();
}

}   // namespace reports
