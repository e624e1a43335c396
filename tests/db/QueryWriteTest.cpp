/*
 * Tests writing through db::Query and db::Script on each backend against three seeded Equip rows:
 * append, edit, post, cancel, delete and refresh. Results are checked both through the query and
 * through scalar, which reads the database directly. A SaveFault's inject and lift closures
 * bracket the failing saves. expectFailedSavesLeaveNothing drives the same append-then-edit
 * sequence under every fault, so both failure tests share one definition of a clean failure.
 * Errors arrive as db::DbError, carrying the Portuguese report text and whether the connection is
 * still open.
 */
#include "db/DbError.h"
#include "db/Query.h"
#include "db/Script.h"
#include "tests/db/Faults.h"
#include "tests/db/SmallSchema.h"
#include "tests/support/RefusedCommits.h"
#include "tests/support/TestDatabase.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <functional>

namespace {

using testsupport::Backend;

// A fault in force while a row is saved, and how the test lifts it.
struct SaveFault {
    // Labels the fault in traces and forms the code N-<name> of the row the helper appends.
    const char *name;
    QString floor;          // what the save writes into Piso
    QString notes;          // and into Obs
    QString expectedText;   // part of the Portuguese report, when the fault has its own
    // Runs just before the failing saves. lift runs after them and before the helper's successful
    // retries, so it must undo whatever inject set up.
    std::function<void()> inject;
    std::function<void()> lift;
};

class QueryWriteTest : public testsupport::DatabaseTest {
protected:
    // Takes the connection as a parameter because the full-disk test may run it on a separate
    // database file.
    void expectFailedSavesLeaveNothing(db::Connection &c, const SaveFault &fault);

    const db::Schema *schema() const override { return &smallSchema(); }

    void SetUp() override
    {
        DatabaseTest::SetUp();
        // The seeded Equip rows all have type 1, and the joins below expect the first type
        // inserted, Extintores, at key 1.
        for (const char *name : {"Extintores", "Hidrantes"})
            connection().run(QStringLiteral("INSERT INTO TpEquip (NomeTpEq) VALUES (?)"), {QString::fromUtf8(name)});
        for (const char *code : {"E1", "E2", "E3"})
            connection().run(
                QStringLiteral("INSERT INTO Equip (ApIdInstEq, ApTpEq, CodEquip, DesigEq) VALUES (1, 1, ?, 'd')"),
                {QString::fromUtf8(code)});
    }

    // One value straight from the database, bypassing the query under test.
    QVariant scalar(const QString &sql)
    {
        QSqlQuery q = connection().run(sql);
        // An invalid QVariant means the statement returned no row.
        return q.next() ? q.value(0) : QVariant();
    }
};

TEST_P(QueryWriteTest, AppendedRowGetsItsNewKeyBack)
{
    const QDateTime seen(QDate(2024, 12, 31), QTime(23, 59, 59, 99));
    db::Query q(&connection());
    // TOP 1 descending yields the highest existing key, which every new key must exceed.
    q.addSql(QStringLiteral("Select TOP 1 * from Equip Order By IdRegEq desc "));
    q.open();
    qint64 previous = q.asInt(QStringLiteral("IdRegEq"));
    for (const char *code : {"N1", "N2"}) {
        q.append();
        q.setValue(QStringLiteral("ApIdInstEq"), 7);
        q.setValue(QStringLiteral("CodEquip"), QString::fromUtf8(code));
        q.setValue(QStringLiteral("DesigEq"), QStringLiteral("Extintor à entrada"));
        // The moment carries 99 ms, and Obs is set to null explicitly. Both are read back below
        // through a fresh query.
        q.setValue(QStringLiteral("DataUltVist"), seen);
        q.setValue(QStringLiteral("Obs"), QVariant());
        q.post();
        // After post the query already holds the key the database generated, without a refresh.
        const qint64 key = q.asInt(QStringLiteral("IdRegEq"));
        EXPECT_GT(key, previous);
        EXPECT_EQ(scalar(QStringLiteral("Select CodEquip from Equip where IdRegEq = %1").arg(key)).toString(),
                  QString::fromUtf8(code));
        previous = key;
    }
    db::Query back(&connection());
    back.addSql(QStringLiteral("Select * from Equip Where IdRegEq = :PAR_ID"));
    back.setInt(QStringLiteral("PAR_ID"), previous);
    back.open();
    EXPECT_EQ(back.asDateTime(QStringLiteral("DataUltVist")), seen);
    EXPECT_EQ(back.asString(QStringLiteral("DesigEq")), QStringLiteral("Extintor à entrada"));
    EXPECT_TRUE(back.isNull(QStringLiteral("Obs")));
}

TEST_P(QueryWriteTest, PostWritesOnlyTheFirstTableOfTheJoin)
{
    db::Query q(&connection());
    q.addSql(QStringLiteral("Select * from Equip, TpEquip "));
    q.addSql(QStringLiteral("Where ApTpEq = IdRegTpEq AND CodEquip = :PAR_COD"));
    q.setText(QStringLiteral("PAR_COD"), QStringLiteral("E2"));
    q.open();
    q.edit();
    q.setValue(QStringLiteral("DesigEq"), QStringLiteral("Novo local"));
    // NomeTpEq belongs to the second table of the join. The checks show that TpEquip keeps
    // Extintores and exactly one Equip row got the new designation.
    q.setValue(QStringLiteral("NomeTpEq"), QStringLiteral("não se grava"));
    q.post();
    EXPECT_EQ(q.asString(QStringLiteral("DesigEq")), QStringLiteral("Novo local"));
    EXPECT_EQ(scalar(QStringLiteral("Select DesigEq from Equip where CodEquip = 'E2'")).toString(),
              QStringLiteral("Novo local"));
    EXPECT_EQ(scalar(QStringLiteral("Select count(*) from Equip where DesigEq = 'Novo local'")).toInt(), 1);
    EXPECT_EQ(scalar(QStringLiteral("Select NomeTpEq from TpEquip where IdRegTpEq = 1")).toString(),
              QStringLiteral("Extintores"));
}

TEST_P(QueryWriteTest, MovingOffAnUnpostedRowCancelsIt)
{
    db::Query q(&connection());
    q.addSql(QStringLiteral("Select * from Equip Order By CodEquip"));
    q.open();
    // Each move runs twice per pass, once after edit and once after append. The cancel that
    // follows must be harmless, since the move already dropped the pending change. The checks show
    // that neither Piso P1 nor row N1 reached the result or the database.
    const std::vector<std::pair<const char *, std::function<void()>>> moves = {
        {"next", [&] { q.next(); }},
        {"first", [&] { q.first(); }},
        {"last", [&] { q.last(); }},
        {"moveTo", [&] { q.moveTo(1); }},
        {"locate", [&] { q.locate(QStringLiteral("CodEquip"), QStringLiteral("E3")); }},
        {"refresh", [&] { q.refresh(); }},
        {"append", [&] { q.append(); }},
    };
    for (const auto &[move, run] : moves) {
        q.first();
        q.edit();
        q.setValue(QStringLiteral("Piso"), QStringLiteral("P1"));
        run();
        q.cancel();
        q.append();
        q.setValue(QStringLiteral("ApIdInstEq"), 1);
        q.setValue(QStringLiteral("CodEquip"), QStringLiteral("N1"));
        run();
        q.cancel();
        EXPECT_EQ(q.recordCount(), 3) << move;
        EXPECT_EQ(scalar(QStringLiteral("Select count(*) from Equip")).toInt(), 3) << move;
        EXPECT_EQ(scalar(QStringLiteral("Select count(*) from Equip where Piso is not null")).toInt(), 0) << move;
        q.first();
        EXPECT_TRUE(q.isNull(QStringLiteral("Piso"))) << move;
    }
    // An edit cancelled without moving restores the value shown, null here.
    q.edit();
    q.setValue(QStringLiteral("Piso"), QStringLiteral("P2"));
    q.cancel();
    EXPECT_TRUE(q.isNull(QStringLiteral("Piso")));
}

// Saves that fail leave nothing pending: the appended row goes away, the
// edited row shows what the database holds, no later move writes either of
// them, and saving them again writes each once.
void QueryWriteTest::expectFailedSavesLeaveNothing(db::Connection &c, const SaveFault &fault)
{
    SCOPED_TRACE(fault.name);
    // Rows appended under earlier faults on the same connection remain, so a distinct code per
    // fault keeps the final count at one.
    const QString code = QStringLiteral("N-") + QLatin1String(fault.name);
    // -1 when no row comes back, so a failed count cannot pass for zero.
    auto count = [&](const QString &sql) {
        QSqlQuery q = c.run(sql);
        return q.next() ? q.value(0).toInt() : -1;
    };
    db::Query q(&c);
    q.addSql(QStringLiteral("Select * from Equip Order By CodEquip"));
    q.open();
    ASSERT_TRUE(q.locate(QStringLiteral("CodEquip"), QStringLiteral("E2")));
    // The baseline is taken before the fault: result size, E2's Piso and the table's row count.
    const int listed = q.recordCount();
    const QString floorBefore = q.asString(QStringLiteral("Piso"));
    const int rowsBefore = count(QStringLiteral("Select count(*) from Equip"));

    fault.inject();
    q.append();
    q.setValue(QStringLiteral("ApIdInstEq"), 1);
    q.setValue(QStringLiteral("CodEquip"), code);
    q.setValue(QStringLiteral("Piso"), fault.floor);
    q.setValue(QStringLiteral("Obs"), fault.notes);
    // The insert must raise DbError, and a fault with its own report text must find it in the
    // message.
    try {
        q.post();
        ADD_FAILURE() << "the insert was saved";
    } catch (const db::DbError &e) {
        EXPECT_TRUE(e.text().contains(fault.expectedText)) << e.text().toStdString();
    }
    // After the failure the appended row is gone from the result and the cursor is back on E2.
    EXPECT_EQ(q.recordCount(), listed);
    EXPECT_EQ(q.asString(QStringLiteral("CodEquip")), QStringLiteral("E2"));
    // Nothing is in edit or append now, so setValue must raise.
    EXPECT_THROW(q.setValue(QStringLiteral("Piso"), QStringLiteral("x")), db::DbError);   // nothing pending
    q.edit();
    q.setValue(QStringLiteral("Piso"), fault.floor);
    q.setValue(QStringLiteral("Obs"), fault.notes);
    // The edit fails the same way, and Piso falls back to what the database holds.
    EXPECT_THROW(q.post(), db::DbError);
    EXPECT_EQ(q.asString(QStringLiteral("Piso")), floorBefore);
    fault.lift();
    // Reopens the connection when the fault ended the session.
    if (!c.isOpen())
        c.open();

    // Moving could post a leftover row, and the row count shows none was written.
    q.first();
    q.last();
    EXPECT_EQ(count(QStringLiteral("Select count(*) from Equip")), rowsBefore);
    q.refresh();
    EXPECT_EQ(q.recordCount(), listed);
    ASSERT_TRUE(q.locate(QStringLiteral("CodEquip"), QStringLiteral("E2")));
    EXPECT_EQ(q.asString(QStringLiteral("Piso")), floorBefore);

    // With the fault lifted, the same insert and edit succeed, and each is written exactly once.
    q.append();
    q.setValue(QStringLiteral("ApIdInstEq"), 1);
    q.setValue(QStringLiteral("CodEquip"), code);
    q.post();
    q.locate(QStringLiteral("CodEquip"), QStringLiteral("E2"));
    q.edit();
    q.setValue(QStringLiteral("Piso"), QStringLiteral("P2"));
    q.post();
    q.first();
    EXPECT_EQ(count(QStringLiteral("Select count(*) from Equip where CodEquip = '%1'").arg(code)), 1);
    EXPECT_EQ(count(QStringLiteral("Select count(*) from Equip where CodEquip = 'E2' and Piso = 'P2'")), 1);
    // Clears Piso on every row so the next fault starts from the same baseline.
    c.run(QStringLiteral("UPDATE Equip SET Piso = NULL"));
}

TEST_P(QueryWriteTest, FailedSavesLeaveNothingPending)
{
    const bool postgres = GetParam() == Backend::PostgreSQL;
    std::unique_ptr<OtherStation> other;
    std::unique_ptr<testsupport::RefusedCommits> refused;
    // "onze letras" has eleven characters, one more than Piso holds, so the database refuses it
    // without any injection.
    const SaveFault faults[] = {
        {"constraint", QStringLiteral("onze letras"), {}, {}, [] {}, [] {}},   // Piso holds ten
        {"trigger",
         QStringLiteral("P9"),
         {},
         {},
         [&] { addFailingTrigger(database(), QStringLiteral("Equip")); },
         [&] { dropFailingTrigger(database(), QStringLiteral("Equip")); }},
        {"locked",
         QStringLiteral("P9"),
         {},
         QStringLiteral("ocupada por outro posto"),
         [&] {
             stopWaitingForLocks(database());
             // The lock is taken by a second connection built from the same settings and held
             // until lift releases it.
             other = std::make_unique<OtherStation>(database().settings());
             other->lock(QStringLiteral("Equip"));
         },
         [&] {
             other->release();
             other.reset();
         }},
        {"lost connection", QStringLiteral("P9"), {}, {}, [&] { database().terminateSessions(); }, [] {}},
        {"refused commit",
         QStringLiteral("P9"),
         {},
         QStringLiteral("nada foi gravado"),
         [&] { refused = std::make_unique<testsupport::RefusedCommits>(database(), QStringLiteral("Equip")); },
         [&] { refused.reset(); }},
    };
    for (const SaveFault &fault : faults) {
        if (!postgres && qstrcmp(fault.name, "lost connection") == 0)
            continue;   // a file has no session to lose
        expectFailedSavesLeaveNothing(connection(), fault);
    }
}

TEST_P(QueryWriteTest, FullDiskFailsTheSaveAndLeavesNothing)
{
    SmallDisk disk;
    std::unique_ptr<db::Connection> onDisk;
    db::Connection *c = &connection();
    std::function<void()> fill, free;
    std::function<void()> cleanUp = [] {};
    // With the small disk mounted on SQLite, a new database file is created there with the
    // schema's tables and three rows. The helper then runs on that connection instead of the
    // test's.
    if (disk.mounted() && GetParam() == Backend::SQLite) {
        // The whole database on the small disk.
        onDisk = std::make_unique<db::Connection>();
        db::ConnectionSettings settings;
        settings.database = disk.path() + QStringLiteral("/full.db");
        onDisk->setSettings(settings);
        onDisk->open();
        for (const db::TableDef &table : smallSchema().tables())
            for (const QString &statement : onDisk->dialect().createTable(table))
                onDisk->run(statement);
        onDisk->setSchema(&smallSchema());
        for (const char *code : {"E1", "E2", "E3"})
            onDisk->run(QStringLiteral("INSERT INTO Equip (ApIdInstEq, CodEquip) VALUES (1, ?)"),
                        {QString::fromUtf8(code)});
        c = onDisk.get();
        fill = [&] { disk.fill(); };
        free = [&] { disk.free(); };
    } else if (disk.mounted()) {
        // The table (and its TOAST table) in a tablespace on the small disk.
        disk.giveToPostgres();
        // The process id keeps the tablespace name apart from other test processes. cleanUp moves
        // Equip back to pg_default and drops the tablespace.
        const QString space = QStringLiteral("cheio_%1").arg(QCoreApplication::applicationPid());
        database().execute(QStringLiteral("CREATE TABLESPACE %1 LOCATION '%2'").arg(space, disk.path()));
        database().execute(QStringLiteral("ALTER TABLE Equip SET TABLESPACE %1").arg(space));
        fill = [&] { disk.fill(); };
        free = [&] { disk.free(); };
        cleanUp = [this, space] {
            database().execute(QStringLiteral("ALTER TABLE Equip SET TABLESPACE pg_default"));
            database().execute(QStringLiteral("DROP TABLESPACE %1").arg(space));
        };
    } else if (GetParam() == Backend::SQLite) {
        // No tmpfs here: SQLite refuses to grow past max_page_count with the same error.
        fill = [&] { database().execute(QStringLiteral("PRAGMA max_page_count = 1")); };
        // Lifts the one-page limit that fill set.
        free = [&] { database().execute(QStringLiteral("PRAGMA max_page_count = 1073741823")); };
    } else {
        // Without a small disk, PostgreSQL gets a trigger that raises the disk_full error code on
        // every insert or update of Equip, and free drops that trigger.
        fill = [&] {
            database().execute(QStringLiteral("CREATE FUNCTION cheio() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION "
                                              "'could not extend file' USING ERRCODE = 'disk_full'; END $$ "
                                              "LANGUAGE plpgsql"));
            database().execute(QStringLiteral("CREATE TRIGGER cheio BEFORE INSERT OR UPDATE ON Equip FOR EACH ROW "
                                              "EXECUTE FUNCTION cheio()"));
        };
        free = [&] { database().execute(QStringLiteral("DROP TRIGGER cheio ON Equip")); };
    }
    // Text that neither database can compress, so that saving it needs new pages.
    QString notes;
    // 64 × 1024 gives 65,536 random lowercase letters in Obs.
    for (int k = 0; k < 64 * 1024; ++k)
        notes += QChar(u'a' + char16_t(QRandomGenerator::global()->bounded(26)));
    // Each setup passes its own fill and free as inject and lift. The report text is the same for
    // all of them.
    expectFailedSavesLeaveNothing(*c,
                                  {"full disk", QStringLiteral("P9"), notes, QStringLiteral("está cheio"), fill, free});
    cleanUp();
}

TEST_P(QueryWriteTest, PostWritesOnlyTheFieldsItChanged)
{
    // Two windows (or stations) on the same row; each window's save sets every field of its editor.
    auto openOnE1 = [&](db::Query &q) {
        q.addSql(QStringLiteral("Select * from Equip, TpEquip Where ApTpEq = IdRegTpEq Order By CodEquip"));
        q.open();
        q.edit();
        // Sets every field except the two keys to the value it already holds, as an editor window
        // would. Post must still write only fields whose values changed, or a later save would put
        // back the other window's old values.
        for (const QString &name : q.fieldNames())
            if (name != QLatin1String("IdRegEq") && name != QLatin1String("IdRegTpEq"))
                q.setValue(name, q.value(name));
    };
    const QDateTime seen(QDate(2024, 5, 6), QTime(7, 8, 9, 10));
    db::Query first(&connection()), second(&connection());
    openOnE1(first);
    openOnE1(second);
    first.setValue(QStringLiteral("Piso"), QStringLiteral("P-1"));
    first.setValue(QStringLiteral("DataUltVist"), seen);
    second.setValue(QStringLiteral("DesigEq"), QStringLiteral("D-2"));
    // first writes Piso and DataUltVist and second then writes only DesigEq, so all three changes
    // survive.
    first.post();
    second.post();
    const QString e1 = QStringLiteral(" from Equip where CodEquip = 'E1'");
    EXPECT_EQ(scalar(QStringLiteral("Select Piso") + e1).toString(), QStringLiteral("P-1"));
    EXPECT_EQ(scalar(QStringLiteral("Select DesigEq") + e1).toString(), QStringLiteral("D-2"));
    db::Query back(&connection());
    back.addSql(QStringLiteral("Select * from Equip where CodEquip = 'E1'"));
    back.open();
    EXPECT_EQ(back.asDateTime(QStringLiteral("DataUltVist")), seen);

    // Both change the same field: the later save wins.
    db::Query third(&connection()), fourth(&connection());
    openOnE1(third);
    openOnE1(fourth);
    third.setValue(QStringLiteral("Piso"), QStringLiteral("P-3"));
    fourth.setValue(QStringLiteral("Piso"), QStringLiteral("P-4"));
    third.post();
    fourth.post();
    // Both posted Piso and fourth posted last, so P-4 stays, and D-2 from the earlier round is
    // untouched.
    EXPECT_EQ(scalar(QStringLiteral("Select Piso") + e1).toString(), QStringLiteral("P-4"));
    EXPECT_EQ(scalar(QStringLiteral("Select DesigEq") + e1).toString(), QStringLiteral("D-2"));
}

TEST_P(QueryWriteTest, SavingARecordAnotherStationRemovedSaysSo)
{
    db::Query q(&connection());
    q.addSql(QStringLiteral("Select * from Equip Order By CodEquip"));
    q.open();
    q.locate(QStringLiteral("CodEquip"), QStringLiteral("E2"));
    // A second connection deletes E2 after the query loaded it, so the query's current row no
    // longer exists in the database.
    OtherStation(database().settings()).exec(QStringLiteral("DELETE FROM Equip WHERE CodEquip = 'E2'"));
    const std::vector<std::pair<const char *, std::function<void()>>> writes = {
        {"post",
         [&] {
             q.edit();
             q.setValue(QStringLiteral("Piso"), QStringLiteral("P1"));
             q.post();
         }},
        {"delete", [&] { q.deleteCurrent(); }},
    };
    // The post and the delete must each report the same message and leave the connection open.
    for (const auto &[write, run] : writes) {
        try {
            run();
            ADD_FAILURE() << write << ": the write of a removed record succeeded";
        } catch (const db::DbError &e) {
            EXPECT_EQ(e.text(), QStringLiteral("O registo já não existe...")) << write;
            EXPECT_TRUE(e.connectionOpen()) << write;
        }
        EXPECT_TRUE(connection().isOpen()) << write;
    }
    q.refresh();
    // After refresh only E1 and E3 remain.
    EXPECT_EQ(q.recordCount(), 2);
}

TEST_P(QueryWriteTest, TextWithANulCharacterIsRefusedAndTheNextSaveWorks)
{
    const QString withNul = QStringLiteral("antes") + QChar(0) + QStringLiteral("depois");
    db::Query q(&connection());
    q.addSql(QStringLiteral("Select * from Equip Order By CodEquip"));
    q.open();
    q.append();
    q.setValue(QStringLiteral("ApIdInstEq"), 1);
    q.setValue(QStringLiteral("CodEquip"), QStringLiteral("N1"));
    q.setValue(QStringLiteral("DesigEq"), withNul);
    // The save is refused with a message naming DesigEq, and the connection stays open.
    try {
        q.post();
        ADD_FAILURE() << "a text with NUL was saved";
    } catch (const db::DbError &e) {
        EXPECT_EQ(e.text(),
                  QStringLiteral("O texto do campo DesigEq contém um carácter nulo (\\0), que não pode ser guardado."));
        EXPECT_TRUE(e.connectionOpen());
    }
    EXPECT_TRUE(connection().isOpen());
    // The next append goes through, so the refused row left nothing pending.
    q.append();
    q.setValue(QStringLiteral("ApIdInstEq"), 1);
    q.setValue(QStringLiteral("CodEquip"), QStringLiteral("N2"));
    q.setValue(QStringLiteral("DesigEq"), QStringLiteral("depois"));
    q.post();
    q.edit();
    q.setValue(QStringLiteral("Obs"), withNul);
    // NUL in Obs is refused during an edit too, and a normal edit afterwards posts.
    EXPECT_THROW(q.post(), db::DbError);
    q.edit();
    q.setValue(QStringLiteral("Obs"), QStringLiteral("nota"));
    q.post();
    // N1 never reached the table, and N2 holds the second edit's Obs.
    EXPECT_EQ(scalar(QStringLiteral("Select count(*) from Equip where CodEquip = 'N1'")).toInt(), 0);
    EXPECT_EQ(scalar(QStringLiteral("Select Obs from Equip where CodEquip = 'N2'")).toString(), QStringLiteral("nota"));

    db::Query filter(&connection());
    filter.addSql(QStringLiteral("Select * from Equip Where DesigEq = :PAR_DESIG"));
    filter.setText(QStringLiteral("PAR_DESIG"), withNul);
    // NUL in a parameter is refused at open, with a message naming it. Rebinding ordinary text
    // then opens and finds N2.
    try {
        filter.open();
        ADD_FAILURE() << "a parameter with NUL was sent";
    } catch (const db::DbError &e) {
        EXPECT_TRUE(e.text().contains(QLatin1String("PAR_DESIG"))) << e.text().toStdString();
    }
    filter.setText(QStringLiteral("PAR_DESIG"), QStringLiteral("depois"));
    filter.open();
    EXPECT_EQ(filter.recordCount(), 1);
}

TEST_P(QueryWriteTest, DeleteRemovesTheCurrentRowFromItsTable)
{
    db::Query q(&connection());
    q.addSql(QStringLiteral("Select * from Equip Order By CodEquip"));
    q.open();
    q.next();
    // Trace: after next the cursor is on E2, and deleting it moves to E3. Deleting E3, the last
    // row, sets eof and leaves the only remaining row, E1, current.
    q.deleteCurrent();
    EXPECT_EQ(q.recordCount(), 2);
    EXPECT_EQ(q.asString(QStringLiteral("CodEquip")), QStringLiteral("E3"));
    q.deleteCurrent();
    EXPECT_TRUE(q.eof());
    EXPECT_EQ(q.asString(QStringLiteral("CodEquip")), QStringLiteral("E1"));
    EXPECT_EQ(scalar(QStringLiteral("Select count(*) from Equip")).toInt(), 1);
}

// A removal of the current row and a statement of its own, each refused only
// as it commits (a deferred check of the site): said so, nothing written,
// and the same work goes through once the refusal is lifted.
TEST_P(QueryWriteTest, WritesRefusedAtTheirCommitSaySoAndWriteNothing)
{
    db::Query q(&connection());
    q.addSql(QStringLiteral("Select * from Equip Order By CodEquip"));
    db::Script script(&connection());
    script.setSql(QStringLiteral("UPDATE Equip SET ApTpEq = 2 WHERE CodEquip = 'E3'"));
    // Each write runs while a RefusedCommits lives in its own block, so the refusal ends before
    // the counts are checked. The report must say nothing was saved, no transaction may stay open,
    // and all three rows must keep type 1.
    const std::pair<const char *, std::function<void()>> writes[] = {
        {"row removed", [&] { q.deleteCurrent(); }},
        {"statement", [&] { script.execute(); }},
    };
    const QString stored = QStringLiteral("Select count(*) from Equip where ApTpEq = 1");
    for (const auto &[what, write] : writes) {
        SCOPED_TRACE(what);
        // Reopened on each pass so the cursor starts again at the first row.
        q.open();
        {
            const testsupport::RefusedCommits refused(database(), QStringLiteral("Equip"));
            try {
                write();
                ADD_FAILURE() << "taken for written";
            } catch (const db::DbError &e) {
                EXPECT_TRUE(e.connectionOpen());
                EXPECT_TRUE(e.text().contains(QStringLiteral("nada foi gravado"))) << e.text().toStdString();
            }
        }
        EXPECT_EQ(scalar(stored).toInt(), 3);
        EXPECT_FALSE(connection().inTransaction());
    }
    // Without the refusal the same writes succeed. Removing the current row and moving E3 to type
    // 2 take the type 1 count from 3 to 1.
    for (const auto &[what, write] : writes)
        write();
    EXPECT_EQ(scalar(stored).toInt(), 1);
}

TEST_P(QueryWriteTest, RefreshSeesNewRowsAndStaysOnTheSameKey)
{
    db::Query q(&connection());
    q.addSql(QStringLiteral("Select * from Equip Where ApIdInstEq = :PAR_ID_INST Order By CodEquip"));
    q.setInt(QStringLiteral("PAR_ID_INST"), 1);
    q.open();
    q.locate(QStringLiteral("CodEquip"), QStringLiteral("E2"));
    // A0 sorts first, so E2 moves from index 1 to index 2. refresh must follow E2's key, not its
    // position, and show the Piso written below.
    connection().run(QStringLiteral("INSERT INTO Equip (ApIdInstEq, CodEquip) VALUES (1, 'A0')"));
    connection().run(QStringLiteral("UPDATE Equip SET Piso = 'R' WHERE CodEquip = 'E2'"));
    q.refresh();
    EXPECT_EQ(q.recordCount(), 4);
    EXPECT_EQ(q.asString(QStringLiteral("CodEquip")), QStringLiteral("E2"));
    EXPECT_EQ(q.asString(QStringLiteral("Piso")), QStringLiteral("R"));
}

TEST_P(QueryWriteTest, BytesAndNullsRoundTrip)
{
    // A 14-byte literal with embedded zero bytes, so its length is given explicitly, followed by
    // 5000 more bytes.
    QByteArray jpeg("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01", 14);
    jpeg.append(QByteArray(5000, '\x7f'));
    // An empty QByteArray must come back null, like a null QVariant. For both, asBytes must equal
    // toByteArray's empty array.
    const std::pair<QVariant, bool> cases[] = {{jpeg, false}, {QByteArray(), true}, {QVariant(), true}};
    for (const auto &[photo, isNull] : cases) {
        db::Query q(&connection());
        q.addSql(QStringLiteral("Select * from FotosVst"));
        q.open();
        q.append();
        q.setValue(QStringLiteral("ApEqObrFt"), 1);
        q.setValue(QStringLiteral("FotoFt"), photo);
        q.post();
        db::Query back(&connection());
        back.addSql(QStringLiteral("Select * from FotosVst Where IdRegFt = :PAR_ID"));
        // The generated key is bound as the query holds it.
        back.setParam(QStringLiteral("PAR_ID"), q.value(QStringLiteral("IdRegFt")));
        back.open();
        EXPECT_EQ(back.isNull(QStringLiteral("FotoFt")), isNull);
        EXPECT_EQ(back.asBytes(QStringLiteral("FotoFt")), photo.toByteArray());
    }
}

// Instantiates the parameterised suite for the backends, and each test reads its own through
// GetParam.
TARNELO_INSTANTIATE_BACKENDS(QueryWriteTest);

}   // namespace
