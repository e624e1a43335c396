// The works editor's dates and the removal of a work, without a window.
#include "db/Query.h"
#include "tests/support/WorksRows.h"
#include "works/logic/WorkDates.h"
#include "works/logic/WorksRemoval.h"

#include <gtest/gtest.h>

using namespace testrows;

namespace {

// proposedDates starts the work and its last inspection at today's midnight and ends it 30 days
// later at 23:59:59 and 99 ms.
TEST(WorkDates, ANewWorkEndsThirtyCalendarDaysOnAcrossMonthAndYearEnds)
{
    // 31 January 2025 plus 30 days crosses a 28-day February to 2 March; in 2024 the 29th of
    // February moves it to 1 March; 15 December reaches 14 January of the next year; 29 February
    // 2024 reaches 30 March.
    const struct {
        QDate today, end;
    } cases[] = {{{2025, 1, 31}, {2025, 3, 2}},
                 {{2024, 1, 31}, {2024, 3, 1}},
                 {{2025, 12, 15}, {2026, 1, 14}},
                 {{2024, 2, 29}, {2024, 3, 30}}};
    for (const auto &c : cases) {
        const works::ProposedDates d = works::proposedDates(c.today);
        EXPECT_EQ(d.start, QDateTime(c.today, QTime(0, 0)));
        EXPECT_EQ(d.lastInspection, QDateTime(c.today, QTime(0, 0)));
        // The starting day is printed so a failure names its case.
        EXPECT_EQ(d.end, QDateTime(c.end, QTime(23, 59, 59, 99))) << c.today.toString().toStdString();
    }
}

TEST(WorkDates, EveryDateIsStoredAtTheStartOfItsDay)
{
    // storedDay drops the whole time part, even 23:59:59 and 99 ms.
    EXPECT_EQ(works::storedDay(at(2025, 3, 2, 23, 59, 59, 99)), at(2025, 3, 2));
    EXPECT_EQ(works::storedDay(at(2025, 3, 2, 10, 15)), at(2025, 3, 2));
}

TEST(WorkRemovalStatements, AnswersFirstTheWorkLastPhotographsKept)
{
    // The answers go before the work, and no statement touches FotosObr, so photographs outlive
    // their work.
    EXPECT_EQ(works::workRemovalStatements(42),
              QStringList({"Delete from HistorialObr where ApObra = 42", "Delete from Obras where IdRegObr = 42"}));
}

class WorkRemoval : public testsupport::DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        buildReferenceDatabase(connection());
    }
    // A work with three answers and one photograph, all at the same inspection moment.
    qint64 withDependents(const QString &name)
    {
        const QDateTime seen = at(2025, 2, 3, 10);
        const qint64 id = addWork(connection(), {.name = name, .lastInspection = seen});
        for (const qint32 question : {1, 2, 3})
            addWorksAnswer(connection(), {.work = id, .question = question, .when = seen, .code = 2});
        addWorksPhoto(connection(), id, seen, QByteArray("\xff\xd8\xff\xe0 jpeg"), QStringLiteral("foto"));
        return id;
    }
    // Counts the answers, the work's own row and the photographs of one id, in that order.
    std::vector<qint64> rowsOf(qint64 id)
    {
        const QString n = QString::number(id);
        return {count(connection(), "Select Count(*) from HistorialObr where ApObra = " + n),
                count(connection(), "Select Count(*) from Obras where IdRegObr = " + n),
                count(connection(), "Select Count(*) from FotosObr where ApEqObrFt = " + n)};
    }
};

TEST_P(WorkRemoval, TakesTheAnswersAndTheWorkOnlyAndKeepsThePhotographs)
{
    const qint64 gone = withDependents(QStringLiteral("a remover"));
    const qint64 kept = withDependents(QStringLiteral("fica"));
    works::removeWork(connection(), gone);
    // The removed work loses its answers and its row but keeps its photograph; the other work is
    // untouched.
    EXPECT_EQ(rowsOf(gone), (std::vector<qint64>{0, 0, 1}));
    EXPECT_EQ(rowsOf(kept), (std::vector<qint64>{3, 1, 1}));
}

// The work's row cannot go: its answers stay too.
TEST_P(WorkRemoval, AFailureLeavesAnswersAndWork)
{
    const qint64 id = withDependents(QStringLiteral("protegida"));
    // A trigger refuses every delete on Obras: SQLite raises ABORT, while PostgreSQL needs a
    // plpgsql function and a statement trigger.
    if (GetParam() == testsupport::Backend::SQLite) {
        database().execute(QStringLiteral("CREATE TRIGGER recusa BEFORE DELETE ON Obras "
                                          "BEGIN SELECT RAISE(ABORT, 'apagar obra recusado'); END"));
    } else {
        database().execute(QStringLiteral("CREATE FUNCTION recusa() RETURNS trigger LANGUAGE plpgsql AS "
                                          "$$ BEGIN RAISE EXCEPTION 'apagar obra recusado'; END $$"));
        database().execute(QStringLiteral("CREATE TRIGGER recusa BEFORE DELETE ON Obras "
                                          "FOR EACH STATEMENT EXECUTE FUNCTION recusa()"));
    }
    // removeWork reports the refusal by throwing.
    EXPECT_ANY_THROW(works::removeWork(connection(), id));
    // The three answers are still there although their delete comes first, so both deletes succeed
    // or fail together.
    EXPECT_EQ(rowsOf(id), (std::vector<qint64>{3, 1, 1}));
}

TARNELO_INSTANTIATE_BACKENDS(WorkRemoval);

}   // namespace
