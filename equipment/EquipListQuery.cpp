/*
 * Builds the chooser items and the SQL of the equipment list from an EquipListChoice. equipListSql
 * starts with active, type and installation, then adds the condition for the chosen state. It then
 * adds one condition for each filter text that is not empty, and finally appends the chosen order
 * by its index. Each added condition pushes its own named parameter into the same SqlLines.
 */
#include "equipment/EquipListQuery.h"

#include "app/GestaoDatas.h"
#include "equipment/ListOrder.h"
#include "equipment/TextFilters.h"

#include <QDateTime>

namespace equipment {

QStringList stateItems(qint32 equipmentType)
{
    // The chooser's index is the state value that addStateCondition compares with the State
    // constants, so these items must keep this order.
    QStringList items{QStringLiteral("????"),          QStringLiteral("+ de 30 dias"),  QStringLiteral("+ de 60 dias"),
                      QStringLiteral("+ de 180 dias"), QStringLiteral("+ de 365 dias"), QStringLiteral("c/ problemas"),
                      QStringLiteral("não activos")};
    // Only type 1 gets the eighth item.
    if (equipmentType == 1)
        items << QStringLiteral("Res.na pos");
    return items;
}

QStringList orderItems()
{
    // The index chosen here picks the fragment at the same position in orderFragments, so the two
    // lists must stay in step.
    return {QStringLiteral("data/hora"),   QStringLiteral("id."),       QStringLiteral("código"),
            QStringLiteral("equipamento"), QStringLiteral("piso"),      QStringLiteral("p.planta"),
            QStringLiteral("ficha"),       QStringLiteral("fabricante")};
}

namespace {

// Today minus `days` calendar days, at the first moment of that day.
QDateTime daysAgo(const QDate &today, int days)
{
    // The day is rebuilt at 00:00, so an inspection at any time on the cut-off day still counts as
    // that old.
    TLocData date = TLocData::Criar(today.year(), today.month(), today.day());
    date.MenosXDias(days);
    return QDateTime(QDate(date.Ano(), date.Mes(), date.Dia()), QTime(0, 0, 0, 0));
}

int ageInDays(int item)
{
    // Zero means the state has no age condition, which sends addStateCondition on to the other
    // states.
    switch (item) {
    case StateOlder30: return 30;
    case StateOlder60: return 60;
    case StateOlder180: return 180;
    case StateOlder365: return 365;
    default: return 0;
    }
}

void addStateCondition(validity::SqlLines &sql, const EquipListChoice &choice)
{
    // Only the inactive state lists ActivoEq = 0; every other state lists active equipment.
    sql.params.emplace_back(QStringLiteral("PAR_ACT"), choice.estado == StateInactive ? 0 : 1);
    if (const int days = ageInDays(choice.estado)) {
        // For 60 days, this lists equipment last inspected on or before midnight 60 days ago. A
        // null DataUltVist fails the SQL comparison, so such equipment is left out.
        sql.lines << QStringLiteral("AND DataUltVist <= :PAR_Dt");
        sql.params.emplace_back(QStringLiteral("PAR_Dt"), daysAgo(choice.hoje, days));
    } else if (choice.estado == StateWithProblems) {
        // Keeps equipment that has a history entry still to resolve, dated on or after its last
        // inspection.
        sql.lines << QStringLiteral("AND IdRegEq IN ( Select DISTINCT ApEquipHis from Historial where ")
                  << QStringLiteral("SitParaResolv = 1 AND ") << QStringLiteral("DataHis >= DataUltVist ")
                  << QStringLiteral(")");
    } else if (choice.estado == StateExchanged) {
        sql.lines << QStringLiteral("AND ApIdEqTroca <> 0 ");
    }
}

void addFilter(validity::SqlLines &sql, const QString &text, const QString &line, const QString &param,
               const QVariant &value)
{
    // An empty filter adds neither a line nor a parameter, so the statement never carries a mark
    // that has no value.
    if (text.isEmpty())
        return;
    sql.lines << line;
    sql.params.emplace_back(param, value);
}

}   // namespace

validity::SqlLines equipListSql(const EquipListChoice &choice)
{
    validity::SqlLines sql;
    sql.lines << QStringLiteral(
        "Select * from Equip Where ActivoEq = :PAR_ACT AND ApTpEq = :PAR_TPEQJ AND ApIdInstEq = :PAR_ID_INST ");
    sql.params.emplace_back(QStringLiteral("PAR_TPEQJ"), choice.tipoEquip);
    addStateCondition(sql, choice);

    using validity::idFilterValue;
    using validity::likePattern;
    // The id and sheet filters are compared exactly through idFilterValue. The code, designation
    // and floor filters use likePattern against UPPER of the column. The maker code is compared
    // exactly as typed.
    addFilter(sql, choice.filtIdRegEq, QStringLiteral(" AND IdRegEq = :PAR_EdFiltIdRegEq"),
              QStringLiteral("PAR_EdFiltIdRegEq"), idFilterValue(choice.filtIdRegEq));
    addFilter(sql, choice.filtCodEquip, QStringLiteral(" AND UPPER(CodEquip) LIKE :PAR_EdFiltCodEquip"),
              QStringLiteral("PAR_EdFiltCodEquip"), likePattern(choice.filtCodEquip));
    addFilter(sql, choice.filtDesigEq, QStringLiteral(" AND UPPER(DesigEq) LIKE :PAR_EdFiltDesigEq"),
              QStringLiteral("PAR_EdFiltDesigEq"), likePattern(choice.filtDesigEq));
    addFilter(sql, choice.filtCodFab, QStringLiteral(" AND CodFab = :PAR_EdFiltCodFab "),
              QStringLiteral("PAR_EdFiltCodFab"), choice.filtCodFab);
    addFilter(sql, choice.ficha, QStringLiteral(" AND IdFicha = :PAR_EdFicha"), QStringLiteral("PAR_EdFicha"),
              idFilterValue(choice.ficha));
    addFilter(sql, choice.piso, QStringLiteral(" AND UPPER(Piso) LIKE :PAR_EdPisoProc"),
              QStringLiteral("PAR_EdPisoProc"), likePattern(choice.piso));
    sql.params.emplace_back(QStringLiteral("PAR_ID_INST"), choice.idInstalacao);

    static const QStringList orderFragments{
        QStringLiteral(" Order By DataUltVist "),    QStringLiteral(" Order By IdRegEq"),
        QStringLiteral(" Order By UPPER(CodEquip)"), QStringLiteral(" Order By UPPER(DesigEq)"),
        QStringLiteral(" Order By UPPER(Piso)"),     QStringLiteral(" Order By IdPosPlanta"),
        QStringLiteral(" Order By IdFicha"),         QStringLiteral(" Order By CodFab")};
    // The fragment is picked by the ordenacao index, and descendente sets the direction.
    validity::appendOrder(sql, orderFragments, choice.ordenacao, choice.descendente);
    return sql;
}

}   // namespace equipment
