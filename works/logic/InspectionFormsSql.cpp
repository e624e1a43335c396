/*
 * Builds the statements behind the configuration window's inspection forms: the installation's
 * equipment types joined to their type records, the forms list narrowed by activity, description
 * and order, and the deletes that remove a form together with its routes and route entries. Each
 * builder returns SqlLines with its named parameters already bound, so callers run them as they
 * are.
 */
#include "works/logic/InspectionFormsSql.h"

#include "db/Script.h"
#include "logic/ListOrder.h"
#include "logic/TextFilters.h"

namespace works {

sqllines::SqlLines installationTypesSql(qint32 installation)
{
    sqllines::SqlLines sql;
    sql.lines << QStringLiteral("Select * from InstTpEq, TpEquip Where ")
              << QStringLiteral(" ApIdInstITE = :PAR_ID_INST") << QStringLiteral(" AND IdRegTpEq = ApTpEqITE");
    // The same installation id feeds the join through InstTpEq; the rows come in the server's
    // order.
    sql.bind(QStringLiteral("PAR_ID_INST"), installation);
    return sql;
}

sqllines::SqlLines formsListSql(const FormsChoice &choice)
{
    using namespace sqllines;
    SqlLines sql;
    sql.lines << QStringLiteral("Select * from VistForm Where ActivaVst = :PAR_ACT AND ApIdInstVst = :PAR_ID_INST ");
    addLikeFilter(sql, choice.description, QStringLiteral(" AND UPPER(DesigVst) LIKE :PAR_EdDesigVst"),
                  QStringLiteral("PAR_EdDesigVst"));
    // Order item 2 lists inactive forms (ActivaVst = 0); items 0 and 1 list active ones.
    sql.bind(QStringLiteral("PAR_ACT"), choice.order == 2 ? 0 : 1);
    sql.bind(QStringLiteral("PAR_ID_INST"), choice.installation);
    // Items 0 and 2 both sort by PosVF, so the inactive list keeps position order.
    static const QStringList orders{QStringLiteral(" Order By PosVF"), QStringLiteral(" Order By IdRegVst"),
                                    QStringLiteral(" Order By PosVF")};
    appendOrder(sql, orders, choice.order, choice.descending);
    return sql;
}

QStringList formRemovalStatements(qint64 idRegVst)
{
    const QString id = QString::number(idRegVst);
    // Children go first (route entries, then routes, then the form), so no entry or route is left
    // naming a deleted form.
    return {QStringLiteral("Delete from EquipRot where ApIdVistER = ") + id,
            QStringLiteral("Delete from Roteiro where ApIdVistRt = ") + id,
            QStringLiteral("Delete from VistForm where IdRegVst = ") + id};
}

void removeForm(db::Connection &connection, qint64 idRegVst)
{
    db::runRemoval(connection, {QStringLiteral("EquipRot"), QStringLiteral("Roteiro"), QStringLiteral("VistForm")},
                   formRemovalStatements(idRegVst));
}

}   // namespace works
