#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace db {

// Column types of the schema description. Each dialect maps them to its own DDL.
enum class ColumnType {
    Key,        // integer identity key, assigned by the database
    Integer,    // 32-bit signed
    SmallInt,   // 16-bit signed
    Number,     // decimal number (read as integer or float)
    DateTime,   // moment to the millisecond
    Text,       // Unicode text of at most `length` characters
    Memo,       // Unicode text without limit
    Blob        // bytes
};

struct ColumnDef {
    QString name;
    ColumnType type = ColumnType::Integer;
    int length = 0;   // Text only
    bool nullable = true;
};

struct IndexDef {
    QString name;
    QStringList columns;
    QString where = {};   // a partial index: the condition of the rows it holds; empty for every row
};

struct TableDef {
    QString name;
    std::vector<ColumnDef> columns;   // the key column, when the table has one, comes first
    std::vector<IndexDef> indexes;

    // Name of the identity key column, or empty for a table without one.
    QString keyColumn() const;
    const ColumnDef *column(const QString &name) const;   // case-insensitive
};

// The whole schema, described once. The data-access layer reads it to know each
// table's key (for posting edits) and which columns hold moments.
class Schema {
public:
    Schema() = default;
    // `lockOrder`: the order in which a transaction that holds several tables
    // against writes takes them (see db::runRemoval), one for the whole
    // program, so that two such transactions never wait for each other.
    explicit Schema(std::vector<TableDef> tables, QStringList lockOrder = {});

    const std::vector<TableDef> &tables() const { return m_tables; }
    const TableDef *table(const QString &name) const;   // case-insensitive
    // Type of a column known by name in any table (column names are unique in
    // meaning across the schema); nullptr when unknown.
    const ColumnDef *anyColumn(const QString &name) const;
    // `tables` in the lock order; tables it does not name come after, by name.
    QStringList inLockOrder(QStringList tables) const;

private:
    std::vector<TableDef> m_tables;
    QStringList m_lockOrder;
};

}   // namespace db
