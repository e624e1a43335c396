/*
 * Deletes one equipment together with its dependent rows. equipRemovalStatements builds five
 * DELETE statements, dependents first and Equip last. removeEquipment passes them, with their
 * table names, to db::runRemoval.
 */
#include "equipment/logic/EquipRemoval.h"

#include "db/Script.h"

namespace equipment {

QStringList equipRemovalStatements(qint64 idRegEq)
{
    // The id comes from QString::number, so the spliced text holds only digits and, at most, a
    // leading minus sign.
    const QString id = QString::number(idRegEq);
    return {QStringLiteral("Delete from EquipProcVal where ApEqVal = ") + id,
            QStringLiteral("Delete from EquipRot where ApIdEqER = ") + id,
            QStringLiteral("Delete from FotosVst where ApEqObrFt = ") + id,
            QStringLiteral("Delete from Historial where ApEquipHis = ") + id,
            QStringLiteral("Delete from Equip where IdRegEq = ") + id};
}

void removeEquipment(db::Connection &connection, qint64 idRegEq)
{
    // The table names are listed in the same order as the statements they go with.
    db::runRemoval(connection,
                   {QStringLiteral("EquipProcVal"), QStringLiteral("EquipRot"), QStringLiteral("FotosVst"),
                    QStringLiteral("Historial"), QStringLiteral("Equip")},
                   equipRemovalStatements(idRegEq));
}

}   // namespace equipment
