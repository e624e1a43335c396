#pragma once

#include <QVariant>
#include <memory>
#include <vector>

namespace db {

// The rows of an open query, kept in blocks: a result of 100k rows is read
// without ever moving the rows already read, and removing a row moves only
// a pointer.
class RowStore {
public:
    void reset(int columns);
    int columns() const { return m_columns; }
    int rowCount() const { return int(m_rows.size()); }

    // A new last row of null values.
    QVariant *appendRow();
    QVariant *row(int r) { return m_rows[size_t(r)]; }
    const QVariant *row(int r) const { return m_rows[size_t(r)]; }
    void removeRow(int r);

private:
    static constexpr int kBlockBytes = 96 * 1024;   // under malloc's mmap threshold

    int m_columns = 0;
    int m_rowsPerBlock = 1;
    int m_freeInBlock = 0;
    std::vector<QVariant *> m_rows;
    std::vector<std::unique_ptr<QVariant[]>> m_blocks;
};

}   // namespace db
