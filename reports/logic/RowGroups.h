#pragma once

// The rows of one open result grouped by a whole-number field (an item, a
// form, a route): the listings read each level once for the whole
// installation and find a record's rows here instead of asking the database
// again for every record.

#include <QHash>
#include <QString>
#include <vector>

namespace db {
class Query;
}

namespace reports {

class RowGroups {
public:
    // Every row of `rows` under its value of `keyField`, each group in the result's order.
    RowGroups(const db::Query &rows, const QString &keyField);

    // The positions of the rows whose field holds `key`; none when it holds none.
    const std::vector<int> &of(qint64 key) const;

private:
    QHash<qint64, std::vector<int>> m_groups;
};

}   // namespace reports
