#pragma once

#include <QString>
#include <QStringList>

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

// Runs statements whose values are in their text one after the other inside
// one transaction: all of them or, when one fails, none. Throws DbError.
void runAll(Connection &connection, const QStringList &statements);

// runAll() for a removal cascade. Its transaction first holds `children`, the
// tables whose rows refer to what is removed, against other sessions' writes
// (see Dialect::holdAgainstWrites), always in the same order: a row that
// another session (the field client recording an answer) has written or
// writes while the removal runs is either removed with the rest or written
// once the removal has ended, never committed between its statements.
void runRemoval(Connection &connection, const QStringList &children, const QStringList &statements);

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
