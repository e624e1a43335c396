/*
 * Builds the equipment list statement from the window's choosers and filter edits, and supplies
 * the captions of those choosers. equipListSql writes the base select first. It then adds the
 * state condition, the text filters and the chosen order, each step appending its own lines and
 * parameters. The caption positions of stateItems and orderItems must keep matching the StateItem
 * values and the orderFragments table.
 */
#include "equipment/logic/EquipListQuery.h"

#include "logic/InspectionAge.h"
#include "logic/ListOrder.h"
#include "logic/TextFilters.h"

namespace equipment {

QStringList stateItems(qint32 equipmentType)
{
    // Position in this list is the StateItem value, so moving a caption also changes which
    // condition it selects.
    QStringList items{QStringLiteral("????"),          QStringLiteral("+ de 30 dias"),  QStringLiteral("+ de 60 dias"),
                      QStringLiteral("+ de 180 dias"), QStringLiteral("+ de 365 dias"), QStringLiteral("c/ problemas"),
                      QStringLiteral("não activos")};
    // Only type 1 gets this eighth item, so StateExchanged can be chosen only for that type.
    if (equipmentType == 1)
        items << QStringLiteral("Res.na pos");
    return items;
}

QStringList orderItems()
{
    // Each caption's position indexes orderFragments in equipListSql.
    return {QStringLiteral("data/hora"),   QStringLiteral("id."),       QStringLiteral("código"),
            QStringLiteral("equipamento"), QStringLiteral("piso"),      QStringLiteral("p.planta"),
            QStringLiteral("ficha"),       QStringLiteral("fabricante")};
}

namespace {

void addStateCondition(sqllines::SqlLines &sql, const EquipListChoice &choice)
{
    // PAR_ACT is 0 only for StateInactive; every other state lists active equipment.
    sql.bind(QStringLiteral("PAR_ACT"), choice.state == StateInactive ? 0 : 1);
    // A nonzero day count from inspectionAgeDays selects an age condition on the last inspection.
    // A count of zero moves on to the remaining special states.
    if (const int days = sqllines::inspectionAgeDays(choice.state)) {
        sql.append(sqllines::inspectedOnOrBefore(choice.today, days));
    } else if (choice.state == StateWithProblems) {
        // With problems: some Historial answer of the equipment has SitParaResolv = 1 and is dated
        // at or after the equipment's last inspection. The subquery does not restrict by
        // installation.
        sql.lines << QStringLiteral("AND IdRegEq IN ( Select DISTINCT ApEquipHis from Historial where ")
                  << QStringLiteral("SitParaResolv = 1 AND ") << QStringLiteral("DataHis >= DataUltVist ")
                  << QStringLiteral(")");
    } else if (choice.state == StateExchanged) {
        // Exchanged: the equipment points to another one through ApIdEqTroca.
        sql.lines << QStringLiteral("AND ApIdEqTroca <> 0 ");
    }
}

}   // namespace

// The list and the picker both call this, so their id, code and designation filters share the same
// parameter names.
void addEquipFilters(sqllines::SqlLines &sql, const QString &id, const QString &code, const QString &designation)
{
    using namespace sqllines;
    addIdFilter(sql, id, QStringLiteral(" AND IdRegEq = :PAR_EdFiltIdRegEq"), QStringLiteral("PAR_EdFiltIdRegEq"));
    addLikeFilter(sql, code, QStringLiteral(" AND UPPER(CodEquip) LIKE :PAR_EdFiltCodEquip"),
                  QStringLiteral("PAR_EdFiltCodEquip"));
    addLikeFilter(sql, designation, QStringLiteral(" AND UPPER(DesigEq) LIKE :PAR_EdFiltDesigEq"),
                  QStringLiteral("PAR_EdFiltDesigEq"));
}

sqllines::SqlLines equipListSql(const EquipListChoice &choice)
{
    sqllines::SqlLines sql;
    // The base line ends with a space, so each condition that follows can begin with AND.
    sql.lines << QStringLiteral(
        "Select * from Equip Where ActivoEq = :PAR_ACT AND ApTpEq = :PAR_TPEQJ AND ApIdInstEq = :PAR_ID_INST ");
    sql.params.emplace_back(QStringLiteral("PAR_TPEQJ"), choice.equipType);
    addStateCondition(sql, choice);

    using namespace sqllines;
    addEquipFilters(sql, choice.idFilter, choice.codeFilter, choice.designationFilter);
    addExactFilter(sql, choice.makerCodeFilter, QStringLiteral(" AND CodFab = :PAR_EdFiltCodFab "),
                   QStringLiteral("PAR_EdFiltCodFab"));
    addIdFilter(sql, choice.cardFilter, QStringLiteral(" AND IdFicha = :PAR_EdFicha"), QStringLiteral("PAR_EdFicha"));
    addLikeFilter(sql, choice.floorFilter, QStringLiteral(" AND UPPER(Piso) LIKE :PAR_EdPisoProc"),
                  QStringLiteral("PAR_EdPisoProc"));
    sql.params.emplace_back(QStringLiteral("PAR_ID_INST"), choice.installationId);

    // The entry at choice.order is appended; index 0 sorts by last inspection (DataUltVist).
    static const QStringList orderFragments{
        QStringLiteral(" Order By DataUltVist "),    QStringLiteral(" Order By IdRegEq"),
        QStringLiteral(" Order By UPPER(CodEquip)"), QStringLiteral(" Order By UPPER(DesigEq)"),
        QStringLiteral(" Order By UPPER(Piso)"),     QStringLiteral(" Order By IdPosPlanta"),
        QStringLiteral(" Order By IdFicha"),         QStringLiteral(" Order By CodFab")};
    sqllines::appendOrder(sql, orderFragments, choice.order, choice.descending);
    return sql;
}

}   // namespace equipment
