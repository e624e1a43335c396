/*
 * Tests db::Connection on both backends, plus cases for one backend. They cover the signals a
 * connection emits on opening, closing and errors, and whether an error leaves it open. They also
 * cover transactions and refused commits, the schema check on connect, and the SQLite file being
 * removed or replaced under an open connection. Further cases handle sessions the PostgreSQL
 * server ends, failed connects that must not reveal the password, and statements kept prepared per
 * session. EventLog records each signal in order, and most tests compare that list to fix exactly
 * which announcements a case produces. TARNELO_INSTANTIATE_BACKENDS runs the parameterized tests
 * once per backend on the DatabaseTest connection.
 */
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/Script.h"
#include "tests/db/Faults.h"
#include "tests/db/SmallSchema.h"
#include "tests/support/RefusedCommits.h"
#include "tests/support/TestDatabase.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>

namespace {

using testsupport::Backend;

// What a connection announced, in order.
struct EventLog {
    explicit EventLog(db::Connection &c)
    {
        QObject::connect(&c, &db::Connection::connected, [this] { events << QStringLiteral("connected"); });
        QObject::connect(&c, &db::Connection::disconnected, [this] { events << QStringLiteral("disconnected"); });
        // stillOpen chooses between error-open and error-closed. The message is kept in messages,
        // so its index matches the count of error events.
        QObject::connect(&c, &db::Connection::error, [this](const QString &message, bool stillOpen) {
            events << (stillOpen ? QStringLiteral("error-open") : QStringLiteral("error-closed"));
            messages << message;
        });
    }
    QStringList events;
    QStringList messages;
};

class ConnectionTest : public testsupport::DatabaseTest {
protected:
    // Every ConnectionTest case builds its database from smallSchema.
    const db::Schema *schema() const override { return &smallSchema(); }
};

TEST_P(ConnectionTest, OpenAndCloseAnnounceThemselvesOnce)
{
    db::Connection c;
    c.setSettings(database().settings());
    EventLog log(c);
    c.open();
    // Opening an open connection and closing a closed one emit nothing, so the log holds only
    // connected, disconnected, connected.
    c.open();
    EXPECT_TRUE(c.isOpen());
    c.close();
    c.close();
    EXPECT_FALSE(c.isOpen());
    c.open();
    EXPECT_EQ(log.events,
              (QStringList{QStringLiteral("connected"), QStringLiteral("disconnected"), QStringLiteral("connected")}));
}

TEST_P(ConnectionTest, RejectedStatementLeavesTheConnectionOpen)
{
    EventLog log(connection());
    db::Query q(&connection());
    q.addSql(QStringLiteral("Select * from Equip"));
    q.open();
    q.append();
    q.setValue(QStringLiteral("ApIdInstEq"), 1);
    q.setValue(QStringLiteral("Piso"), QStringLiteral("onze letras"));   // Piso holds ten
    try {
        // The over-long value makes post throw a DbError while the connection stays open, and one
        // error-open event is emitted.
        q.post();
        FAIL() << "an over-long text was accepted";
    } catch (const db::DbError &e) {
        EXPECT_TRUE(e.connectionOpen());
        EXPECT_FALSE(e.text().isEmpty());
    }
    EXPECT_EQ(log.events, QStringList{QStringLiteral("error-open")});
    EXPECT_TRUE(connection().isOpen());
    EXPECT_TRUE(q.isEmpty());   // the refused row is not kept
    // The same query still accepts a valid row afterwards, so the refusal left neither the query
    // nor the connection broken.
    q.append();
    q.setValue(QStringLiteral("ApIdInstEq"), 1);
    q.setValue(QStringLiteral("Piso"), QStringLiteral("dez letras"));
    q.post();
    EXPECT_EQ(q.recordCount(), 1);
}

TEST_P(ConnectionTest, AnOpenListHoldsNoLock)
{
    database().execute(QStringLiteral("INSERT INTO TpEquip (NomeTpEq) VALUES ('a')"));
    db::Query q(&connection());
    q.addSql(QStringLiteral("Select * from TpEquip Where IdRegTpEq > :PAR_ID"));
    q.setInt(QStringLiteral("PAR_ID"), 0);
    q.open();
    // The second open runs the kept statement again, which is what must not hold a lock.
    q.open();   // the kept statement, run again
    // Another station may change the table at once, the list still open.
    OtherStation other(database().settings());
    // The other station is set not to wait for locks. If the open list held a lock on TpEquip, the
    // DROP would meet it at once instead of waiting.
    other.exec(GetParam() == Backend::SQLite ? QStringLiteral("PRAGMA busy_timeout = 0")
                                             : QStringLiteral("SET lock_timeout = 1"));
    other.exec(QStringLiteral("DROP TABLE TpEquip"));
}

TEST_P(ConnectionTest, TransactionRollsBackUnlessCommitted)
{
    auto count = [&] {
        QSqlQuery q = connection().run(QStringLiteral("Select count(*) from TpEquip"));
        q.next();
        return q.value(0).toInt();
    };
    {
        // t is destroyed without commit, so the insert made in this block is rolled back and the
        // count stays 0.
        db::Transaction t(connection());
        database().execute(QStringLiteral("INSERT INTO TpEquip (NomeTpEq) VALUES ('a')"));
    }
    EXPECT_EQ(count(), 0);
    {
        db::Transaction t(connection());
        database().execute(QStringLiteral("INSERT INTO TpEquip (NomeTpEq) VALUES ('b')"));
        // Only the committed block is kept: the count goes to 1.
        t.commit();
    }
    EXPECT_EQ(count(), 1);
}

// A COMMIT the database refuses (SQLite: another station reading past the lock
// wait; PostgreSQL: a deferred constraint) writes nothing and says so once; the
// connection is left outside any transaction, so the other stations use the
// database again and the next work is really written.
TEST_P(ConnectionTest, ARefusedCommitWritesNothingAndTheNextWorkIsWritten)
{
    const QString names = QStringLiteral("Select NomeTpEq from TpEquip Order By NomeTpEq");
    EventLog log(connection());
    {
        // The refusal only lasts for this block; after it, commits work normally again.
        testsupport::RefusedCommits refused(database(), QStringLiteral("TpEquip"));
        try {
            db::runAll(connection(), {QStringLiteral("INSERT INTO TpEquip (NomeTpEq) VALUES ('recusado')")});
            FAIL() << "a refused commit went through";
        } catch (const db::DbError &e) {
            EXPECT_TRUE(e.connectionOpen());
            EXPECT_TRUE(e.text().contains(QStringLiteral("nada foi gravado"))) << e.text().toStdString();
        }
    }
    // The refused commit is announced once, with the connection still open.
    EXPECT_EQ(log.events, QStringList{QStringLiteral("error-open")});
    // Another station can write right away, so the refused commit left no transaction holding the
    // database.
    OtherStation(database().settings()).exec(QStringLiteral("INSERT INTO TpEquip (NomeTpEq) VALUES ('outro posto')"));
    db::runAll(connection(), {QStringLiteral("INSERT INTO TpEquip (NomeTpEq) VALUES ('seguinte')")});
    // Reconnecting before reading shows what was really written: the row from the other station
    // and the next work, without the refused row.
    connection().close();
    connection().open();
    QSqlQuery read = connection().run(names);
    QStringList stored;
    while (read.next())
        stored << read.value(0).toString();
    EXPECT_EQ(stored, (QStringList{QStringLiteral("outro posto"), QStringLiteral("seguinte")}));
}

TEST_P(ConnectionTest, ScriptRunsOneStatementAndCountsRows)
{
    database().execute(QStringLiteral("INSERT INTO TpEquip (NomeTpEq) VALUES ('a')"));
    database().execute(QStringLiteral("INSERT INTO TpEquip (NomeTpEq) VALUES ('b')"));
    db::Script s(&connection());
    s.setSql(QStringLiteral("Delete from TpEquip where IdRegTpEq > ") + QString::number(0));
    // The delete reports both matching rows. The failing statement below throws but leaves the
    // connection open.
    EXPECT_EQ(s.execute(), 2);
    s.setSql(QStringLiteral("Delete from NoSuchTable"));
    EXPECT_THROW(s.execute(), db::DbError);
    EXPECT_TRUE(connection().isOpen());
}

TARNELO_INSTANTIATE_BACKENDS(ConnectionTest);

// A connection to an existing database of the program refuses, as a failed
// connect, what is not one: a database without the schema's tables, a file of
// another kind, a file that is not there (which it does not create).
class RequiredSchema : public testsupport::DatabaseTest {};

TEST_P(RequiredSchema, WhatIsNotADatabaseOfTheProgramIsAFailedConnect)
{
    // The cases run in order on one database, each building on the one before: no tables, then
    // every table but Equip, then Equip as well.
    const bool sqlite = GetParam() == Backend::SQLite;
    QTemporaryDir folder;
    const QString missing = folder.filePath(QStringLiteral("falta.db"));
    const QString noise = folder.filePath(QStringLiteral("ruido.db"));
    QFile bytes(noise);
    ASSERT_TRUE(bytes.open(QIODevice::WriteOnly));
    // 4096 bytes of one repeated byte, which the SQLite cases use as a file of another kind.
    bytes.write(QByteArray(4096, '\x5a'));
    bytes.close();
    const auto named = [](const QString &database, const char *what) {
        // Puts the database name in quotes before the expected text, as the error messages do.
        return QStringLiteral("\"%1\" %2").arg(database, QString::fromUtf8(what));
    };

    struct Case {
        const char *what;
        std::function<void(db::ConnectionSettings &)> database;   // from the test's empty database
        QString expected;                                         // empty: it connects
    };
    std::vector<Case> cases = {
        {"no tables", [](db::ConnectionSettings &) {},
         named(database().settings().database, "não é uma base de dados deste programa: não tem nenhuma")},
        {"one table missing",
         [&](db::ConnectionSettings &) {
             for (const db::TableDef &table : smallSchema().tables())
                 if (table.name != QLatin1String("Equip"))
                     database().createTable(table);
         },
         QStringLiteral("faltam-lhe as tabelas Equip")},
        {"every table",
         [&](db::ConnectionSettings &) { database().createTable(*smallSchema().table(QStringLiteral("Equip"))); },
         QString()},
    };
    // The file cases exist only for SQLite, where the database setting is a file path.
    if (sqlite) {
        cases.push_back({"file of another kind", [&](db::ConnectionSettings &s) { s.database = noise; },
                         named(noise, "não é uma base de dados deste programa")});
        cases.push_back(
            {"missing file", [&](db::ConnectionSettings &s) { s.database = missing; }, named(missing, "não existe")});
    }
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        db::ConnectionSettings settings = database().settings();
        c.database(settings);
        db::Connection required;
        required.setSchema(&smallSchema());
        required.setRequireSchema(true);
        required.setSettings(settings);
        EventLog log(required);
        // A case expecting no error must connect, and the log then holds a single connected event.
        if (c.expected.isEmpty()) {
            required.open();
            EXPECT_EQ(log.events, QStringList{QStringLiteral("connected")});
            continue;
        }
        try {
            required.open();
            ADD_FAILURE() << "connected";
        } catch (const db::DbError &e) {
            // A refused connect is reported as closed: the connection is not open and one
            // error-closed event is logged.
            EXPECT_FALSE(e.connectionOpen());
            EXPECT_TRUE(e.text().contains(c.expected)) << e.text().toStdString();
        }
        EXPECT_FALSE(required.isOpen());
        EXPECT_EQ(log.events, QStringList{QStringLiteral("error-closed")});
    }
    // None of the failed connects created the missing file.
    EXPECT_FALSE(QFile::exists(missing));
}

TARNELO_INSTANTIATE_BACKENDS(RequiredSchema);

// The embedded database's file removed while the program works in it: the
// next write says so and the connection is lost; connecting again does not
// create an empty file in its place.
TEST(DatabaseFileGone, TheConnectionIsLostAndNotReplacedByANewFile)
{
    testsupport::TestDatabase database(Backend::SQLite, &smallSchema());
    db::Connection &c = database.connection();
    // The schema check is turned on for the connection already open, so it applies when
    // reconnecting below.
    c.setRequireSchema(true);
    const QString file = database.settings().database;
    EventLog log(c);
    ASSERT_TRUE(QFile::remove(file));
    try {
        c.run(QStringLiteral("INSERT INTO Equip (ApIdInstEq, CodEquip) VALUES (1, 'E1')"));
        FAIL() << "written to a removed file";
    } catch (const db::DbError &e) {
        EXPECT_FALSE(e.connectionOpen());
        EXPECT_TRUE(e.text().contains(QStringLiteral("\"%1\" deixou de existir").arg(file))) << e.text().toStdString();
    }
    EXPECT_FALSE(c.isOpen());
    // Reconnecting fails as a missing file instead of creating a new one. Two error-closed events
    // in total, one per failure.
    try {
        c.open();
        FAIL() << "connected to a removed file";
    } catch (const db::DbError &e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("\"%1\" não existe").arg(file))) << e.text().toStdString();
    }
    EXPECT_EQ(log.events, (QStringList{QStringLiteral("error-closed"), QStringLiteral("error-closed")}));
    EXPECT_FALSE(QFile::exists(file));
}

// Another file put in place of the embedded database while the program works
// in it (a restored copy, or anything else): the next read or write says so
// and the connection is lost, so that connecting again opens the file that is
// now there. Until then nothing goes to, or comes from, the file that left.
TEST(DatabaseFileReplaced, TheNextStatementSaysSoAndConnectingAgainOpensTheNewFile)
{
    struct Case {
        const char *what;
        const char *statement;
        QByteArray noise;   // the new file's bytes; empty: a copy of the database with another row
        QString afterConnecting;
    };
    const Case cases[] = {
        {"a restored copy, then a read", "Select count(*) from Equip", {}, {}},
        {"a restored copy, then a write", "INSERT INTO Equip (ApIdInstEq, CodEquip) VALUES (1, 'E9')", {}, {}},
        {"another kind of file", "Select count(*) from Equip", QByteArray(4096, '\x5a'),
         QStringLiteral("não é uma base de dados deste programa")},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        testsupport::TestDatabase database(Backend::SQLite, &smallSchema());
        db::Connection &c = database.connection();
        c.setRequireSchema(true);
        const QString file = database.settings().database;
        // The replacement is prepared next to the database file and then renamed over it.
        const QString replacement = file + QStringLiteral(".novo");
        if (k.noise.isEmpty()) {
            ASSERT_TRUE(QFile::copy(file, replacement));
            db::ConnectionSettings copy = database.settings();
            copy.database = replacement;
            // The copy gets one row, R1, that the original lacks, so reading after reconnecting
            // shows which file was opened.
            OtherStation(copy).exec(QStringLiteral("INSERT INTO Equip (ApIdInstEq, CodEquip) VALUES (1, 'R1')"));
        } else {
            QFile bytes(replacement);
            ASSERT_TRUE(bytes.open(QIODevice::WriteOnly));
            bytes.write(k.noise);
        }
        EventLog log(c);
        // ::rename replaces an existing target, which QFile::rename would refuse, so the swap
        // happens while the connection stays open.
        ASSERT_EQ(::rename(QFile::encodeName(replacement).constData(), QFile::encodeName(file).constData()), 0);
        try {
            c.run(QString::fromUtf8(k.statement));
            FAIL() << "went on with the file that left";
        } catch (const db::DbError &e) {
            EXPECT_FALSE(e.connectionOpen());
            EXPECT_TRUE(e.text().contains(QStringLiteral("\"%1\" foi substituído por outro ficheiro").arg(file)))
                << e.text().toStdString();
        }
        EXPECT_FALSE(c.isOpen());
        EXPECT_EQ(log.events, QStringList{QStringLiteral("error-closed")});
        // For the non-database file, reconnecting must fail with the schema message, and the case
        // ends there.
        if (!k.afterConnecting.isEmpty()) {
            try {
                c.open();
                FAIL() << "connected to a file that is not a database";
            } catch (const db::DbError &e) {
                EXPECT_TRUE(e.text().contains(k.afterConnecting)) << e.text().toStdString();
            }
            continue;
        }
        // After reconnecting, the new file's row R1 is read, and a write to it succeeds.
        c.open();
        QSqlQuery codes = c.run(QStringLiteral("Select CodEquip from Equip"));
        ASSERT_TRUE(codes.next());
        EXPECT_EQ(codes.value(0).toString(), QStringLiteral("R1"));
        c.run(QStringLiteral("INSERT INTO Equip (ApIdInstEq, CodEquip) VALUES (1, 'E9')"));
    }
}

TEST(ConnectionLoss, LostSessionClosesTheConnectionAndReconnectWorks)
{
    testsupport::TestDatabase dbase(Backend::PostgreSQL, &smallSchema());
    db::Connection &c = dbase.connection();
    EventLog log(c);
    db::Query q(&c);
    q.addSql(QStringLiteral("Select * from Equip"));
    q.open();
    // Ends the connection's PostgreSQL session on the server side while q is still open.
    dbase.terminateSessions();
    try {
        q.open();
        FAIL() << "a statement on a terminated session succeeded";
    } catch (const db::DbError &e) {
        EXPECT_FALSE(e.connectionOpen());
    }
    EXPECT_FALSE(c.isOpen());
    // The loss is announced once, as closed, with a non-empty message.
    EXPECT_EQ(log.events, QStringList{QStringLiteral("error-closed")});
    EXPECT_FALSE(log.messages.value(0).isEmpty());
    EXPECT_THROW(q.open(), db::DbError);   // no reconnection behind the caller's back
    c.open();
    q.open();
    // The reconnected query works; it is empty because Equip had no rows.
    EXPECT_TRUE(q.isEmpty());
    EXPECT_EQ(log.events, (QStringList{QStringLiteral("error-closed"), QStringLiteral("connected")}));
}

// A session lost at a statement of a transaction or at its COMMIT: nothing of
// it is written, and the transaction's own ending, on the way out, must not
// report the loss a second time.
TEST(ConnectionLoss, AWorkCutByALostSessionIsReportedOnce)
{
    for (const bool atCommit : {false, true}) {
        SCOPED_TRACE(atCommit ? "lost at the commit" : "lost at a statement");
        testsupport::TestDatabase dbase(Backend::PostgreSQL, &smallSchema());
        db::Connection &c = dbase.connection();
        EventLog log(c);
        try {
            // If an exception leaves this block, the transaction is destroyed during unwinding.
            // Its ending must not emit a second error, so the log is checked to hold exactly one
            // event.
            db::Transaction transaction(c);
            db::Script script(&c);
            script.setSql(QStringLiteral("INSERT INTO TpEquip (NomeTpEq) VALUES ('a')"));
            script.execute();
            dbase.terminateSessions();
            if (atCommit)
                transaction.commit();
            else
                script.execute();
            ADD_FAILURE() << "work on a terminated session succeeded";
        } catch (const db::DbError &e) {
            EXPECT_FALSE(e.connectionOpen());
            if (atCommit) {
                EXPECT_TRUE(e.text().contains(QStringLiteral("nada foi gravado"))) << e.text().toStdString();
            }
        }
        EXPECT_FALSE(c.isOpen());
        EXPECT_EQ(log.events, QStringList{QStringLiteral("error-closed")});
        // After reconnecting, TpEquip counts 0: nothing of the cut work was written.
        c.open();
        QSqlQuery count = c.run(QStringLiteral("Select count(*) from TpEquip"));
        ASSERT_TRUE(count.next());
        EXPECT_EQ(count.value(0).toInt(), 0);
    }
}

TEST(ConnectionFailure, FailedConnectReportsClosedWithoutThePassword)
{
    // A distinctive password, so any appearance of it in the error text or detail is found.
    const QString password = QStringLiteral("pw#Segredo123x");
    QTemporaryDir folder;
    std::vector<db::ConnectionSettings> cases;
    {
        db::ConnectionSettings s;
        s.driver = db::Driver::SQLite;
        // A path inside folders that do not exist, so SQLite cannot create the file.
        s.database = folder.filePath(QStringLiteral("no/such/folder/x.db"));
        cases.push_back(s);
    }
    {
        db::ConnectionSettings s;
        s.driver = db::Driver::PostgreSQL;
        s.server = QStringLiteral("127.0.0.1");
        s.port = 1;   // nothing listens there
        s.database = QStringLiteral("tarnelo");
        s.user = QStringLiteral("tarnelo");
        s.password = password;
        cases.push_back(s);
    }
    {
        // Takes the previous PostgreSQL case and points it at the live test server from the
        // environment, keeping the wrong password.
        db::ConnectionSettings s = cases.back();
        s.server = qEnvironmentVariable("TARNELO_TEST_PG_HOST");
        s.port = qEnvironmentVariableIntValue("TARNELO_TEST_PG_PORT");
        s.user = qEnvironmentVariable("TARNELO_TEST_PG_USER");
        ASSERT_FALSE(s.server.isEmpty()) << "TARNELO_TEST_PG_HOST is not set: start the test cluster";
        cases.push_back(s);   // wrong password on a live server
    }
    {
        db::ConnectionSettings s;
        s.driver = db::Driver::SqlServer;
        // A SQL Server address on a port that should refuse, with a 5-second timeout so the case
        // does not hang.
        s.server = QStringLiteral("127.0.0.1,1\\SQLEXPRESS");
        s.database = QStringLiteral("TarneloV5");
        s.user = QStringLiteral("sa");
        s.password = password;
        s.connectTimeoutSeconds = 5;
        cases.push_back(s);
    }
    for (const db::ConnectionSettings &s : cases) {
        db::Connection c;
        c.setSettings(s);
        EventLog log(c);
        // The Qt driver name labels each case's failure messages.
        const std::string label = c.dialect().qtDriverName().toStdString();
        try {
            c.open();
            ADD_FAILURE() << label << ": connected";
        } catch (const db::DbError &e) {
            EXPECT_FALSE(e.connectionOpen()) << label;
            EXPECT_FALSE(e.text().isEmpty()) << label;
            EXPECT_FALSE(e.text().contains(password)) << label;
            EXPECT_FALSE(e.detail().contains(password)) << label;
        }
        EXPECT_EQ(log.events, QStringList{QStringLiteral("error-closed")}) << label;
        EXPECT_FALSE(c.isOpen()) << label;
    }
}

TEST(ConnectionFailure, OdbcDriverForSqlServerLoads)
{
    // QODBC must be available as a Qt driver before the connect attempt can say anything about
    // FreeTDS.
    ASSERT_TRUE(QSqlDatabase::isDriverAvailable(QStringLiteral("QODBC")));
    db::Connection c;
    db::ConnectionSettings s;
    s.driver = db::Driver::SqlServer;
    s.server = QStringLiteral("127.0.0.1,1");
    s.connectTimeoutSeconds = 5;
    c.setSettings(s);
    try {
        c.open();
        FAIL() << "connected to a closed port";
    } catch (const db::DbError &e) {
        // FreeTDS itself answers (a missing driver would say "Can't open lib" or "not found").
        EXPECT_FALSE(e.detail().contains(QLatin1String("Can't open lib"))) << e.detail().toStdString();
        EXPECT_FALSE(e.detail().contains(QLatin1String("not found"), Qt::CaseInsensitive)) << e.detail().toStdString();
    }
}

// A PostgreSQL database whose character type is "C" folds only ASCII letters
// in upper(): the connection says so, once per connect, in Portuguese.
TEST(ConnectionWarnings, AccentBlindDatabaseIsReportedOnConnect)
{
    testsupport::TestDatabase utf8(Backend::PostgreSQL, &smallSchema());
    // A normal PostgreSQL database and a SQLite file give no warnings.
    EXPECT_TRUE(utf8.connection().warnings().isEmpty());
    testsupport::TestDatabase file(Backend::SQLite, &smallSchema());
    EXPECT_TRUE(file.connection().warnings().isEmpty());

    db::ConnectionSettings settings = utf8.settings();
    const QString name = settings.database + QStringLiteral("_c");
    db::ConnectionSettings maintenance = settings;
    maintenance.database = QStringLiteral("postgres");
    OtherStation admin(maintenance);
    // A database with character type "C". PostgreSQL only allows a locale different from the
    // template's when copying template0.
    admin.exec(QStringLiteral("CREATE DATABASE %1 WITH ENCODING 'UTF8' LC_CTYPE 'C' LC_COLLATE 'C' "
                              "TEMPLATE template0")
                   .arg(name));
    {
        db::Connection c;
        settings.database = name;
        c.setSettings(settings);
        c.open();
        ASSERT_EQ(c.warnings().size(), 1);
        EXPECT_TRUE(c.warnings().first().contains(name)) << c.warnings().first().toStdString();
        EXPECT_TRUE(c.warnings().first().contains(QLatin1String("\"C\""))) << c.warnings().first().toStdString();
        c.close();
        // Reconnecting gives one warning again, not two, so the warnings list is rebuilt at each
        // connect.
        c.open();
        EXPECT_EQ(c.warnings().size(), 1);
    }
    // WITH (FORCE) drops the database even if a session is still connected to it.
    admin.exec(QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(name));
}

// The answers of the current record are read at every cursor move: their
// statement is prepared once per session and then executed alone.
TEST(KeptStatements, PreparedOncePerSessionAndRenewedWhenStale)
{
    testsupport::TestDatabase dbase(Backend::PostgreSQL, &smallSchema());
    db::Connection &c = dbase.connection();
    dbase.execute(QStringLiteral("INSERT INTO Equip (ApIdInstEq, CodEquip) VALUES (1, 'E1'), (2, 'E2')"));
    auto prepared = [&] {
        // pg_prepared_statements lists only the current session's statements. The lambda returns
        // -1 when no row comes back.
        QSqlQuery q = c.run(QStringLiteral("SELECT count(*) FROM pg_prepared_statements"));
        return q.next() ? q.value(0).toInt() : -1;
    };
    db::Query q(&c);
    q.addSql(QStringLiteral("Select * from Equip Where ApIdInstEq = :PAR_ID_INST"));
    // Four opens alternating the parameter, each returning the matching row, all through a single
    // prepared statement.
    for (const int installation : {1, 2, 1, 2}) {
        q.setInt(QStringLiteral("PAR_ID_INST"), installation);
        q.open();
        EXPECT_EQ(q.asString(QStringLiteral("CodEquip")), QStringLiteral("E%1").arg(installation));
    }
    EXPECT_EQ(prepared(), 1);
    // A changed table makes the kept plan stale: the statement is prepared again.
    dbase.execute(QStringLiteral("ALTER TABLE Equip ADD COLUMN Extra integer"));
    q.open();
    // PostgreSQL folds the unquoted column name to lower case, so the new column is found as
    // "extra".
    EXPECT_TRUE(q.hasField(QStringLiteral("extra")));
    // A new session prepares it anew.
    dbase.terminateSessions();
    // The ended session makes the open throw, with no automatic reconnect. After c.open() the
    // statement is prepared once in the new session.
    EXPECT_THROW(q.open(), db::DbError);
    c.open();
    q.open();
    EXPECT_EQ(q.asString(QStringLiteral("CodEquip")), QStringLiteral("E2"));
    EXPECT_EQ(prepared(), 1);
}

}   // namespace
