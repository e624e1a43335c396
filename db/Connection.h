#pragma once

#include "db/Dialect.h"
#include "db/FileIdentity.h"
#include "db/Schema.h"

#include <QObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <memory>
#include <vector>

class QSqlError;

namespace db {

class DbError;
class PostgresReader;
class RowStore;
class SqliteReader;

struct ConnectionSettings {
    Driver driver = Driver::SQLite;
    QString server;     // SQLite: unused; PostgreSQL: host; SQL Server: "host,port\\INSTANCE"
    int port = 0;       // PostgreSQL; 0 = the server's default
    QString database;   // SQLite: the file; others: the database name
    QString user;
    QString password;   // never logged nor shown
    int connectTimeoutSeconds = 50;
    int lockWaitMilliseconds = 5000;                  // SQLite: how long a statement waits for another station's lock
    QString odbcDriver = QStringLiteral("FreeTDS");   // SQL Server: the ODBC driver's registered name
};

// The program's one database connection, with the events that the main window
// turns into its connection states.
class Connection : public QObject {
    Q_OBJECT
public:
    explicit Connection(QObject *parent = nullptr);
    ~Connection() override;

    void setSettings(const ConnectionSettings &settings);
    const ConnectionSettings &settings() const { return m_settings; }

    // The schema description tells queries each table's key and which columns hold moments.
    void setSchema(const Schema *schema) { m_schema = schema; }
    const Schema *schema() const { return m_schema; }
    // A connection to an existing database of the program: connecting fails
    // when the SQLite file is missing (it is not created) or when the database
    // lacks the schema's tables (a file that is not a database included).
    void setRequireSchema(bool require) { m_requireSchema = require; }

    // Connects with the current settings; does nothing (and emits nothing) when
    // already open. On failure emits error(message, false) and throws DbError.
    void open();
    // Disconnects; emits disconnected() when it was open.
    void close();
    bool isOpen() const;

    const Dialect &dialect() const { return *m_dialect; }
    QSqlDatabase database() const;

    // What the administrator should know about the database just connected
    // (Portuguese, one text each): a PostgreSQL database whose character type
    // does not fold accented letters, which makes every accented filter find
    // nothing. Empty when all is well; read anew at every connect.
    const QStringList &warnings() const { return m_warnings; }

    // Statements of a removal cascade run inside one transaction. A COMMIT
    // the database refuses rolls the transaction back before it throws: the
    // connection is then outside any transaction, ready for the next one.
    void beginTransaction();
    // A transaction whose reads all see the database as it was at one moment
    // (PostgreSQL: REPEATABLE READ, read only; SQLite: its read transaction,
    // during which no other station commits): the statements of one listing
    // read together. Ended by commit() or rollback().
    void beginReadTogether();
    void commit();
    void rollback();
    bool inTransaction() const { return m_inTransaction; }

    // Runs one statement with positional `?` values (moments and nulls bound
    // the way this database needs them) and hands back the executed query.
    // `valueNames` names each value for the user (a field or a parameter): a
    // text holding a NUL character is refused, naming it, before anything is
    // sent. Throws DbError, through raise() when the database refused it.
    QSqlQuery run(const QString &statement, const QVariantList &values = {}, const QStringList &valueNames = {});
    // Reads what is left of a statement's result: PostgreSQL sends a refusal
    // that comes after the rows (a trigger or constraint at the statement's
    // end) behind them. Throws DbError, through raise(), when one came.
    void finish(QSqlQuery &query);

    // Runs a query's statement as run() does and loads all its rows into
    // `rows`; returns the result's column names and, for each, whether the
    // driver itself gives it as a moment. SQLite and PostgreSQL read straight
    // into the store through their own interfaces (see SqliteReader and
    // PostgresReader): on PostgreSQL each text is prepared once per session,
    // so that opening it again (the answers of the current record, at every
    // cursor move) is one round trip.
    struct Columns {
        QStringList names;
        std::vector<bool> moments;
    };
    Columns fetch(const QString &statement, const QVariantList &values, const QStringList &valueNames, RowStore &rows);

    // Called by Query and Script when a statement failed: finds out whether the
    // connection is still usable (closing it when it is not), emits error() and
    // throws DbError with the database's message put into Portuguese.
    [[noreturn]] void raise(const QSqlError &error);

    // Statements sent through run() and fetch() (every query and script of the
    // program) since this object was made: each is one round trip to a server.
    qint64 statementsSent() const { return m_statementsSent; }

signals:
    void connected();
    void disconnected();
    // A database error; `stillOpen` false means a failed connect or a lost connection.
    void error(const QString &message, bool stillOpen);
    // A statement of run() or fetch() went through: where tests put another
    // station's work between two statements of one piece of work.
    void statementRun();

private:
    void configure(QSqlDatabase &database) const;
    // Throws unless the connection is open on the database the settings name:
    // an embedded database whose file was removed or replaced since it was
    // opened loses the connection, so that connecting again opens the file now there.
    void requireOpen();
    QVariantList bindable(const QVariantList &values, const QStringList &valueNames) const;
    QVariant bindable(const QVariant &value) const;
    QSqlQuery execute(const QString &statement, const QVariantList &bound);
    // Drops what belongs to the session (the readers' prepared statements) before it ends.
    void forgetSession();
    void closeDatabase();
    // Commits or rolls back the open transaction; the database's refusal, if any.
    QSqlError endTransaction(bool commit);
    void checkCharacterType();
    // Refuses a database that lacks the schema's tables.
    void checkProgramTables();
    // Ends a connect attempt that failed after the session opened, or a
    // connection found lost before a statement was sent.
    [[noreturn]] void refuse(const DbError &failure);
    // An embedded database whose file is no longer where the settings say.
    bool fileGone() const;
    // After a failed statement: is the session still usable?
    bool survived(const QSqlError &error);
    // The failure as the user reads it, once the connection's state is known
    // (closed when the session is gone) and error() has announced it.
    using Explained = DbError (*)(const QSqlError &, bool connectionOpen, const Schema *, const QString &database);
    DbError reported(Explained explain, const QSqlError &failure);

    ConnectionSettings m_settings;
    std::unique_ptr<Dialect> m_dialect;
    const Schema *m_schema = nullptr;
    QString m_name;   // the QSqlDatabase connection name
    bool m_open = false;
    bool m_inTransaction = false;
    QStringList m_afterTransaction;   // statements that restore the session once the transaction ends
    bool m_requireSchema = false;
    QStringList m_warnings;
    FileIdentity m_file;   // SQLite: the file opened
    qint64 m_statementsSent = 0;
    std::unique_ptr<SqliteReader> m_sqliteReader;
    std::unique_ptr<PostgresReader> m_postgresReader;
};

}   // namespace db
