/*
 * Buffers row values in column order and sends them as multi-row INSERT statements with positional
 * placeholders. add() passes QDateTime values through the connection's dialect and, whenever a
 * full batch is buffered, runs one statement prepared once for that row count and then reused.
 * flush() prepares a one-off statement sized to the leftover rows. execute() binds the whole
 * buffer, empties it and counts the rows; failures go to the connection's raise(), and the
 * destructor flushes while swallowing any exception.
 */
#include "app/BulkInsert.h"

#include "db/Connection.h"

#include <QDateTime>
#include <QSqlError>
#include <algorithm>

namespace {

// SQL Server takes at most 2100 parameters and 1000 rows per statement; staying
// well under keeps one statement form for every database.
constexpr int kMaxParameters = 2000;
constexpr int kMaxRows = 100;

} // namespace

BulkInsert::BulkInsert(db::Connection &connection, const QString &table, const QStringList &columns)
    : m_connection(connection),
      m_table(table),
      m_columns(columns),
      m_rowsPerStatement(std::clamp(kMaxParameters / int(std::max<qsizetype>(1, columns.size())), 1, kMaxRows)),
      m_full(connection.database())
{
    m_buffer.reserve(size_t(m_rowsPerStatement) * size_t(columns.size()));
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
    QString row = QStringLiteral("(");
    for (qsizetype c = 0; c < m_columns.size(); ++c)
        row += c == 0 ? QStringLiteral("?") : QStringLiteral(", ?");
    row += QLatin1Char(')');
    QString sql = QStringLiteral("INSERT INTO ") + m_table + QStringLiteral(" (") + m_columns.join(QStringLiteral(", "))
                  + QStringLiteral(") VALUES ");
    for (int r = 0; r < rows; ++r) {
        if (r > 0)
            sql += QStringLiteral(", ");
        sql += row;
    }
    return sql;
}

void BulkInsert::add(std::initializer_list<QVariant> values)
{
    add(std::vector<QVariant>(values));
}

void BulkInsert::add(const std::vector<QVariant> &values)
{
    Q_ASSERT(qsizetype(values.size()) == m_columns.size());
    for (const QVariant &v : values) {
        if (v.typeId() == QMetaType::QDateTime)
            m_buffer.push_back(m_connection.dialect().bindDateTime(v.toDateTime()));
        else
            m_buffer.push_back(v);
    }
    // The buffer is emptied each time it reaches this size, so equality is enough; only full
    // batches use the reused m_full.
    if (m_buffer.size() == size_t(m_rowsPerStatement) * size_t(m_columns.size())) {
        if (!m_fullPrepared) {
            if (!m_full.prepare(statement(m_rowsPerStatement)))
                m_connection.raise(m_full.lastError());
            m_fullPrepared = true;
        }
        execute(m_full, m_rowsPerStatement);
    }
}

void BulkInsert::flush()
{
    if (m_buffer.empty())
        return;
    const int rows = int(m_buffer.size() / size_t(m_columns.size()));
    // The leftover is always fewer rows than a batch, so it gets its own statement sized to
    // exactly those rows.
    QSqlQuery rest(m_connection.database());
    if (!rest.prepare(statement(rows)))
        m_connection.raise(rest.lastError());
    execute(rest, rows);
}

void BulkInsert::execute(QSqlQuery &query, int rows)
{
    for (size_t i = 0; i < m_buffer.size(); ++i)
        query.bindValue(int(i), m_buffer[i]);
    // Emptied before exec, so the rows of a failed statement are not sent again by a later flush()
    // or by the destructor.
    m_buffer.clear();
    if (!query.exec())
        m_connection.raise(query.lastError());
    m_written += rows;
}
