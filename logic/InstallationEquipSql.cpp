/*
 * Builds the select of one equipment row that matches both an equipment id and an installation,
 * binding the id through idBinding and the installation as given.
 */
#include "logic/InstallationEquipSql.h"

#include "logic/TextFilters.h"

namespace equipsql {

sqllines::SqlLines installationEquipSql(qint32 installation, qint64 equipment)
{
    sqllines::SqlLines sql;
    sql.lines << QStringLiteral("Select * from Equip Where ") << QStringLiteral("IdRegEq   = :PAR_ID_EQUIP ")
              << QStringLiteral("AND ApIdInstEq = :PAR_ID_INST ");
    sql.bind(QStringLiteral("PAR_ID_EQUIP"), sqllines::idBinding(equipment));
    sql.bind(QStringLiteral("PAR_ID_INST"), installation);
    return sql;
}

}   // namespace equipsql
