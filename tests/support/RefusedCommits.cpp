/*
 * Makes the commits of the connection under test fail for as long as a RefusedCommits object
 * lives, by a means chosen by backend. On PostgreSQL the constructor installs a deferred
 * constraint trigger whose function raises an exception, and the destructor drops both. On SQLite
 * it opens a second connection that holds a read transaction on the same file and shortens the
 * tested connection's busy timeout; the destructor rolls that reader back, removes it and restores
 * the configured lock wait.
 */
#include "tests/support/RefusedCommits.h"

#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace testsupport {

namespace {

// How long the connection under test waits for the reading station's lock.
constexpr int kShortLockWait = 50;

// A failing statement is reported as a non-fatal test failure instead of throwing, so construction
// and destruction carry on.
void run(QSqlDatabase database, const QString &statement)
{
    QSqlQuery query(database);
    if (!query.exec(statement))
        ADD_FAILURE() << statement.toStdString() << ": " << query.lastError().text().toStdString();
}

}   // namespace

RefusedCommits::RefusedCommits(TestDatabase &database, const QString &table) : m_database(database), m_table(table)
{
    if (database.backend() == Backend::PostgreSQL) {
        database.execute(QStringLiteral("CREATE FUNCTION recusa_no_fim() RETURNS trigger AS $$ BEGIN "
                                        "RAISE EXCEPTION 'gravação recusada no fim da transacção'; END $$ "
                                        "LANGUAGE plpgsql"));
        database.execute(QStringLiteral("CREATE CONSTRAINT TRIGGER recusa_no_fim AFTER INSERT OR UPDATE OR DELETE "
                                        "ON %1 DEFERRABLE INITIALLY DEFERRED FOR EACH ROW "
                                        "EXECUTE FUNCTION recusa_no_fim()")
                             .arg(table));
        return;
    }
    // A random name keeps this reader apart from every other connection registered with Qt,
    // another RefusedCommits' reader included.
    m_readerName = QStringLiteral("reading-station-%1").arg(QRandomGenerator::global()->generate64(), 0, 16);
    QSqlDatabase reader = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_readerName);
    reader.setDatabaseName(database.settings().database);
    if (!reader.open())
        ADD_FAILURE() << "reading station: " << reader.lastError().text().toStdString();
    run(reader, QStringLiteral("BEGIN"));
    // In SQLite a BEGIN takes no lock by itself; this read inside the open transaction is what
    // takes the shared lock on the file.
    run(reader, QStringLiteral("SELECT count(*) FROM %1").arg(table));
    database.execute(QStringLiteral("PRAGMA busy_timeout = %1").arg(kShortLockWait));
}

RefusedCommits::~RefusedCommits()
{
    if (!m_readerName.isEmpty()) {
        {
            QSqlDatabase reader = QSqlDatabase::database(m_readerName, false);
            run(reader, QStringLiteral("ROLLBACK"));
            reader.close();
        }
        QSqlDatabase::removeDatabase(m_readerName);
    }
    // A connection the test lost takes its settings anew when it reconnects.
    if (!m_database.connection().isOpen())
        return;
    try {
        if (m_readerName.isEmpty()) {
            m_database.execute(QStringLiteral("DROP TRIGGER recusa_no_fim ON %1").arg(m_table));
            m_database.execute(QStringLiteral("DROP FUNCTION recusa_no_fim()"));
        } else {
            m_database.execute(
                QStringLiteral("PRAGMA busy_timeout = %1").arg(m_database.settings().lockWaitMilliseconds));
        }
    } catch (const std::exception &e) {
        ADD_FAILURE() << "the refusal stays: " << e.what();
    }
}

}   // namespace testsupport
