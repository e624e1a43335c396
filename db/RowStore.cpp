#include "db/RowStore.h"

#include <algorithm>

namespace db {

void RowStore::reset(int columns)
{
    m_rows.clear();
    m_rows.shrink_to_fit();
    m_blocks.clear();
    m_columns = columns;
    m_rowsPerBlock = std::max(1, kBlockBytes / int(sizeof(QVariant)) / std::max(1, columns));
    m_freeInBlock = 0;
}

QVariant *RowStore::appendRow()
{
    if (m_freeInBlock == 0) {
        m_blocks.push_back(std::make_unique<QVariant[]>(size_t(m_rowsPerBlock) * size_t(std::max(1, m_columns))));
        m_freeInBlock = m_rowsPerBlock;
    }
    QVariant *row = m_blocks.back().get() + size_t(m_rowsPerBlock - m_freeInBlock) * size_t(m_columns);
    --m_freeInBlock;
    m_rows.push_back(row);
    return row;
}

void RowStore::removeRow(int r)
{
    QVariant *gone = m_rows[size_t(r)];
    std::fill(gone, gone + m_columns, QVariant());   // its memory stays with its block
    m_rows.erase(m_rows.begin() + r);
}

}   // namespace db
