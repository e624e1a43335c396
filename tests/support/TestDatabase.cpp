/*
 * Builds a throw-away database for each test: SQLite in a temporary folder's file, or a randomly
 * named PostgreSQL database that a PgAdmin connection to the cluster's maintenance database
 * creates and later drops. Storage keeps whichever of these the backend needs alive for the
 * TestDatabase's lifetime, and the connection opens only once the database exists. BrokenDatabase
 * uses the same pieces to make statements fail, and DatabaseTest makes one TestDatabase per test
 * from its parameter and schema().
 */
#include "tests/support/TestDatabase.h"

#include "db/Script.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <stdexcept>

namespace testsupport {

namespace {

std::runtime_error failure(const QString &what)
{
    return std::runtime_error(what.toStdString());
}

QString requiredEnv(const char *name)
{
    // An empty value counts as unset, so the PostgreSQL cases fail with this message rather than
    // connecting with blank settings.
    const QString value = qEnvironmentVariable(name);
    if (value.isEmpty())
        throw failure(QStringLiteral("%1 is not set: PostgreSQL cases need the test cluster "
                                     "(source tools/pg-cluster.sh; pg_cluster_start)")
                          .arg(QLatin1String(name)));
    return value;
}

QString randomDatabaseName()
{
    // The process id plus 64 random bits, written as 16 zero-padded lowercase hex digits, keep
    // names apart within and across test programs. For example, pid 4211 gives tarnelo_t_4211_
    // followed by 16 hex digits. Only lowercase letters, digits and underscores appear, so the
    // name can go into SQL unquoted.
    return QStringLiteral("tarnelo_t_%1_%2")
        .arg(QCoreApplication::applicationPid())
        .arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'));
}

// A connection to the cluster's maintenance database, for creating and dropping test databases.
class PgAdmin {
public:
    // The Qt connection name is random too, so several admins can exist at once without
    // addDatabase replacing one another.
    explicit PgAdmin(const db::ConnectionSettings &settings)
        : m_name(QStringLiteral("tarnelo-test-admin-") + randomDatabaseName())
    {
        QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_name);
        admin.setHostName(settings.server);
        admin.setPort(settings.port);
        admin.setUserName(settings.user);
        admin.setPassword(settings.password);
        // The maintenance database is used because the test database does not exist yet when it is
        // created and cannot be dropped from a session on itself.
        admin.setDatabaseName(QStringLiteral("postgres"));
        if (!admin.open())
            throw failure(QStringLiteral("Cannot reach the PostgreSQL test cluster at %1:%2: %3")
                              .arg(settings.server)
                              .arg(settings.port)
                              .arg(admin.lastError().text()));
    }
    ~PgAdmin()
    {
        // The handle from database() is a temporary, so no QSqlDatabase copy is left alive when
        // removeDatabase runs.
        QSqlDatabase::database(m_name, false).close();
        QSqlDatabase::removeDatabase(m_name);
    }
    void exec(const QString &statement)
    {
        QSqlQuery query(QSqlDatabase::database(m_name, false));
        if (!query.exec(statement))
            throw failure(QStringLiteral("%1: %2").arg(statement, query.lastError().text()));
    }

private:
    QString m_name;
};

}   // namespace

struct TestDatabase::Storage {
    std::unique_ptr<QTemporaryDir> folder;   // SQLite
    std::unique_ptr<PgAdmin> admin;          // PostgreSQL
};

std::vector<Backend> allBackends()
{
    return {Backend::SQLite, Backend::PostgreSQL};
}

std::string backendName(Backend backend)
{
    return backend == Backend::SQLite ? "SQLite" : "PostgreSQL";
}

std::string backendParamName(const ::testing::TestParamInfo<Backend> &info)
{
    return backendName(info.param);
}

TestDatabase::TestDatabase(Backend backend, const db::Schema *schema)
    : m_backend(backend), m_connection(std::make_unique<db::Connection>()), m_storage(std::make_unique<Storage>())
{
    if (backend == Backend::SQLite) {
        m_storage->folder = std::make_unique<QTemporaryDir>();
        if (!m_storage->folder->isValid())
            throw failure(QStringLiteral("Cannot create a temporary folder"));
        m_settings.driver = db::Driver::SQLite;
        m_settings.database = m_storage->folder->filePath(QStringLiteral("test.db"));
    } else {
        m_settings.driver = db::Driver::PostgreSQL;
        m_settings.server = requiredEnv("TARNELO_TEST_PG_HOST");
        m_settings.port = requiredEnv("TARNELO_TEST_PG_PORT").toInt();
        m_settings.user = requiredEnv("TARNELO_TEST_PG_USER");
        m_settings.password = requiredEnv("TARNELO_TEST_PG_PASSWORD");
        m_settings.database = randomDatabaseName();
        // The admin is made once the settings hold the new name, and it is kept so the destructor
        // can drop the database.
        m_storage->admin = std::make_unique<PgAdmin>(m_settings);
        m_storage->admin->exec(
            QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' TEMPLATE template0").arg(m_settings.database));
    }
    // Opens only after the database exists; any schema given is then created on this open
    // connection.
    m_connection->setSettings(m_settings);
    m_connection->open();
    if (schema)
        createSchema(*schema);
}

TestDatabase::~TestDatabase()
{
    // The test's own connection closes before the drop, and WITH (FORCE) also ends any other
    // session still on the database.
    m_connection.reset();
    if (m_storage->admin) {
        try {
            m_storage->admin->exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_settings.database));
        } catch (const std::exception &e) {
            // A failed drop is reported, not thrown, because it happens in a destructor.
            ADD_FAILURE() << e.what();
        }
    }
}

void TestDatabase::createTable(const db::TableDef &table)
{
    for (const QString &statement : m_connection->dialect().createTable(table))
        execute(statement);
}

void TestDatabase::createSchema(const db::Schema &schema)
{
    // All tables are created under one transaction, and the connection is given the schema only
    // after the commit.
    db::Transaction transaction(*m_connection);
    for (const db::TableDef &table : schema.tables())
        createTable(table);
    transaction.commit();
    m_connection->setSchema(&schema);
}

int TestDatabase::execute(const QString &statement)
{
    // Sent as it is, in no transaction of its own: some (CREATE TABLESPACE) cannot run in one.
    return m_connection->run(m_connection->dialect().translate(statement)).numRowsAffected();
}

void TestDatabase::terminateSessions()
{
    // SQLite has no other sessions to end, so nothing happens there.
    if (!m_storage->admin)
        return;
    // The admin's own session is excluded; the test's connection is among the sessions ended.
    m_storage->admin->exec(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                                          "WHERE datname = '%1' AND pid <> pg_backend_pid()")
                               .arg(m_settings.database));
}

BrokenDatabase::BrokenDatabase(TestDatabase &database)
{
    // On PostgreSQL nothing is left to undo, so m_lockName stays empty and the destructor returns
    // at once.
    if (database.backend() == Backend::PostgreSQL) {
        database.terminateSessions();
        return;
    }
    m_lockName = QStringLiteral("tarnelo-test-lock-") + randomDatabaseName();
    QSqlDatabase lock = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_lockName);
    lock.setDatabaseName(database.settings().database);
    // If the open fails, the query gets a default database instead, so the BEGIN EXCLUSIVE below
    // fails and the throw reports it.
    QSqlQuery exclusive(lock.open() ? lock : QSqlDatabase());
    // The exclusive lock is held from here until the ROLLBACK in the destructor.
    if (!exclusive.exec(QStringLiteral("BEGIN EXCLUSIVE")))
        throw failure(QStringLiteral("Cannot lock the SQLite file: %1").arg(exclusive.lastError().text()));
}

BrokenDatabase::~BrokenDatabase()
{
    if (m_lockName.isEmpty())
        return;
    {
        // This scope ends the handle and the query before removeDatabase, so no copy of the
        // connection is left in use.
        QSqlDatabase lock = QSqlDatabase::database(m_lockName, false);
        QSqlQuery(lock).exec(QStringLiteral("ROLLBACK"));
        lock.close();
    }
    QSqlDatabase::removeDatabase(m_lockName);
}

void DatabaseTest::SetUp()
{
    // GetParam gives the case's backend; a throw from the constructor fails the test here.
    m_database = std::make_unique<TestDatabase>(GetParam(), schema());
}

void DatabaseTest::TearDown()
{
    // The database is dropped, and any drop failure recorded, while the test is still running.
    m_database.reset();
}

}   // namespace testsupport
