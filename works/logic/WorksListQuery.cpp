/*
 * Builds the works list statement and the captions of its choosers. The list holds one
 * installation's works, active or not, narrowed by the chosen state and by the id, name and floor
 * filters, and sorted by the chosen order item. addStateCondition turns a state into an age
 * cut-off or a problems subquery. The works window's state item index is the WorksState value
 * itself, while configState maps the configuration page's last item to Inactive.
 */
#include "works/logic/WorksListQuery.h"

#include "logic/InspectionAge.h"
#include "logic/ListOrder.h"
#include "logic/TextFilters.h"

namespace works {

namespace {

QStringList ageItems()
{
    return {QStringLiteral("????"), QStringLiteral("+ de 30 dias"), QStringLiteral("+ de 60 dias"),
            QStringLiteral("+ de 180 dias"), QStringLiteral("+ de 365 dias")};
}

void addStateCondition(sqllines::SqlLines &sql, const WorksListChoice &choice)
{
    // Only Inactive selects ActivaObr = 0; every other state, the problems one included, lists
    // active works.
    sql.bind(QStringLiteral("PAR_ACT"), choice.state == WorksState::Inactive ? 0 : 1);
    // A nonzero day count keeps works last inspected on or before that many days before today. A
    // zero count goes on to the problems check, and any other state adds no further condition.
    if (const int days = sqllines::inspectionAgeDays(int(choice.state))) {
        sql.append(sqllines::inspectedOnOrBefore(choice.today, days));
    } else if (choice.state == WorksState::WithProblems) {
        // DataUltVist in the subquery is the outer work's.
        sql.lines << QStringLiteral("AND IdRegObr IN ( Select DISTINCT ApObra from HistorialObr where ")
                  << QStringLiteral("SitParaResolvObr = 1 AND ") << QStringLiteral("DataHisObr >= DataUltVist ")
                  << QStringLiteral(")");
    }
}

}   // namespace

QStringList worksStateItems()
{
    // Appends items 5 and 6, which match WorksState::WithProblems and WorksState::Inactive.
    return ageItems() << QStringLiteral("com problemas") << QStringLiteral("não activos");
}

QStringList configStateItems()
{
    return ageItems() << QStringLiteral("não activa");
}

WorksState configState(int item)
{
    // Items 0 to 4 equal the first five WorksState values; item 5 ("não activa") skips
    // WithProblems, whose value is 5, and maps to Inactive.
    return item == 5 ? WorksState::Inactive : WorksState(item);
}

QStringList orderItems()
{
    return {QStringLiteral("data vist"), QStringLiteral("data inicio"), QStringLiteral("data fim"),
            QStringLiteral("id."), QStringLiteral("obra")};
}

sqllines::SqlLines worksListSql(const WorksListChoice &choice)
{
    using namespace sqllines;
    SqlLines sql;
    // :PAR_ACT is bound inside addStateCondition, so that call must follow for the statement to be
    // complete.
    sql.lines << QStringLiteral("Select * from Obras Where ") << QStringLiteral(" ApIdInstObr = :PAR_ID_INST AND ")
              << QStringLiteral(" ActivaObr = :PAR_ACT ");
    sql.bind(QStringLiteral("PAR_ID_INST"), choice.installationId);
    addStateCondition(sql, choice);
    addIdFilter(sql, choice.idFilter, QStringLiteral(" AND IdRegObr = :PAR_EdFiltIdRegObr"),
                QStringLiteral("PAR_EdFiltIdRegObr"));
    addLikeFilter(sql, choice.nameFilter, QStringLiteral(" AND UPPER(NomeObr) LIKE :PAR_EdFiltNomeObr"),
                  QStringLiteral("PAR_EdFiltNomeObr"));
    addLikeFilter(sql, choice.floorFilter, QStringLiteral(" AND UPPER(Piso) LIKE :PAR_EdFiltPiso"),
                  QStringLiteral("PAR_EdFiltPiso"));
    // Index order matches orderItems; item 4 sorts by UPPER(NomeObr), so name order ignores case.
    static const QStringList orderFragments{QStringLiteral(" Order By DataUltVist "),
                                            QStringLiteral(" Order By DataInicio"), QStringLiteral(" Order By DataFim"),
                                            QStringLiteral(" Order By IdRegObr"),
                                            QStringLiteral(" Order By UPPER(NomeObr)")};
    appendOrder(sql, orderFragments, choice.order, choice.descending);
    return sql;
}

}   // namespace works
