/*
 * Looks tables and columns up by case-insensitive name, each lookup a linear scan that returns the
 * first match. It also sorts a list of table names into the program's lock order.
 */
#include "db/Schema.h"

#include <algorithm>

namespace db {

QString TableDef::keyColumn() const
{
    // Only the first Key column is reported.
    for (const ColumnDef &c : columns)
        if (c.type == ColumnType::Key)
            return c.name;
    return {};
}

const ColumnDef *TableDef::column(const QString &name) const
{
    for (const ColumnDef &c : columns)
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

Schema::Schema(std::vector<TableDef> tables, QStringList lockOrder)
    : m_tables(std::move(tables)), m_lockOrder(std::move(lockOrder))
{}

const TableDef *Schema::table(const QString &name) const
{
    for (const TableDef &t : m_tables)
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

const ColumnDef *Schema::anyColumn(const QString &name) const
{
    // The first table in m_tables order that has the name wins.
    for (const TableDef &t : m_tables)
        if (const ColumnDef *c = t.column(name))
            return c;
    return nullptr;
}

QStringList Schema::inLockOrder(QStringList tables) const
{
    // A table's rank is its index in the lock order, or the lock order's size when unlisted. With
    // lock order {A, B}, the tables {Z, B, C} become B (rank 1), then C and Z (both rank 2, sorted
    // by name).
    const auto rank = [this](const QString &table) {
        for (qsizetype k = 0; k < m_lockOrder.size(); ++k)
            if (m_lockOrder[k].compare(table, Qt::CaseInsensitive) == 0)
                return k;
        return m_lockOrder.size();
    };
    std::sort(tables.begin(), tables.end(), [&](const QString &a, const QString &b) {
        const qsizetype ra = rank(a), rb = rank(b);
        return ra != rb ? ra < rb : a.compare(b, Qt::CaseInsensitive) < 0;
    });
    return tables;
}

}   // namespace db
