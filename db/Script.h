#pragma once

#include <QString>
#include <QStringList>
#include <functional>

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

// Runs `write` inside the connection's open transaction or, outside one, in a
// transaction of its own whose COMMIT is checked: a write that the database
// refuses only as it commits (a deferred constraint or trigger of the site,
// the session ending) is then reported, never taken for a save.
void committed(Connection &connection, const std::function<void()> &write);

// Runs statements whose values are in their text one after the other inside
// one transaction: all of them or, when one fails, none. Throws DbError.
void runAll(Connection &connection, const QStringList &statements);

// runAll() for a removal cascade. Its transaction first holds `tables`, every
// table the cascade writes, against other sessions' writes (see
// Dialect::holdAgainstWrites), in the schema's lock order: a row that another
// session (the field client recording an answer) has written or writes while
// the removal runs is either removed with the rest or written once the
// removal has ended, never committed between its statements. A removal the
// database ends to break a deadlock with a session that took its tables in
// another order is run once more, after that session has had its way.
void runRemoval(Connection &connection, const QStringList &tables, const QStringList &statements);

// Rolls back unless committed: every removal cascade runs inside one. A
// ReadTogether transaction only reads, all of it at one moment of the
// database (see Connection::beginReadTogether).
class Transaction {
public:
    enum class Kind { Write, ReadTogether };
    explicit Transaction(Connection &connection, Kind kind = Kind::Write);
    ~Transaction();
    void commit();

private:
    Connection &m_connection;
    bool m_done = false;
};

}   // namespace db
