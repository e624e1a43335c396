#include "tests/support/WriterDuringWork.h"

#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <atomic>
#include <future>
#include <thread>

namespace testsupport {

namespace {

// The writer's side, on its own thread and its own session.
class Writer {
public:
    explicit Writer(const db::ConnectionSettings &settings)
        : m_name(QStringLiteral("writer-during-work-%1").arg(QRandomGenerator::global()->generate64(), 0, 16))
    {
        QSqlDatabase session = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_name);
        session.setHostName(settings.server);
        session.setPort(settings.port);
        session.setDatabaseName(settings.database);
        session.setUserName(settings.user);
        session.setPassword(settings.password);
        if (!session.open())
            m_failure = session.lastError().text();
    }
    ~Writer()
    {
        QSqlDatabase::database(m_name, false).close();
        QSqlDatabase::removeDatabase(m_name);
    }

    // Runs one statement; false (with the failure kept) when it is refused.
    bool exec(const QString &statement, QVariant *firstValue = nullptr)
    {
        if (!m_failure.isEmpty())
            return false;
        QSqlQuery query(QSqlDatabase::database(m_name, false));
        if (!query.exec(statement)) {
            m_failure = statement + QStringLiteral(": ") + query.lastError().text();
            return false;
        }
        if (firstValue)
            *firstValue = query.next() ? query.value(0) : QVariant();
        return true;
    }
    const QString &failure() const { return m_failure; }

private:
    QString m_name;
    QString m_failure;
};

}   // namespace

WriterDuringWork::WriterDuringWork(TestDatabase &database, QString statement)
    : m_database(database), m_statement(std::move(statement))
{}

void WriterDuringWork::during(const std::function<void()> &work)
{
    EXPECT_EQ(m_database.backend(), Backend::PostgreSQL) << "the writer needs a server's sessions";
    QSqlQuery pid = m_database.connection().run(QStringLiteral("SELECT pg_backend_pid()"));
    const qint64 workSession = pid.next() ? pid.value(0).toLongLong() : 0;

    std::promise<void> written;
    std::future<void> writtenNow = written.get_future();
    std::atomic<bool> workEnded = false;
    QString failure;
    std::thread writer([&] {
        Writer session(m_database.settings());
        const bool open = session.exec(QStringLiteral("BEGIN")) && session.exec(m_statement);
        written.set_value();
        // The work's session, once it has started, either waits for one of the
        // writer's locks or ends; a moment between two looks is all that passes.
        const QString waiting =
            QStringLiteral("SELECT count(*) FROM pg_locks WHERE NOT granted AND pid = %1").arg(workSession);
        while (open && !workEnded) {
            QVariant waits;
            if (!session.exec(waiting, &waits))
                break;
            if (waits.toInt() > 0)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (open)
            session.exec(QStringLiteral("COMMIT"));
        failure = session.failure();
    });
    writtenNow.wait();
    try {
        work();
    } catch (...) {
        workEnded = true;
        writer.join();
        throw;
    }
    workEnded = true;
    writer.join();
    EXPECT_TRUE(failure.isEmpty()) << "the writer: " << failure.toStdString();
}

}   // namespace testsupport
