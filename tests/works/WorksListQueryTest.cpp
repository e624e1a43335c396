// The works list's statement on each backend: the state and age items across
// month and leap-year borders, open problems against the last inspection,
// inactive works, the filters and the order, for both choosers that build it.
#include "works/logic/WorksListQuery.h"
#include "db/LikePattern.h"
#include "db/Query.h"
#include "logic/SqlLines.h"
#include "tests/support/ListColumn.h"
#include "tests/support/WorksRows.h"

#include <gtest/gtest.h>

using namespace testrows;
using works::WorksListChoice;
using works::WorksState;

namespace {

// Returns the value bound to `name`, or an invalid QVariant when the statement has no such
// parameter; a LikePattern is unwrapped to its text so the tests compare plain strings.
QVariant paramOf(const sqllines::SqlLines &sql, const QString &name)
{
    for (const auto &[n, v] : sql.params)
        if (n == name)
            return v.metaType() == QMetaType::fromType<db::LikePattern>() ? QVariant(v.value<db::LikePattern>().text)
                                                                          : v;
    return {};
}

// One choice with every part set, checked line by line against the statement that worksListSql
// builds.
TEST(WorksListText, FixedLinesFiltersAndOrderAsTheWindowsWriteThem)
{
    WorksListChoice choice;
    choice.installationId = 3;
    choice.state = WorksState::WithProblems;
    choice.idFilter = QStringLiteral("12a");
    choice.nameFilter = QStringLiteral("bl");
    choice.floorFilter = QStringLiteral("p");
    choice.order = 4;
    choice.descending = true;
    const sqllines::SqlLines sql = works::worksListSql(choice);
    // WithProblems adds a subquery for works that have an answer still to resolve
    // (SitParaResolvObr = 1) dated on or after their last inspection; each non-empty filter then
    // adds one AND line, and order 4 with descending ends the statement.
    EXPECT_EQ(sql.lines,
              QStringList({"Select * from Obras Where ", " ApIdInstObr = :PAR_ID_INST AND ", " ActivaObr = :PAR_ACT ",
                           "AND IdRegObr IN ( Select DISTINCT ApObra from HistorialObr where ",
                           "SitParaResolvObr = 1 AND ", "DataHisObr >= DataUltVist ", ")",
                           " AND IdRegObr = :PAR_EdFiltIdRegObr", " AND UPPER(NomeObr) LIKE :PAR_EdFiltNomeObr",
                           " AND UPPER(Piso) LIKE :PAR_EdFiltPiso", " Order By UPPER(NomeObr)", " desc"}));
    // The installation id is bound as given, and PAR_ACT is 1 here, so only active works are asked
    // for.
    EXPECT_EQ(paramOf(sql, QStringLiteral("PAR_ID_INST")).toLongLong(), 3);
    EXPECT_EQ(paramOf(sql, QStringLiteral("PAR_ACT")).toLongLong(), 1);
    // "12a" is not a number, so the id filter is bound as 0 rather than as text.
    EXPECT_EQ(paramOf(sql, QStringLiteral("PAR_EdFiltIdRegObr")).toLongLong(), 0);   // not a number
    // Filters are upper-cased: "bl", two characters long, matches anywhere (%BL%), while "p", one
    // character long, matches only as a prefix (P%).
    EXPECT_EQ(paramOf(sql, QStringLiteral("PAR_EdFiltNomeObr")).toString(), QStringLiteral("%BL%"));
    EXPECT_EQ(paramOf(sql, QStringLiteral("PAR_EdFiltPiso")).toString(), QStringLiteral("P%"));

    // Order items 0 to 4 map to these clauses, in the same positions as orderItems lists them.
    const QStringList orders{" Order By DataUltVist ", " Order By DataInicio", " Order By DataFim",
                             " Order By IdRegObr", " Order By UPPER(NomeObr)"};
    for (int item = 0; item < orders.size(); ++item) {
        WorksListChoice c;
        c.order = item;
        const QStringList lines = works::worksListSql(c).lines;
        EXPECT_EQ(lines.mid(lines.size() - 2), QStringList({orders[item], " asc"}));
        // A default choice leaves five lines: select, installation, active, the order clause and "
        // asc".
        EXPECT_EQ(lines.size(), 5);   // nothing for empty filters and "????"
    }
}

TEST(WorksListText, TheTwoChoosersOfferTheirOwnItems)
{
    // The works window offers seven states and the configuration page six; the page has no "com
    // problemas" and ends with "não activa".
    EXPECT_EQ(works::worksStateItems(),
              QStringList({"????", "+ de 30 dias", "+ de 60 dias", "+ de 180 dias", "+ de 365 dias", "com problemas",
                           "não activos"}));
    EXPECT_EQ(works::configStateItems(),
              QStringList({"????", "+ de 30 dias", "+ de 60 dias", "+ de 180 dias", "+ de 365 dias", "não activa"}));
    // configState maps across that gap: configuration index 5 is Inactive, not WithProblems, while
    // index 4 is still Older365.
    EXPECT_EQ(works::configState(5), WorksState::Inactive);
    EXPECT_EQ(works::configState(4), WorksState::Older365);
    EXPECT_EQ(works::orderItems(), QStringList({"data vist", "data inicio", "data fim", "id.", "obra"}));
}

// ---- rows found ---------------------------------------------------------------

class WorksRows : public testsupport::DatabaseTest {
protected:
    // Each test adds its own works to the reference database.
    void SetUp() override
    {
        DatabaseTest::SetUp();
        buildReferenceDatabase(connection());
    }

    // Adds a work with only the fields these tests vary; it is active and in installation 1 unless
    // told otherwise.
    qint64 work(const QString &name, const QVariant &seen, qint32 active = 1, const QString &floor = {},
                qint32 installation = 1)
    {
        return addWork(
            connection(),
            {.name = name, .lastInspection = seen, .active = active, .floor = floor, .installation = installation});
    }

    // Opens the statement on a fresh query through sqllines::reopen and returns NomeObr in row
    // order.
    QStringList names(const WorksListChoice &choice)
    {
        db::Query q(&connection());
        sqllines::reopen(q, works::worksListSql(choice));
        return column(q, QStringLiteral("NomeObr"));
    }

    // Installation 1, today fixed at 31 March 2025, and order 3 (IdRegObr), so the names come back
    // in the order the works were added.
    static WorksListChoice choice(WorksState state, const QDate &today = QDate(2025, 3, 31))
    {
        WorksListChoice c;
        c.installationId = 1;
        c.state = state;
        c.today = today;
        c.order = 3;   // id.
        return c;
    }
};

TEST_P(WorksRows, AgeItemsCountCalendarDaysBackInclusively)
{
    // Two works on 1 March that differ only in time show the cutoff is midnight at the start of
    // the day: 10:00 is already too recent.
    work(QStringLiteral("1 Março 00:00"), at(2025, 3, 1));
    work(QStringLiteral("1 Março 10:00"), at(2025, 3, 1, 10));
    work(QStringLiteral("31 Dezembro"), at(2024, 12, 31));
    work(QStringLiteral("1 Janeiro"), at(2025, 1, 1));
    // A work with no inspection date is left out of every age item and kept only by All.
    work(QStringLiteral("nunca"), QVariant());
    work(QStringLiteral("inactiva antiga"), at(2020, 1, 1), 0);
    work(QStringLiteral("outra instalação"), at(2020, 1, 1), 1, {}, 2);

    // "+ de 30 dias" on 31 March: on or before 1 March at 00:00:00.000.
    EXPECT_EQ(names(choice(WorksState::Older30)), QStringList({"1 Março 00:00", "31 Dezembro", "1 Janeiro"}));
    // "+ de 60 dias" on 1 March of a common year: on or before 31 December.
    EXPECT_EQ(names(choice(WorksState::Older60, QDate(2025, 3, 1))), QStringList({"31 Dezembro"}));
    // In a leap year the same day reaches 1 January.
    EXPECT_EQ(names(choice(WorksState::Older60, QDate(2024, 3, 1))), QStringList());
    // From 2 March 2025, 60 days back is 1 January (1 day of March, 28 of February, 31 of
    // January), and the cutoff is inclusive, so 1 Janeiro joins 31 Dezembro.
    EXPECT_EQ(names(choice(WorksState::Older60, QDate(2025, 3, 2))), QStringList({"31 Dezembro", "1 Janeiro"}));
    // All lists every active work of installation 1, including the one never inspected.
    EXPECT_EQ(names(choice(WorksState::All)),
              QStringList({"1 Março 00:00", "1 Março 10:00", "31 Dezembro", "1 Janeiro", "nunca"}));
    // Inactive lists only installation 1's inactive work.
    EXPECT_EQ(names(choice(WorksState::Inactive)), QStringList({"inactiva antiga"}));
}

TEST_P(WorksRows, OpenProblemsCountFromTheLastInspectionOn)
{
    // The last inspection carries 250 ms, so the comparison is tested to the millisecond.
    const QDateTime last = at(2025, 3, 10, 9, 30, 0, 250);
    const qint64 same = work(QStringLiteral("problema na última"), last);
    const qint64 older = work(QStringLiteral("problema antigo"), last);
    const qint64 closed = work(QStringLiteral("resolvido"), last);
    const qint64 inactive = work(QStringLiteral("inactiva"), last, 0);
    addWorksAnswer(connection(), {.work = same, .question = 1, .when = last, .code = 1, .open = 1});
    // One millisecond before the last inspection, so this problem belongs to an earlier inspection
    // and is not listed.
    addWorksAnswer(connection(), {.work = older, .question = 1, .when = last.addMSecs(-1), .code = 1, .open = 1});
    // Answered at the last inspection but no longer open.
    addWorksAnswer(connection(), {.work = closed, .question = 1, .when = last, .code = 1, .open = 0});
    // An open problem on an inactive work is left out, since this state still asks for active
    // works.
    addWorksAnswer(connection(), {.work = inactive, .question = 1, .when = last, .code = 1, .open = 1});
    EXPECT_EQ(names(choice(WorksState::WithProblems)), QStringList({"problema na última"}));
}

TEST_P(WorksRows, InactiveWorksKeepTheFiltersAndOddStatesAreNeverListed)
{
    work(QStringLiteral("Bloco A"), at(2025, 1, 1), 0, QStringLiteral("P1"));
    work(QStringLiteral("Loja B"), at(2025, 1, 1), 0, QStringLiteral("P2"));
    // Active value 2 is neither active (1) nor inactive (0).
    work(QStringLiteral("Bloco estado 2"), at(2025, 1, 1), 2, QStringLiteral("P1"));
    WorksListChoice c = choice(WorksState::Inactive);
    // "bl" is two characters long and matches anywhere; of the inactive works only Bloco A has it.
    c.nameFilter = QStringLiteral("bl");
    EXPECT_EQ(names(c), QStringList({"Bloco A"}));
    c.nameFilter.clear();
    // One character, so a prefix: both inactive works' floors start with P.
    c.floorFilter = QStringLiteral("p");
    EXPECT_EQ(names(c), QStringList({"Bloco A", "Loja B"}));
    // Neither All nor Inactive ever lists the work whose active value is 2.
    for (const WorksState state : {WorksState::All, WorksState::Inactive})
        EXPECT_FALSE(names(choice(state)).contains(QStringLiteral("Bloco estado 2")));
}

TEST_P(WorksRows, FiltersDecideByTheirOwnLengthAndIdsCompareAsNumbers)
{
    const qint64 block = work(QStringLiteral("bloco norte"), at(2025, 1, 1), 1, QStringLiteral("p-1"));
    work(QStringLiteral("Abóbada"), at(2025, 1, 2), 1, QStringLiteral("P0"));
    work(QStringLiteral("acção"), at(2025, 1, 3), 1, QStringLiteral("-1"));
    WorksListChoice c = choice(WorksState::All);
    // As a prefix, "b" finds bloco norte but not Abóbada, whose b is inside the name.
    c.nameFilter = QStringLiteral("b");   // prefix
    EXPECT_EQ(names(c), QStringList({"bloco norte"}));
    // Both sides must be upper-cased to match: the filter's "óB" becomes ÓB, found inside the
    // upper-cased Abóbada.
    c.nameFilter = QStringLiteral("óB");   // anywhere
    EXPECT_EQ(names(c), QStringList({"Abóbada"}));
    // The upper-case Ç and Ã must match the lower-case letters stored in acção.
    c.nameFilter = QStringLiteral("ÇÃ");
    EXPECT_EQ(names(c), QStringList({"acção"}));
    c.nameFilter.clear();
    // "-1" is two characters long and matches anywhere: p-1 as well as -1, but not P0.
    c.floorFilter = QStringLiteral("-1");
    EXPECT_EQ(names(c), QStringList({"bloco norte", "acção"}));
    c.floorFilter.clear();
    c.idFilter = QString::number(block);
    EXPECT_EQ(names(c), QStringList({"bloco norte"}));
    // A non-numeric id is bound as 0 and finds no work.
    c.idFilter = QStringLiteral("x1");
    EXPECT_EQ(names(c), QStringList());
}

TEST_P(WorksRows, OrderByUpperCasedNameBothWays)
{
    // By the names as stored, "Zeta" would come before "alfa".
    for (const char *name : {"beta", "Zeta", "alfa"})
        work(QString::fromUtf8(name), at(2025, 1, 1));
    WorksListChoice c = choice(WorksState::All);
    c.order = 4;
    // Upper-cased, the names sort alfa, beta, Zeta; descending gives exactly the reverse.
    EXPECT_EQ(names(c), QStringList({"alfa", "beta", "Zeta"}));
    c.descending = true;
    EXPECT_EQ(names(c), QStringList({"Zeta", "beta", "alfa"}));
}

TARNELO_INSTANTIATE_BACKENDS(WorksRows);

}   // namespace
