/*
 * Declares the three concrete dialects on a shared base that assembles DDL from the schema
 * description and supplies empty defaults. Each concrete class names its driver and Qt driver, and
 * spells column types, moments, LIKE escapes and the row limit. Beyond that, each overrides only
 * where its database needs statements. SQLite adds a last-insert-key query and table constraints.
 * PostgreSQL and SQL Server override insertReturningKey, keyedInsert, holdAgainstWrites and
 * readTogether. Every concrete class must supply columnType(), which is pure here.
 */
#pragma once

#include "db/Dialect.h"

namespace db {

// What the three dialects share: DDL assembled from the description, with
// only the spelling of each column type left to the database.
class DialectBase : public Dialect {
public:
    QStringList createTable(const TableDef &table) const override;
    // Empty by default, and PostgresDialect and SqlServerDialect inherit that; only SqliteDialect
    // overrides it.
    QString lastInsertKeyQuery(const QString &table) const override;
    // Empty by default, so SqliteDialect, which does not override it, offers no one-step insert
    // and callers use lastInsertKeyQuery() instead.
    QString insertReturningKey(const QString &table, const QStringList &columns,
                               const QString &keyColumn) const override;
    KeyedInsert keyedInsert(const QString &table, const QString &keyColumn) const override;
    QStringList holdAgainstWrites(const QStringList &tables) const override;
    ReadTogether readTogether() const override;

protected:
    // The column's type with its key clause, e.g. "integer" or "int IDENTITY(1,1) PRIMARY KEY".
    virtual QString columnType(const ColumnDef &column) const = 0;
    // Extra table-level constraints (SQLite enforces text lengths through CHECKs).
    virtual QStringList tableConstraints(const TableDef &table) const;
};

// Keeps the base's empty keyed-insert, write-hold and read-together statements, and is the only
// dialect that adds table constraints.
class SqliteDialect final : public DialectBase {
public:
    Driver driver() const override { return Driver::SQLite; }
    QString qtDriverName() const override { return QStringLiteral("QSQLITE"); }
    QString translate(const QString &sql) const override;
    QVariant bindDateTime(const QDateTime &moment) const override;
    QDateTime readDateTime(const QVariant &value) const override;
    QString likeLiteral(const QString &pattern) const override;
    QString lastInsertKeyQuery(const QString &table) const override;

protected:
    QString columnType(const ColumnDef &column) const override;
    QStringList tableConstraints(const TableDef &table) const override;
};

// Takes the base's empty table constraints and empty last-insert-key query, since its inserts can
// return the key.
class PostgresDialect final : public DialectBase {
public:
    Driver driver() const override { return Driver::PostgreSQL; }
    QString qtDriverName() const override { return QStringLiteral("QPSQL"); }
    QString translate(const QString &sql) const override;
    QVariant bindDateTime(const QDateTime &moment) const override;
    QDateTime readDateTime(const QVariant &value) const override;
    QString likeLiteral(const QString &pattern) const override;
    QString insertReturningKey(const QString &table, const QStringList &columns,
                               const QString &keyColumn) const override;
    KeyedInsert keyedInsert(const QString &table, const QString &keyColumn) const override;
    QStringList holdAgainstWrites(const QStringList &tables) const override;
    ReadTogether readTogether() const override;

protected:
    QString columnType(const ColumnDef &column) const override;
};

// Likewise inherits the empty table constraints and the empty last-insert-key query from the base.
class SqlServerDialect final : public DialectBase {
public:
    Driver driver() const override { return Driver::SqlServer; }
    QString qtDriverName() const override { return QStringLiteral("QODBC"); }
    QString translate(const QString &sql) const override;
    QVariant bindDateTime(const QDateTime &moment) const override;
    QDateTime readDateTime(const QVariant &value) const override;
    QString likeLiteral(const QString &pattern) const override;
    QString insertReturningKey(const QString &table, const QStringList &columns,
                               const QString &keyColumn) const override;
    KeyedInsert keyedInsert(const QString &table, const QString &keyColumn) const override;
    QStringList holdAgainstWrites(const QStringList &tables) const override;
    ReadTogether readTogether() const override;

protected:
    QString columnType(const ColumnDef &column) const override;
};

}   // namespace db
