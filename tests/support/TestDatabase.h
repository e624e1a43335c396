#pragma once

// Databases for tests: every database suite runs on each backend.
//
//   class EquipTest : public testsupport::DatabaseTest {
//   protected:
//       const db::Schema *schema() const override { return &tarneloSchema(); }
//   };
//   TEST_P(EquipTest, Something) { db::Query q(&connection()); ... }
//   TARNELO_INSTANTIATE_BACKENDS(EquipTest);
//
// Each test gets its own database: SQLite in a temporary file, PostgreSQL a
// freshly created database with a random name on the test cluster (the
// TARNELO_TEST_PG_HOST, _PORT, _USER and _PASSWORD variables that
// tools/pg-cluster.sh exports), dropped when the test ends. Without those
// variables the PostgreSQL cases fail with a message saying so; they never skip.
//
// Outside a fixture: testsupport::TestDatabase db(Backend::PostgreSQL, &schema);
// then db.connection() is open on a database holding every table of `schema`.

#include "db/Connection.h"
#include "db/Schema.h"
#include "tests/support/QtPrinters.h"

#include <QString>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace testsupport {

enum class Backend { SQLite, PostgreSQL };

// Every backend a database test runs on.
std::vector<Backend> allBackends();
std::string backendName(Backend backend);
// Names a parameterised case after its backend ("SQLite", "PostgreSQL").
std::string backendParamName(const ::testing::TestParamInfo<Backend> &info);
inline void PrintTo(Backend backend, std::ostream *out)
{
    *out << backendName(backend);
}

// A throw-away database on one backend with an open connection to it.
// Throws std::runtime_error (failing the test) when it cannot be made.
class TestDatabase {
public:
    // With a schema, creates its tables and indexes (the DDL of the backend's
    // dialect) and hands the schema to the connection; `schema` must outlive this object.
    explicit TestDatabase(Backend backend, const db::Schema *schema = nullptr);
    ~TestDatabase();
    TestDatabase(const TestDatabase &) = delete;
    TestDatabase &operator=(const TestDatabase &) = delete;

    Backend backend() const { return m_backend; }
    // Open (or reopen) the connection with settings() to reach this database.
    db::Connection &connection() { return *m_connection; }
    const db::ConnectionSettings &settings() const { return m_settings; }

    // Creates one table of a description (with its indexes) on this database.
    void createTable(const db::TableDef &table);
    // Creates every table of `schema` and gives it to the connection.
    void createSchema(const db::Schema &schema);
    // Runs one statement on the connection; returns the rows affected.
    int execute(const QString &statement);

    // PostgreSQL: ends every other session on this database from an
    // administrator's connection, as a server going away would. SQLite: nothing.
    void terminateSessions();

private:
    Backend m_backend;
    db::ConnectionSettings m_settings;
    std::unique_ptr<db::Connection> m_connection;
    struct Storage;
    std::unique_ptr<Storage> m_storage;
};

// Makes the connection's next statements fail as they do when the database
// goes away: PostgreSQL ends the session (the connection is lost); SQLite has
// another connection hold the file locked, so statements fail once the busy
// timeout passes (the connection stays open), until this object goes.
class BrokenDatabase {
public:
    explicit BrokenDatabase(TestDatabase &database);
    ~BrokenDatabase();
    BrokenDatabase(const BrokenDatabase &) = delete;
    BrokenDatabase &operator=(const BrokenDatabase &) = delete;

private:
    QString m_lockName;   // SQLite: the locking connection
};

// A GoogleTest fixture parameterised by backend: a fresh database per test.
class DatabaseTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override;
    void TearDown() override;
    // The schema to create in each test's database; none by default.
    virtual const db::Schema *schema() const { return nullptr; }

    TestDatabase &database() { return *m_database; }
    db::Connection &connection() { return m_database->connection(); }

private:
    std::unique_ptr<TestDatabase> m_database;
};

}   // namespace testsupport

// Runs every TEST_P of `Suite` on every backend.
#define TARNELO_INSTANTIATE_BACKENDS(Suite)                                                                            \
    INSTANTIATE_TEST_SUITE_P(Backends, Suite, ::testing::ValuesIn(::testsupport::allBackends()),                       \
                             ::testsupport::backendParamName)
