#include "db/Schema.h"

namespace db {

QString TableDef::keyColumn() const
{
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

Schema::Schema(std::vector<TableDef> tables) : m_tables(std::move(tables)) {}

const TableDef *Schema::table(const QString &name) const
{
    for (const TableDef &t : m_tables)
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

const ColumnDef *Schema::anyColumn(const QString &name) const
{
    for (const TableDef &t : m_tables)
        if (const ColumnDef *c = t.column(name))
            return c;
    return nullptr;
}

}   // namespace db
