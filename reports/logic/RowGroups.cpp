/*
 * Groups a result's row positions by a whole-number field so that callers can look up a key
 * without querying the database again.
 */
#include "reports/logic/RowGroups.h"

#include "db/Query.h"

namespace reports {

RowGroups::RowGroups(const db::Query &rows, const QString &keyField)
{
    for (int row = 0; row < rows.recordCount(); ++row)
        m_groups[rows.value(row, keyField).toLongLong()].push_back(row);
}

const std::vector<int> &RowGroups::of(qint64 key) const
{
    // A single static empty vector lets a missing key return a reference without inserting an
    // entry into the hash.
    static const std::vector<int> none;
    const auto found = m_groups.constFind(key);
    return found == m_groups.cend() ? none : *found;
}

}   // namespace reports
