#pragma once

#include <QByteArrayView>
#include <QDate>
#include <QVariant>
#include <memory>
#include <vector>

namespace db {

// The rows of an open query, held compactly: one 8-byte cell per field (an
// integer in the cell itself, a text as UTF-8 and bytes as they are), cells
// and data together in blocks shared by many rows, so a list of 100k rows
// costs its data and little more, and is filled without one allocation per value. A field comes back as the QVariant
// the driver gave (the same type, null included); a text is made into a
// QString only when it is read.
class RowStore {
public:
    RowStore();
    ~RowStore();
    RowStore(const RowStore &) = delete;
    RowStore &operator=(const RowStore &) = delete;

    void reset(int columns);
    int columns() const { return m_columns; }
    int rowCount() const { return int(m_rows.size()); }

    // A new last row of nulls; fill it with the setters below.
    void appendRow();
    void removeRow(int row);

    void setValue(int row, int column, const QVariant &value);
    // What SQLite hands over, without a QVariant in between.
    void setNull(int row, int column);   // reads back as a null QString, as Qt's SQLite driver gives it
    void setInteger(int row, int column, qint64 value);
    void setReal(int row, int column, double value);
    void setText(int row, int column, QByteArrayView utf8);
    void setBytes(int row, int column, QByteArrayView bytes);
    // What libpq hands over, typed as Qt's PostgreSQL driver types it.
    void setNullOf(int row, int column, QMetaType type);
    void setInt(int row, int column, int value);
    void setUnsigned(int row, int column, quint64 value);   // reads back as qulonglong
    void setBool(int row, int column, bool value);
    // A moment without a time zone: reads back as a local QDateTime of that date and time.
    void setMoment(int row, int column, QDate date, int msecsOfDay);

    QVariant value(int row, int column) const;
    // The UTF-8 of a text field without making a QString; empty for other fields.
    QByteArrayView utf8(int row, int column) const;
    bool isText(int row, int column) const;

    // Memory held for the rows (cells, texts, row index), for the benchmarks.
    qint64 bytesHeld() const;

private:
    using Cell = quint64;   // a tag in the low 3 bits (see RowStore.cpp)
    class Arena;

    Cell &cell(int row, int column) { return m_rows[size_t(row)][column]; }
    Cell cell(int row, int column) const { return m_rows[size_t(row)][column]; }
    void setOther(int row, int column, const QVariant &value);

    int m_columns = 0;
    std::vector<Cell *> m_rows;
    std::unique_ptr<Arena> m_arena;
    std::vector<QVariant> m_others;   // values of any other type (a PostgreSQL timestamp, a decimal text...)
};

}   // namespace db
