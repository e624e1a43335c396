/*
 * Gives a PostgreSQL test a second session that holds locks while the program works.
 * WriterDuringWork::during starts a thread that opens its own session, begins a transaction and
 * runs the statement. It waits until the work's session blocks on a lock or the work ends, then
 * runs the further statements and commits. OtherDesk runs a db::Connection on another thread and
 * returns once that session waits for a lock or its work ends; finish joins it and returns any
 * failure. Both look for the waiting session's pid in pg_locks.
 */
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
        // After one statement fails, no further statement is sent.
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

// Whether the session `pid` waits for a lock, asked through `ask` (a
// statement's first value).
bool waitsForALock(const std::function<QVariant(const QString &)> &ask, qint64 pid)
{
    // Counts the session's ungranted lock requests; a failed look gives -1 and so counts as not
    // waiting.
    return ask(QStringLiteral("SELECT count(*) FROM pg_locks WHERE NOT granted AND pid = %1").arg(pid)).toInt() > 0;
}

}   // namespace

WriterDuringWork::WriterDuringWork(TestDatabase &database, QString statement, QStringList further)
    : m_database(database), m_statement(std::move(statement)), m_further(std::move(further))
{}

void WriterDuringWork::during(const std::function<void()> &work)
{
    EXPECT_EQ(m_database.backend(), Backend::PostgreSQL) << "the writer needs a server's sessions";
    QSqlQuery pid = m_database.connection().run(QStringLiteral("SELECT pg_backend_pid()"));
    // The work session's pid is read on the test's own connection before the thread starts; it is
    // 0 when no row came back.
    const qint64 workSession = pid.next() ? pid.value(0).toLongLong() : 0;

    std::promise<void> written;
    std::future<void> writtenNow = written.get_future();
    std::atomic<bool> workEnded = false;
    QString failure;
    // Everything is captured by reference; every way out of during joins the thread first, so
    // these locals outlive it.
    std::thread writer([&] {
        // The session is made, used and removed on the writer's thread, as Qt requires a database
        // connection to stay on the thread that made it.
        Writer session(m_database.settings());
        bool open = session.exec(QStringLiteral("BEGIN")) && session.exec(m_statement);
        // Set whether or not BEGIN and the statement succeeded, so the test thread never waits
        // forever, and the work starts only after the writer's locks are taken.
        written.set_value();
        // The work's session, once it has started, either waits for one of the
        // writer's locks or ends; a moment between two looks is all that passes.
        const auto ask = [&](const QString &statement) {
            QVariant value;
            return session.exec(statement, &value) ? value : QVariant(-1);
        };
        // A failed look also ends the loop, because the failure is then no longer empty.
        while (open && !workEnded) {
            if (waitsForALock(ask, workSession) || !session.failure().isEmpty())
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Further statements run only while everything before them succeeded.
        for (const QString &statement : m_further)
            open = open && session.exec(statement);
        // Commits only when every statement passed; otherwise the session closes with its
        // transaction uncommitted and the server discards it.
        if (open)
            session.exec(QStringLiteral("COMMIT"));
        // failure is written before the join and read only after it.
        failure = session.failure();
    });
    writtenNow.wait();
    try {
        work();
    } catch (...) {
        // The writer is told and joined before the rethrow, so no thread keeps references into
        // this frame.
        workEnded = true;
        writer.join();
        throw;
    }
    workEnded = true;
    writer.join();
    EXPECT_TRUE(failure.isEmpty()) << "the writer: " << failure.toStdString();
}

OtherDesk::OtherDesk(TestDatabase &database) : m_database(database) {}

OtherDesk::~OtherDesk()
{
    // Joins a thread that was never finished, since destroying a joinable std::thread terminates
    // the program.
    if (m_thread.joinable())
        m_thread.join();
}

void OtherDesk::startAndWaitUntilHeld(std::function<void(db::Connection &)> work)
{
    std::promise<qint64> started;
    std::future<qint64> session = started.get_future();
    // started is captured by reference and is set exactly once on either path, before the
    // session.get below returns.
    m_thread = std::thread([this, &started, work = std::move(work)] {
        db::Connection desk;
        desk.setSettings(m_database.settings());
        // The desk shares the test connection's schema but opens its own session on the thread
        // that uses it.
        desk.setSchema(m_database.connection().schema());
        bool told = false;
        try {
            desk.open();
            QSqlQuery pid = desk.run(QStringLiteral("SELECT pg_backend_pid()"));
            started.set_value(pid.next() ? pid.value(0).toLongLong() : 0);
            told = true;
            work(desk);
        } catch (const std::exception &e) {
            // Failures from opening or from the work are kept for finish rather than escaping the
            // thread.
            m_failure = QString::fromUtf8(e.what());
        }
        m_ended = true;
        if (!told)
            started.set_value(0);
    });
    const qint64 pid = session.get();
    const auto ask = [this](const QString &statement) {
        QSqlQuery query = m_database.connection().run(statement);
        return query.next() ? query.value(0) : QVariant();
    };
    // Looks from the test's own connection every millisecond until the desk's session waits on a
    // lock or its thread has ended.
    while (!m_ended && !waitsForALock(ask, pid))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

QString OtherDesk::finish()
{
    // A second call finds the thread already joined and returns the same failure.
    if (m_thread.joinable())
        m_thread.join();
    return m_failure;
}

}   // namespace testsupport
