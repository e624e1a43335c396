/*
 * Fixed data repairs and one installation's removal over a db::Connection. correctRoutes runs two
 * route updates through db::runAll. syncLastInspections runs a single correlated UPDATE and
 * returns its execute() count. The removal builds one DELETE per table and passes them, with the
 * table names, to db::runRemoval.
 */
#include "admin/logic/ServiceRepairs.h"

#include "db/Script.h"

namespace repairs {

QString routeRepairSite()
{
    return QStringLiteral("Vale do Sol");
}

void correctRoutes(db::Connection &connection)
{
    // The two updates select different ApIdVistER values, so no row matches both, and the first
    // update's rows no longer have ApIdRotER 0.
    db::runAll(connection,
               {QStringLiteral("UPDATE EquipRot SET ApIdRotER = 16 \nWhere ApIdRotER = 0 AND ApIdVistER = 6"),
                QStringLiteral("UPDATE EquipRot SET ApIdRotER = 15 \nWhere ApIdRotER = 0 AND ApIdVistER = 9")});
}

int syncLastInspections(db::Connection &connection)
{
    // One statement for what an answer-by-answer walk would give: only an
    // answer later than the stamp (or any, when there is none) moves it, and
    // then to the newest of them.
    db::Script script(&connection);
    // MAX ignores null DataHis. Example: answers on day 3 and day 5 with a stamp on day 4 pass the
    // EXISTS test through day 5, and the stamp becomes day 5.
    script.setSql(QStringLiteral("UPDATE Equip SET DataUltVist = "
                                 "(SELECT MAX(DataHis) FROM Historial WHERE ApEquipHis = Equip.IdRegEq) "
                                 "WHERE EXISTS (SELECT 1 FROM Historial WHERE ApEquipHis = Equip.IdRegEq "
                                 "AND DataHis IS NOT NULL "
                                 "AND (Equip.DataUltVist IS NULL OR DataHis > Equip.DataUltVist))"));
    return script.execute();
}

QStringList removalStatements(qint32 installation)
{
    const QString id = QString::number(installation);
    // The id comes from a qint32 through QString::number, so only digits and a sign enter the
    // statements.
    return {QStringLiteral("DELETE FROM Equip Where ApIdInstEq = ") + id,
            QStringLiteral("DELETE FROM EquipProcVal Where ApIdInstVal = ") + id,
            QStringLiteral("DELETE FROM EquipRot Where ApIdInstER = ") + id,
            QStringLiteral("DELETE FROM Historial Where ApIdInstHis = ") + id,
            QStringLiteral("DELETE FROM HistorialObr Where ApIdInstHisObr = ") + id,
            QStringLiteral("DELETE FROM Roteiro Where ApIdInstRt = ") + id,
            QStringLiteral("DELETE FROM VistForm Where ApIdInstVst = ") + id};
}

void removeInstallationData(db::Connection &connection, qint32 installation)
{
    // The table names are listed in the same order as the statements removalStatements returns.
    db::runRemoval(connection,
                   {QStringLiteral("Equip"), QStringLiteral("EquipProcVal"), QStringLiteral("EquipRot"),
                    QStringLiteral("Historial"), QStringLiteral("HistorialObr"), QStringLiteral("Roteiro"),
                    QStringLiteral("VistForm")},
                   removalStatements(installation));
}

}   // namespace repairs
