#pragma once

// One column of a list, in the list's order: a window's list read without
// moving its current row, or the first field of a statement's read.

#include "db/Query.h"

#include <QList>
#include <QString>

namespace testrows {

// The values of `field` (none while the list is closed).
template<typename T = QString>
QList<T> column(const db::Query &list, const QString &field)
{
    QList<T> values;
    if (list.isActive())
        for (int row = 0; row < list.recordCount(); ++row)
            values << list.value(row, field).value<T>();
    return values;
}

// The first field of every row of `statement`.
template<typename T = QString>
QList<T> column(db::Connection &connection, const QString &statement)
{
    db::Query q(&connection);
    q.addSql(statement);
    q.open();
    return column<T>(q, q.fieldNames().value(0));
}

}   // namespace testrows
