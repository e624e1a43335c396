#pragma once

#include "db/Schema.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

namespace db {

enum class Driver { SQLite, PostgreSQL, SqlServer };

// What differs between the databases. The windows' SQL stays as the system
// writes it; only what is not portable is translated here.
class Dialect {
public:
    virtual ~Dialect() = default;

    static std::unique_ptr<Dialect> create(Driver driver);

    virtual Driver driver() const = 0;
    virtual QString qtDriverName() const = 0;   // QSQLITE, QPSQL, QODBC

    // Rewrites a statement for this database: the `TOP n` row limit, and
    // nothing else that the system's SQL does not need.
    virtual QString translate(const QString &sql) const = 0;

    // Value to bind for a moment (SQLite keeps moments as text
    // "yyyy-MM-dd HH:mm:ss.zzz" so that text order is time order).
    virtual QVariant bindDateTime(const QDateTime &moment) const = 0;
    // Moment read back from the database, whatever form the driver gives it.
    virtual QDateTime readDateTime(const QVariant &value) const = 0;

    // A LIKE pattern in which "%" and "_" are the only wildcards, written so
    // that this database takes every other character as itself: PostgreSQL's
    // LIKE escapes with a backslash, SQL Server's opens a class with "[".
    virtual QString likeLiteral(const QString &pattern) const = 0;

    // DDL for one table and its indexes, generated from the description.
    virtual QStringList createTable(const TableDef &table) const = 0;

    // Statement that inserts a row and gives back the new key, when the
    // database can do it in one step (PostgreSQL's RETURNING); empty otherwise.
    virtual QString insertReturningKey(const QString &table, const QStringList &columns,
                                       const QString &keyColumn) const = 0;
    // Statement that reads the key of the row just inserted on this
    // connection, for databases without RETURNING.
    virtual QString lastInsertKeyQuery(const QString &table) const = 0;

    // Statements around an insert that writes a table's key itself (a row
    // that must have a given id): SQL Server takes one only between
    // IDENTITY_INSERT ON and OFF, and PostgreSQL's identity must be moved past
    // it, or a later insert would be handed the same key. SQLite needs none.
    struct KeyedInsert {
        QStringList before;
        QStringList after;
    };
    virtual KeyedInsert keyedInsert(const QString &table, const QString &keyColumn) const = 0;

    // Statements that, run first in a transaction, keep other sessions from
    // writing `tables` until it ends and wait for the sessions writing them
    // now (PostgreSQL's sessions still read them meanwhile). None for SQLite:
    // a transaction that writes holds the whole file, and no other session
    // writes until it ends.
    virtual QStringList holdAgainstWrites(const QStringList &tables) const = 0;

    // A transaction whose reads all see the database at one moment: the
    // statements run once the driver has begun it, and those that give the
    // session its usual level back once it has ended (SQL Server keeps a
    // level for the whole session). SQLite's read transaction is that already.
    struct ReadTogether {
        QStringList afterBegin;
        QStringList afterEnd;
    };
    virtual ReadTogether readTogether() const = 0;
};

}   // namespace db
