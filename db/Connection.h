#pragma once

#include "db/Dialect.h"
#include "db/Schema.h"

#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>
#include <memory>

class QSqlError;
class QSqlQuery;

namespace db {

struct ConnectionSettings {
    Driver driver = Driver::SQLite;
    QString server;     // SQLite: unused; PostgreSQL: host; SQL Server: "host,port\\INSTANCE"
    int port = 0;       // PostgreSQL; 0 = the server's default
    QString database;   // SQLite: the file; others: the database name
    QString user;
    QString password;   // never logged nor shown
    int connectTimeoutSeconds = 50;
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

    // Connects with the current settings; does nothing (and emits nothing) when
    // already open. On failure emits error(message, false) and throws DbError.
    void open();
    // Disconnects; emits disconnected() when it was open.
    void close();
    bool isOpen() const;

    const Dialect &dialect() const { return *m_dialect; }
    QSqlDatabase database() const;

    // Statements of a removal cascade run inside one transaction.
    void beginTransaction();
    void commit();
    void rollback();

    // Runs one statement with positional `?` values (moments and nulls bound
    // the way this database needs them) and hands back the executed query.
    // Throws DbError, through raise() when the database refused it.
    QSqlQuery run(const QString &statement, const QVariantList &values = {});

    // Called by Query and Script when a statement failed: finds out whether the
    // connection is still usable (closing it when it is not), emits error() and
    // throws DbError with the database's message.
    [[noreturn]] void raise(const QSqlError &error);

signals:
    void connected();
    void disconnected();
    // A database error; `stillOpen` false means a failed connect or a lost connection.
    void error(const QString &message, bool stillOpen);

private:
    void configure(QSqlDatabase &database) const;
    QVariant bindable(const QVariant &value) const;
    // After a failed statement: is the session still usable?
    bool survived(const QSqlError &error);

    ConnectionSettings m_settings;
    std::unique_ptr<Dialect> m_dialect;
    const Schema *m_schema = nullptr;
    QString m_name;   // the QSqlDatabase connection name
    bool m_open = false;
};

}   // namespace db
