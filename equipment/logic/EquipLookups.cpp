/*
 * Four small reads for the equipment and validity windows. Each one is returned as statement lines
 * with its bound parameters and is not run here.
 */
#include "equipment/logic/EquipLookups.h"

namespace equipment {

sqllines::SqlLines typeNameSql(qint32 type)
{
    sqllines::SqlLines sql;
    // One row by type id; the equipment window takes its caption from NomeTpEq.
    sql.lines << QStringLiteral("Select * from TpEquip Where ") << QStringLiteral("IdRegTpEq = :PAR_TP_EQUIP");
    sql.bind(QStringLiteral("PAR_TP_EQUIP"), type);
    return sql;
}

sqllines::SqlLines processCountSql(qint32 installation, qint32 type)
{
    sqllines::SqlLines sql;
    // A single count for the installation and type; the equipment window compares it with one.
    sql.lines << QStringLiteral("Select Count(*) From InstProVal Where ")
              << QStringLiteral("ApIdInstPV = :PAR_ID_INST AND ") << QStringLiteral("ApTpEqPV = :PAR_TPEQJ ");
    sql.bind(QStringLiteral("PAR_ID_INST"), installation);
    sql.bind(QStringLiteral("PAR_TPEQJ"), type);
    return sql;
}

sqllines::SqlLines processesOfTypeSql(qint32 installation, qint32 type, const QString &typeParam)
{
    sqllines::SqlLines sql;
    // The type parameter's name is spliced into the text with arg and bound under that same name,
    // so the two always match whichever name the caller passes.
    sql.lines << QStringLiteral("Select * from InstProVal, ProcValid Where ")
              << QStringLiteral("ApIdInstPV = :PAR_ID_INST AND ")
              << QStringLiteral("ApTpEqPV = :%1 AND ").arg(typeParam) << QStringLiteral("IdRegProc = ApTpProcPV ")
              << QStringLiteral("Order By DesigProc");
    sql.bind(QStringLiteral("PAR_ID_INST"), installation);
    sql.bind(typeParam, type);
    return sql;
}

sqllines::SqlLines installationTypesSql(qint32 installation)
{
    sqllines::SqlLines sql;
    // Joins the installation's type links to TpEquip, so each row carries the type's name.
    sql.lines << QStringLiteral("Select * from InstTpEq, TpEquip Where ")
              << QStringLiteral(" ApIdInstITE = :PAR_ID_INST") << QStringLiteral(" AND IdRegTpEq = ApTpEqITE");
    sql.bind(QStringLiteral("PAR_ID_INST"), installation);
    return sql;
}

}   // namespace equipment
