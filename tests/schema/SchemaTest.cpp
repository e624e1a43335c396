/*
 * Checks that a newly created database matches its schema description and reference data, on each
 * backend the fixture is instantiated for. NewDatabaseTest attaches the schema and runs
 * setup::createDatabase with one group, one installation and two users before every test. Its
 * helpers rows and count read results back through db::Query. The tests check the columns, the
 * fixed ids of the reference tables, the installation that group 1 starts with, the stored users,
 * and that a millisecond-precise moment survives a round trip. The two plain tests check the
 * schema description alone, with no database.
 */
#include "db/Query.h"
#include "logic/DatabaseSetup.h"
#include "logic/PasswordHash.h"
#include "logic/ReferenceData.h"
#include "logic/SchemaDescription.h"
#include "tests/support/TestDatabase.h"

#include <map>
#include <set>

namespace {

using testsupport::DatabaseTest;

// A new database with its reference data and two users.
class NewDatabaseTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // The schema description is attached to the connection before createDatabase receives that
        // same connection.
        connection().setSchema(&tarneloSchema());
        // The users' third field is what later reads back as Estado: 2 for Gestor and 0 for Ana.
        setup::SampleData sample{QStringLiteral("Grupo Quelvorn"),
                                 QStringLiteral("Fórum Ribeirinho"),
                                 {{QStringLiteral("Gestor"), QStringLiteral("Chave1ç"), 2, QStringLiteral("g@x.pt")},
                                  {QStringLiteral("Ana"), QStringLiteral("anaa"), 0, QString()}}};
        setup::createDatabase(connection(), sample);
    }

    // Returns, for each row of the result, the values of `fields` in the order given. An empty
    // result gives an empty vector.
    std::vector<QVariantList> rows(const QString &sql, const QStringList &fields)
    {
        db::Query q(&connection());
        q.addSql(sql);
        q.open();
        std::vector<QVariantList> out;
        for (q.first(); !q.isEmpty() && !q.eof(); q.next()) {
            QVariantList row;
            for (const QString &f : fields)
                row << q.value(f);
            out.push_back(row);
            // Stops as soon as the current record is the last one counted, so the loop ends after
            // recordCount rows without depending on when eof turns true.
            if (q.recNo() == q.recordCount() - 1)
                break;
        }
        return out;
    }

    // Returns the first field of the first row as a number, so `sql` must produce a single value
    // such as Count(*).
    qint64 count(const QString &sql)
    {
        db::Query q(&connection());
        q.addSql(sql);
        q.open();
        return q.value(0, q.fieldNames().value(0)).toLongLong();
    }
};

// The test passes when a select naming every described column opens on each table; a column that
// is described but absent makes open throw.
TEST_P(NewDatabaseTest, EveryDescribedColumnExists)
{
    for (const db::TableDef &t : tarneloSchema().tables()) {
        QStringList names;
        for (const db::ColumnDef &c : t.columns)
            names << c.name;
        db::Query q(&connection());
        q.addSql(QStringLiteral("Select ") + names.join(QStringLiteral(", ")) + QStringLiteral(" from ") + t.name);
        EXPECT_NO_THROW(q.open()) << t.name.toStdString();
    }
}

TEST_P(NewDatabaseTest, ReferenceDataHasTheFixedIds)
{
    const auto types = rows(QStringLiteral("Select IdRegTpEq, NomeTpEq from TpEquip Order By IdRegTpEq"),
                            {QStringLiteral("IdRegTpEq"), QStringLiteral("NomeTpEq")});
    // Exactly ten equipment types; the names at ids 1, 7 and 10 confirm that the rows keep their
    // fixed ids.
    ASSERT_EQ(types.size(), 10u);
    EXPECT_EQ(types[0][1].toString(), QStringLiteral("Extintores"));
    EXPECT_EQ(types[6][1].toString(), QStringLiteral("Centrais de monitorização"));
    EXPECT_EQ(types[9][1].toString(), QStringLiteral("Hidrantes urbanos"));

    const auto processes = rows(QStringLiteral("Select IdRegProc, DiasValid from ProcValid Order By IdRegProc"),
                                {QStringLiteral("IdRegProc"), QStringLiteral("DiasValid")});
    // Validity days of processes 1 to 6, in id order.
    const int days[] = {180, 365, 1825, 365, 30, 180};
    ASSERT_EQ(processes.size(), 6u);
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(processes[i][1].toInt(), days[i]) << "process " << i + 1;

    // The 31-day report counts each type's answers by these id ranges.
    const std::map<int, std::pair<int, int>> ranges = {
        {1, {1, 13}},  {2, {14, 23}}, {3, {24, 26}}, {4, {27, 29}}, {5, {30, 32}},
        {6, {33, 33}}, {7, {34, 36}}, {8, {37, 39}}, {9, {40, 43}}, {10, {44, 45}},
    };
    const auto found =
        rows(QStringLiteral("Select ApIdTpEqQst, Min(IdRegQst) AS LO, Max(IdRegQst) AS HI, "
                            "Count(*) AS N from Questoes Group By ApIdTpEqQst Order By ApIdTpEqQst"),
             {QStringLiteral("ApIdTpEqQst"), QStringLiteral("LO"), QStringLiteral("HI"), QStringLiteral("N")});
    // Every type owns one contiguous block: N equal to HI − LO + 1 rules out gaps. For example,
    // type 2 spans 14..23, which is 10 questions. Together the blocks cover 1..45 with no overlap.
    ASSERT_EQ(found.size(), 10u);
    for (const QVariantList &r : found) {
        const auto [lo, hi] = ranges.at(r[0].toInt());
        EXPECT_EQ(r[1].toInt(), lo);
        EXPECT_EQ(r[2].toInt(), hi);
        EXPECT_EQ(r[3].toInt(), hi - lo + 1) << "type " << r[0].toInt();
    }
    // Nine general questions, which matches the nine activated for installation 1 below.
    EXPECT_EQ(count(QStringLiteral("Select Count(*) AS N from QuestoesObr")), 9);
    // A faulty answer is "NÃO" (1) or, for a question asking about a fault, "SIM" (2).
    EXPECT_EQ(count(QStringLiteral("Select Count(*) AS N from Questoes Where Gravidade NOT IN (1, 2)")), 0);
    EXPECT_EQ(count(QStringLiteral("Select Count(*) AS N from QuestoesObr Where GravidadeObr NOT IN (1, 2)")), 0);
}

// The sample's installation belongs to group 1 and starts with every type, question and validity
// pairing switched on.
TEST_P(NewDatabaseTest, GroupOneHoldsAnInstallationWithEverythingEnabled)
{
    const auto installations = rows(QStringLiteral("Select IdRegInst, NomeInstalacao from Instalacao, GrpInst "
                                                   "Where ApGrp = 1 AND IdRegInst = ApInst"),
                                    {QStringLiteral("IdRegInst"), QStringLiteral("NomeInstalacao")});
    ASSERT_EQ(installations.size(), 1u);
    EXPECT_EQ(installations[0][0].toInt(), 1);
    EXPECT_EQ(installations[0][1].toString(), QStringLiteral("Fórum Ribeirinho"));

    // One row per equipment type (10), all 45 questions active, and all 9 general questions
    // active.
    EXPECT_EQ(count(QStringLiteral("Select Count(*) AS N from InstTpEq Where ApIdInstITE = 1")), 10);
    EXPECT_EQ(count(QStringLiteral("Select Count(*) AS N from InstQuest Where ApIdInstIQ = 1 AND ActivaQst = 1")), 45);
    EXPECT_EQ(
        count(QStringLiteral("Select Count(*) AS N from InstQuestObr Where ApIdInstIQO = 1 AND ActivaQstIQO = 1")), 9);
    const auto pairs = rows(QStringLiteral("Select ApTpProcPV, ApTpEqPV from InstProVal Where ApIdInstPV = 1 "
                                           "Order By ApTpProcPV"),
                            {QStringLiteral("ApTpProcPV"), QStringLiteral("ApTpEqPV")});
    // Each pair is (process id, type id), ordered by process: processes 1 to 3 go with type 1,
    // then 4→2, 5→3 and 6→4.
    const std::vector<QVariantList> expected = {{1, 1}, {2, 1}, {3, 1}, {4, 2}, {5, 3}, {6, 4}};
    ASSERT_EQ(pairs.size(), expected.size());
    for (size_t i = 0; i < pairs.size(); ++i) {
        EXPECT_EQ(pairs[i][0].toInt(), expected[i][0].toInt());
        EXPECT_EQ(pairs[i][1].toInt(), expected[i][1].toInt());
    }
}

TEST_P(NewDatabaseTest, UsersHaveHashedPasswordsAndTheirStates)
{
    const auto users = rows(QStringLiteral("Select NomeUtilizador, Password, Estado from Utilizadores, UtilizGrp "
                                           "Where IdRegUtiliz = ApUtiliz AND ApGrp = 1 Order By IdRegUtiliz"),
                            {QStringLiteral("NomeUtilizador"), QStringLiteral("Password"), QStringLiteral("Estado")});
    ASSERT_EQ(users.size(), 2u);
    EXPECT_EQ(users[0][0].toString(), QStringLiteral("Gestor"));
    EXPECT_EQ(users[0][2].toInt(), 2);
    // The stored password is a hash. The test expects verification to ignore letter case,
    // including that of ç, but to reject the same word with the cedilla replaced by c.
    EXPECT_TRUE(passwordhash::verify(users[0][1].toString(), QStringLiteral("CHAVE1Ç")));
    EXPECT_TRUE(passwordhash::verify(users[0][1].toString(), QStringLiteral("chave1ç")));
    EXPECT_FALSE(passwordhash::verify(users[0][1].toString(), QStringLiteral("chave1c")));
    EXPECT_EQ(users[1][2].toInt(), 0);
    // Both users are linked to installation 1.
    EXPECT_EQ(count(QStringLiteral("Select Count(*) AS N from UtilizInst Where ApInst = 1")), 2);
}

TEST_P(NewDatabaseTest, TheLastMomentOfADayIsKeptExactly)
{
    // The time 23:59:59.099 is the last moment used here; the equality search below only matches
    // if the stored value keeps its milliseconds.
    const QDateTime last(QDate(2015, 5, 29), QTime(23, 59, 59, 99));
    db::Query w(&connection());
    w.addSql(QStringLiteral("Select * from Equip"));
    w.open();
    w.append();
    w.setValue(QStringLiteral("ApIdInstEq"), 1);
    w.setValue(QStringLiteral("ApTpEq"), 1);
    w.setValue(QStringLiteral("ActivoEq"), 1);
    w.setValue(QStringLiteral("DataUltVist"), last);
    w.post();

    struct Case {
        QDateTime bound;
        bool found;
    };
    // The exact value must be found, and values 1 ms later and 1 ms earlier must not be, so any
    // rounding to seconds or truncation on either side would fail.
    const Case cases[] = {{last, true}, {last.addMSecs(1), false}, {last.addMSecs(-1), false}};
    for (const Case &c : cases) {
        db::Query q(&connection());
        q.addSql(QStringLiteral("Select * from Equip Where DataUltVist = :PAR_DT"));
        q.setDateTime(QStringLiteral("PAR_DT"), c.bound);
        q.open();
        EXPECT_EQ(!q.isEmpty(), c.found) << c.bound.toString(Qt::ISODateWithMs).toStdString();
        if (!q.isEmpty()) {
            EXPECT_EQ(q.asDateTime(QStringLiteral("DataUltVist")), last);
        }
    }
}

// Instantiates the parameterized tests of the fixture; a TEST_P that is never instantiated does
// not run.
TARNELO_INSTANTIATE_BACKENDS(NewDatabaseTest);

// The data-access layer finds a moment column by its name alone.
TEST(SchemaDescription, AColumnNameHasOneTypeInEveryTable)
{
    // The key is the upper-cased column name and the value is the type and length it was first
    // seen with.
    std::map<QString, std::pair<db::ColumnType, int>> seen;
    for (const db::TableDef &t : tarneloSchema().tables()) {
        // The first column of every table must be a Key column.
        EXPECT_EQ(t.columns.front().type, db::ColumnType::Key) << t.name.toStdString();
        for (const db::ColumnDef &c : t.columns) {
            // A name seen again, in any letter case, must repeat the same type and length. For
            // example, a date column described as a moment in one table cannot be text in another.
            const auto [it, added] = seen.try_emplace(c.name.toUpper(), c.type, c.length);
            EXPECT_TRUE(added || it->second == std::make_pair(c.type, c.length)) << c.name.toStdString();
        }
    }
}

// PostgreSQL keeps 63 bytes of a name and, like SQL Server, one index of a
// name per schema: each name fits whole, and no two fold to the same.
TEST(SchemaDescription, IndexNamesFitPostgresqlAndDiffer)
{
    std::set<QString> seen;
    for (const db::TableDef &t : tarneloSchema().tables())
        for (const db::IndexDef &ix : t.indexes) {
            // The limit is counted in UTF-8 bytes, not characters, so accented letters count
            // twice.
            EXPECT_LE(ix.name.toUtf8().size(), 63) << ix.name.toStdString();
            // Names are folded to lower case and must be unique across all tables, not just within
            // one.
            EXPECT_TRUE(seen.insert(ix.name.toLower()).second) << ix.name.toStdString();
        }
}

}   // namespace
