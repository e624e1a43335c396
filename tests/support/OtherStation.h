#pragma once

#include "db/Connection.h"

#include <QString>
#include <QStringList>

// A second session on the same database, as another station would hold it.
class OtherStation {
public:
    explicit OtherStation(const db::ConnectionSettings &settings);
    ~OtherStation();
    OtherStation(const OtherStation &) = delete;
    OtherStation &operator=(const OtherStation &) = delete;

    // Runs one statement; fails the test when it is refused.
    void exec(const QString &statement);
    // Runs `statements` in one transaction and commits it; false, the
    // transaction rolled back, when the database refuses one of them or the
    // commit (SQLite: after waiting `lockWaitMs` for another session's lock).
    bool tryTransaction(const QStringList &statements, int lockWaitMs = 5000);
    // Takes the whole database (SQLite) or the table (PostgreSQL) until release().
    void lock(const QString &table);
    void release();

private:
    QString m_name;
    bool m_sqlite;
};
