/*
 * Builds the SQL, as lines with bound parameters, that the shell runs to read its scope: one
 * group, the group's installations joined through GrpInst, one installation, and the users who may
 * log in. Each function returns a fresh SqlLines and runs nothing.
 */
#include "logic/ScopeSql.h"

namespace scopesql {

sqllines::SqlLines groupSql(qint32 groupId)
{
    sqllines::SqlLines sql;
    sql.lines << QStringLiteral("Select * from Grupo Where IdRegGrp = :PAR_ID_GRP");
    sql.bind(QStringLiteral("PAR_ID_GRP"), groupId);
    return sql;
}

sqllines::SqlLines groupInstallationsSql(qint32 groupId)
{
    sqllines::SqlLines sql;
    // The upper-cased name orders the installations regardless of case.
    sql.lines << QStringLiteral("Select * from Instalacao, GrpInst Where ( ApGrp = :PAR_ID_GRP) ")
              << QStringLiteral("AND (IdRegInst = ApInst) ") << QStringLiteral("Order By Upper(NomeInstalacao) asc");
    sql.bind(QStringLiteral("PAR_ID_GRP"), groupId);
    return sql;
}

sqllines::SqlLines installationSql(qint32 installationId)
{
    sqllines::SqlLines sql;
    sql.lines << QStringLiteral("Select * from Instalacao Where ( IdRegInst = :PAR_ID_APLIC) ");
    sql.bind(QStringLiteral("PAR_ID_APLIC"), installationId);
    return sql;
}

sqllines::SqlLines loginUsersSql(bool groupMode, qint32 groupId, qint32 installationId)
{
    sqllines::SqlLines sql;
    // Group mode reads users linked through UtilizGrp, otherwise through UtilizInst; in both,
    // Estado > 0 keeps only users in service.
    if (groupMode) {
        sql.lines << QStringLiteral("Select * from Utilizadores, UtilizGrp Where ( IdRegUtiliz = ApUtiliz ) AND ")
                  << QStringLiteral("( ApGrp = :PAR_ID_GRP ) AND ( Estado > 0 )");
        sql.bind(QStringLiteral("PAR_ID_GRP"), groupId);
    } else {
        sql.lines << QStringLiteral("Select * from Utilizadores, UtilizInst Where ( IdRegUtiliz = ApUtiliz ) AND ")
                  << QStringLiteral("( ApInst = :PAR_ID_INST ) AND ( Estado > 0 )");
        sql.bind(QStringLiteral("PAR_ID_INST"), installationId);
    }
    // Appended after either branch, so both lists come sorted by upper-cased user name.
    sql.lines << QStringLiteral(" Order By Upper(NomeUtilizador)");
    return sql;
}

}   // namespace scopesql
