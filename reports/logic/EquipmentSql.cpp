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
    return {QStringLiteral("AND IdRegEq IN ( Select DISTINCT ApEquipHis from Historial where "),
            QStringLiteral("SitParaResolv = 1 AND "), QStringLiteral("DataHis >= DataUltVist "), QStringLiteral(")")};
}

}   // namespace reports
