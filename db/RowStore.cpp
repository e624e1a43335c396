#include "db/RowStore.h"

#include "db/ValueMatch.h"

#include <algorithm>
#include <cstring>

namespace db {

namespace {

enum Form : quint8 { Null, Integer, Real, Text, Bytes, Other };

constexpr int kCellBlockBytes = 96 * 1024;   // under malloc's mmap threshold

}   // namespace

struct RowStore::Cell {
    union {
        qint64 integer;
        double real;
        const char *data;
        quint64 other;   // index into m_others
    };
    quint32 size = 0;
    quint16 type = QMetaType::QString;
    quint8 form = Null;

    Cell() : integer(0) {}
};

// Bytes of texts and blobs, in blocks that never move once written.
class RowStore::Arena {
public:
    const char *copy(QByteArrayView data)
    {
        const qsizetype n = data.size();
        if (n == 0)
            return "";
        if (n > kBlock / 4) {
            m_large.push_back(std::make_unique<char[]>(size_t(n)));
            m_largeBytes += n;
            std::memcpy(m_large.back().get(), data.data(), size_t(n));
            return m_large.back().get();
        }
        if (m_used + n > kBlock) {
            m_blocks.push_back(std::make_unique<char[]>(kBlock));
            m_used = 0;
        }
        char *at = m_blocks.back().get() + m_used;
        std::memcpy(at, data.data(), size_t(n));
        m_used += n;
        return at;
    }
    qint64 bytes() const { return qint64(m_blocks.size()) * kBlock + m_largeBytes; }

private:
    static constexpr qsizetype kBlock = 64 * 1024;
    std::vector<std::unique_ptr<char[]>> m_blocks;
    std::vector<std::unique_ptr<char[]>> m_large;
    qsizetype m_used = kBlock;
    qint64 m_largeBytes = 0;
};

RowStore::RowStore() : m_arena(std::make_unique<Arena>()) {}
RowStore::~RowStore() = default;

void RowStore::reset(int columns)
{
    m_rows.clear();
    m_rows.shrink_to_fit();
    m_cellBlocks.clear();
    m_arena = std::make_unique<Arena>();
    m_others.clear();
    m_columns = columns;
    m_rowsPerBlock = std::max(1, kCellBlockBytes / int(sizeof(Cell)) / std::max(1, columns));
    m_freeInBlock = 0;
}

void RowStore::appendRow()
{
    if (m_freeInBlock == 0) {
        m_cellBlocks.push_back(std::make_unique<Cell[]>(size_t(m_rowsPerBlock) * size_t(std::max(1, m_columns))));
        m_freeInBlock = m_rowsPerBlock;
    }
    m_rows.push_back(m_cellBlocks.back().get() + size_t(m_rowsPerBlock - m_freeInBlock) * size_t(m_columns));
    --m_freeInBlock;
}

void RowStore::removeRow(int row)
{
    m_rows.erase(m_rows.begin() + row);   // its cells stay with their block until the next reset
}

RowStore::Cell &RowStore::cell(int row, int column)
{
    return m_rows[size_t(row)][column];
}

const RowStore::Cell &RowStore::cell(int row, int column) const
{
    return m_rows[size_t(row)][column];
}

void RowStore::setNull(int row, int column)
{
    Cell &c = cell(row, column);
    c.form = Null;
    c.type = QMetaType::QString;
}

void RowStore::setInteger(int row, int column, qint64 value)
{
    Cell &c = cell(row, column);
    c.form = Integer;
    c.type = QMetaType::LongLong;
    c.integer = value;
}

void RowStore::setReal(int row, int column, double value)
{
    Cell &c = cell(row, column);
    c.form = Real;
    c.type = QMetaType::Double;
    c.real = value;
}

void RowStore::setCopied(int row, int column, QByteArrayView data, int form, int type)
{
    Cell &c = cell(row, column);
    c.data = m_arena->copy(data);
    c.size = quint32(data.size());
    c.form = quint8(form);
    c.type = quint16(type);
}

void RowStore::setText(int row, int column, QByteArrayView utf8)
{
    setCopied(row, column, utf8, Text, QMetaType::QString);
}

void RowStore::setBytes(int row, int column, QByteArrayView bytes)
{
    setCopied(row, column, bytes, Bytes, QMetaType::QByteArray);
}

void RowStore::setValue(int row, int column, const QVariant &value)
{
    const int type = value.metaType().id();
    Cell &c = cell(row, column);
    if (isNullValue(value)) {
        c.form = Null;
        c.type = quint16(type);
        return;
    }
    switch (type) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Bool:
        c.form = Integer;
        c.type = quint16(type);
        c.integer = value.toLongLong();
        return;
    case QMetaType::Double:
        c.form = Real;
        c.type = quint16(type);
        c.real = value.toDouble();
        return;
    case QMetaType::QString: setText(row, column, static_cast<const QString *>(value.constData())->toUtf8()); return;
    case QMetaType::QByteArray: setBytes(row, column, *static_cast<const QByteArray *>(value.constData())); return;
    default:
        c.form = Other;
        c.type = quint16(type);
        c.other = m_others.size();
        m_others.push_back(value);
        return;
    }
}

QVariant RowStore::value(int row, int column) const
{
    const Cell &c = cell(row, column);
    switch (c.form) {
    case Null: return c.type == QMetaType::UnknownType ? QVariant() : QVariant(QMetaType(c.type));
    case Integer:
        switch (c.type) {
        case QMetaType::Int: return QVariant(int(c.integer));
        case QMetaType::UInt: return QVariant(uint(c.integer));
        case QMetaType::Short: return QVariant::fromValue(short(c.integer));
        case QMetaType::UShort: return QVariant::fromValue(ushort(c.integer));
        case QMetaType::Bool: return QVariant(c.integer != 0);
        default: return QVariant(qlonglong(c.integer));
        }
    case Real: return QVariant(c.real);
    case Text: return QVariant(QString::fromUtf8(c.data, qsizetype(c.size)));
    case Bytes: return QVariant(QByteArray(c.data, qsizetype(c.size)));
    case Other: return m_others[size_t(c.other)];
    }
    return {};
}

QByteArrayView RowStore::utf8(int row, int column) const
{
    const Cell &c = cell(row, column);
    return c.form == Text ? QByteArrayView(c.data, qsizetype(c.size)) : QByteArrayView();
}

bool RowStore::isText(int row, int column) const
{
    return cell(row, column).form == Text;
}

qint64 RowStore::bytesHeld() const
{
    const qint64 cells = qint64(m_cellBlocks.size()) * m_rowsPerBlock * std::max(1, m_columns) * qint64(sizeof(Cell));
    return cells + m_arena->bytes() + qint64(m_rows.capacity() * sizeof(Cell *))
        + qint64(m_others.capacity() * sizeof(QVariant));
}

}   // namespace db
