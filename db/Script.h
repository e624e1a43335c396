#pragma once

#include <QString>

namespace db {

class Connection;

// Runs one statement whose values are already in its text. Only decimal
// integers are ever written into the text; user texts go through Query parameters.
class Script {
public:
    explicit Script(Connection *connection = nullptr);

    void setConnection(Connection *connection) { m_connection = connection; }
    void setSql(const QString &statement) { m_sql = statement; }
    const QString &sql() const { return m_sql; }

    // Executes the statement; returns the rows affected. Throws DbError.
    int execute();

private:
    Connection *m_connection;
    QString m_sql;
};

// Rolls back unless committed: every removal cascade runs inside one.
class Transaction {
public:
    explicit Transaction(Connection &connection);
    ~Transaction();
    void commit();

private:
    Connection &m_connection;
    bool m_done = false;
};

}   // namespace db
