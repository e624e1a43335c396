#include "logic/BulkInsert.h"

#include "db/Connection.h"

#include <QDateTime>
#include <QSqlError>
#include <algorithm>

namespace {

// Qt's SQLite driver looks each parameter up by position, at a cost that grows
// with the statement's parameter count: a few hundred per statement is the
// sweet spot (and far below SQL Server's limit of 2100).
constexpr int kMaxParameters = 200;
constexpr int kMaxRows = 50;

}   // namespace

BulkInsert::BulkInsert(db::Connection &connection, const QString &table, const QStringList &columns)
    : m_connection(connection), m_table(table), m_columns(columns),
      m_rowsPerStatement(std::clamp(kMaxParameters / int(std::max<qsizetype>(1, columns.size())), 1, kMaxRows)),
      m_full(connection.database())
{
    m_buffer.reserve(m_rowsPerStatement * columns.size());
}

BulkInsert::~BulkInsert()
{
    try {
        flush();
    } catch (...) {
        // Errors reach the caller through an explicit flush(); a destructor must not throw.
    }
}

QString BulkInsert::statement(int rows) const
{
    QString row = QStringLiteral("(?");
    for (qsizetype c = 1; c < m_columns.size(); ++c)
        row += QStringLiteral(", ?");
    row += QLatin1Char(')');
    QStringList rowList;
    for (int r = 0; r < rows; ++r)
        rowList << row;
    return QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
        .arg(m_table, m_columns.join(QStringLiteral(", ")), rowList.join(QStringLiteral(", ")));
}

QVariant BulkInsert::bindable(const QVariant &value) const
{
    switch (value.metaType().id()) {
    case QMetaType::UnknownType: return QVariant(QMetaType::fromType<QString>());   // a null every driver accepts
    case QMetaType::QDateTime: return m_connection.dialect().bindDateTime(value.toDateTime());
    default: return value;
    }
}

void BulkInsert::add(std::initializer_list<QVariant> values)
{
    Q_ASSERT(qsizetype(values.size()) == m_columns.size());
    for (const QVariant &v : values)
        m_buffer.append(bindable(v));
    if (m_buffer.size() < m_rowsPerStatement * m_columns.size())
        return;
    if (!m_fullPrepared) {
        if (!m_full.prepare(statement(m_rowsPerStatement)))
            m_connection.raise(m_full.lastError());
        m_fullPrepared = true;
    }
    execute(m_full);
}

void BulkInsert::flush()
{
    if (m_buffer.isEmpty())
        return;
    QSqlQuery rest(m_connection.database());
    if (!rest.prepare(statement(int(m_buffer.size() / m_columns.size()))))
        m_connection.raise(rest.lastError());
    execute(rest);
}

void BulkInsert::execute(QSqlQuery &query)
{
    for (qsizetype i = 0; i < m_buffer.size(); ++i)
        query.bindValue(int(i), m_buffer[i]);
    m_buffer.clear();
    if (!query.exec())
        m_connection.raise(query.lastError());
}
