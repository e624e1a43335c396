#include "db/RowStore.h"

#include "db/ValueMatch.h"

#include <QDateTime>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <sys/mman.h>

namespace db {

namespace {

// A cell's low 3 bits say what the other 61 hold.
enum Tag : quint64 {
    NullOf = 0,     // a null; bits 3.. hold the QMetaType id of the null the driver gave
    LongLong = 1,   // an integer the driver gave as qlonglong (SQLite's), in bits 3..
    Int = 2,        // an integer the driver gave as int (PostgreSQL's integer), in bits 3..
    Text = 3,       // the address of a Stored entry: UTF-8
    Bytes = 4,      // the address of a Stored entry: raw bytes
    Real = 5,       // the address of a Stored entry: a double
    Other = 6,      // bits 3.. index a QVariant of any other type
    Small = 7       // bits 3..10 hold a QMetaType id (bool, qulonglong, QDateTime), bits 11.. the value
};
constexpr quint64 kTagBits = 7;

// Texts, bytes and doubles in the arena: their size, then the data, 8-aligned.
struct Stored {
    quint32 size;
    char data[4];   // the data runs on past the struct
};

constexpr quint64 cellOf(Tag tag, quint64 payload)
{
    return (payload << 3) | tag;
}
Tag tagOf(quint64 cell)
{
    return Tag(cell & kTagBits);
}
qint64 integerOf(quint64 cell)
{
    return qint64(cell) >> 3;   // arithmetic shift keeps the sign
}
const Stored *storedOf(quint64 cell)
{
    return reinterpret_cast<const Stored *>(cell & ~kTagBits);
}
bool fitsInCell(qint64 value)
{
    return value >= -(qint64(1) << 60) && value < (qint64(1) << 60);
}

// A Small cell: the type's id, then the value in the 53 bits left (a moment
// as milliseconds of wall-clock time from 1970-01-01, well within them).
constexpr int kSmallShift = 11;
constexpr quint64 smallOf(int type, qint64 value)
{
    return (quint64(value) << kSmallShift) | (quint64(type) << 3) | Small;
}
int smallType(quint64 cell)
{
    return int((cell >> 3) & 0xff);
}
qint64 smallValue(quint64 cell)
{
    return qint64(cell) >> kSmallShift;
}
bool fitsInSmall(qint64 value)
{
    return value >= -(qint64(1) << 52) && value < (qint64(1) << 52);
}
constexpr qint64 kMsecsPerDay = 86400000;
constexpr qint64 kEpochDay = 2440588;   // the Julian day of 1970-01-01

}   // namespace

// The arena: the rows' cells and their texts, bytes and doubles, in blocks
// that never move once written. Blocks double from a small first one, so a
// list of a dozen rows costs a few kilobytes; past 2 MiB each block is a
// transparent huge page where the system offers them, so a list of 100k rows
// takes its memory in a dozen page faults instead of thousands.
class RowStore::Arena {
public:
    ~Arena()
    {
        for (void *block : m_blocks)
            std::free(block);
    }

    void *take(qsizetype need)   // `need` a multiple of 8
    {
        if (m_used + need > m_size)
            grow(need);
        char *at = m_at + m_used;
        m_used += need;
        return at;
    }
    const Stored *copy(const void *data, qsizetype n)
    {
        auto *stored = static_cast<Stored *>(take((qsizetype(offsetof(Stored, data)) + n + 7) & ~qsizetype(7)));
        stored->size = quint32(n);
        if (n > 0)
            std::memcpy(stored->data, data, size_t(n));
        return stored;
    }
    qint64 bytes() const { return m_bytes; }

private:
    static constexpr qsizetype kFirstBlock = 16 * 1024;
    static constexpr qsizetype kHugePage = 2 * 1024 * 1024;

    void grow(qsizetype need)
    {
        qsizetype size = m_blocks.empty() ? kFirstBlock : std::min(m_size * 2, kHugePage);
        size = std::max(size, (need + kFirstBlock - 1) / kFirstBlock * kFirstBlock);
        void *data;
        if (size >= kHugePage) {
            size = (size + kHugePage - 1) / kHugePage * kHugePage;
            data = std::aligned_alloc(size_t(kHugePage), size_t(size));
            if (data)
                madvise(data, size_t(size), MADV_HUGEPAGE);   // a hint: refused, the block is plain pages
        } else {
            data = std::malloc(size_t(size));
        }
        if (!data)
            throw std::bad_alloc();
        m_blocks.push_back(data);
        m_at = static_cast<char *>(data);
        m_size = size;
        m_used = 0;
        m_bytes += size;
    }

    std::vector<void *> m_blocks;
    char *m_at = nullptr;
    qsizetype m_size = 0;
    qsizetype m_used = 0;
    qint64 m_bytes = 0;
};

RowStore::RowStore() : m_arena(std::make_unique<Arena>()) {}
RowStore::~RowStore() = default;

void RowStore::reset(int columns)
{
    m_rows.clear();
    m_rows.shrink_to_fit();
    m_arena = std::make_unique<Arena>();
    m_others.clear();
    m_columns = columns;
}

void RowStore::appendRow()
{
    // Each row's cells are written here as it is appended.
    auto *row = static_cast<Cell *>(m_arena->take(qsizetype(sizeof(Cell)) * std::max(1, m_columns)));
    std::fill(row, row + m_columns, cellOf(NullOf, QMetaType::QString));
    m_rows.push_back(row);
}

void RowStore::removeRow(int row)
{
    m_rows.erase(m_rows.begin() + row);   // its cells stay with their block until the next reset
}

void RowStore::setNull(int row, int column)
{
    cell(row, column) = cellOf(NullOf, QMetaType::QString);
}

void RowStore::setInteger(int row, int column, qint64 value)
{
    if (fitsInCell(value))
        cell(row, column) = cellOf(LongLong, quint64(value));
    else
        setOther(row, column, QVariant(qlonglong(value)));
}

void RowStore::setReal(int row, int column, double value)
{
    cell(row, column) = quint64(reinterpret_cast<quintptr>(m_arena->copy(&value, sizeof value))) | Real;
}

void RowStore::setText(int row, int column, QByteArrayView utf8)
{
    cell(row, column) = quint64(reinterpret_cast<quintptr>(m_arena->copy(utf8.data(), utf8.size()))) | Text;
}

void RowStore::setBytes(int row, int column, QByteArrayView bytes)
{
    cell(row, column) = quint64(reinterpret_cast<quintptr>(m_arena->copy(bytes.data(), bytes.size()))) | Bytes;
}

void RowStore::setNullOf(int row, int column, QMetaType type)
{
    cell(row, column) = cellOf(NullOf, quint64(type.id()));
}

void RowStore::setInt(int row, int column, int value)
{
    cell(row, column) = cellOf(Int, quint64(qint64(value)));
}

void RowStore::setUnsigned(int row, int column, quint64 value)
{
    if (value < (quint64(1) << 52))
        cell(row, column) = smallOf(QMetaType::ULongLong, qint64(value));
    else
        setOther(row, column, QVariant(qulonglong(value)));
}

void RowStore::setBool(int row, int column, bool value)
{
    cell(row, column) = smallOf(QMetaType::Bool, value ? 1 : 0);
}

void RowStore::setMoment(int row, int column, QDate date, int msecsOfDay)
{
    const qint64 wallClock = (date.toJulianDay() - kEpochDay) * kMsecsPerDay + msecsOfDay;
    if (fitsInSmall(wallClock))
        cell(row, column) = smallOf(QMetaType::QDateTime, wallClock);
    else
        setOther(row, column, QDateTime(date, QTime::fromMSecsSinceStartOfDay(msecsOfDay)));
}

void RowStore::setOther(int row, int column, const QVariant &value)
{
    cell(row, column) = cellOf(Other, m_others.size());
    m_others.push_back(value);
}

void RowStore::setValue(int row, int column, const QVariant &value)
{
    const int type = value.metaType().id();
    if (isNullValue(value)) {
        cell(row, column) = cellOf(NullOf, quint64(type));
        return;
    }
    switch (type) {
    case QMetaType::LongLong: setInteger(row, column, value.toLongLong()); return;
    case QMetaType::Int: cell(row, column) = cellOf(Int, quint64(qint64(value.toInt()))); return;
    case QMetaType::Double: setReal(row, column, value.toDouble()); return;
    case QMetaType::QString: setText(row, column, static_cast<const QString *>(value.constData())->toUtf8()); return;
    case QMetaType::QByteArray: setBytes(row, column, *static_cast<const QByteArray *>(value.constData())); return;
    default: setOther(row, column, value); return;
    }
}

QVariant RowStore::value(int row, int column) const
{
    const Cell c = cell(row, column);
    switch (tagOf(c)) {
    case NullOf: {
        const int type = int(c >> 3);
        return type == QMetaType::UnknownType ? QVariant() : QVariant(QMetaType(type));
    }
    case LongLong: return QVariant(qlonglong(integerOf(c)));
    case Int: return QVariant(int(integerOf(c)));
    case Text: return QVariant(QString::fromUtf8(storedOf(c)->data, qsizetype(storedOf(c)->size)));
    case Bytes: return QVariant(QByteArray(storedOf(c)->data, qsizetype(storedOf(c)->size)));
    case Real: {
        double real;
        std::memcpy(&real, storedOf(c)->data, sizeof real);
        return QVariant(real);
    }
    case Other: return m_others[size_t(c >> 3)];
    case Small: {
        const qint64 v = smallValue(c);
        switch (smallType(c)) {
        case QMetaType::Bool: return QVariant(v != 0);
        case QMetaType::ULongLong: return QVariant(qulonglong(v));
        default: {
            const qint64 day = v >= 0 ? v / kMsecsPerDay : (v - kMsecsPerDay + 1) / kMsecsPerDay;
            return QVariant(QDateTime(QDate::fromJulianDay(kEpochDay + day),
                                      QTime::fromMSecsSinceStartOfDay(int(v - day * kMsecsPerDay))));
        }
        }
    }
    }
    return {};
}

QByteArrayView RowStore::utf8(int row, int column) const
{
    const Cell c = cell(row, column);
    return tagOf(c) == Text ? QByteArrayView(storedOf(c)->data, qsizetype(storedOf(c)->size)) : QByteArrayView();
}

bool RowStore::isText(int row, int column) const
{
    return tagOf(cell(row, column)) == Text;
}

qint64 RowStore::bytesHeld() const
{
    return m_arena->bytes() + qint64(m_rows.capacity() * sizeof(Cell *))
        + qint64(m_others.capacity() * sizeof(QVariant));
}

}   // namespace db
