/*
 * Runs a read straight on an SQLite connection and fills a RowStore without QSqlQuery. Prepared
 * statements are cached by their text. Each fetch prepares or reuses one, binds values by
 * position, copies the column names, steps through every row, and writes each cell with the
 * RowStore setter for its SQLite storage class. It then resets the statement and clears its
 * bindings so the cached one can serve the next call. A failure returns false and fills the
 * QSqlError out-parameter.
 */
#include "db/SqliteReader.h"

#include "db/RowStore.h"
#include "db/ValueMatch.h"

#include <sqlite3.h>

namespace db {

SqliteReader::SqliteReader(sqlite3 *handle) : m_handle(handle) {}

SqliteReader::~SqliteReader()
{
    // Every cached statement is finalized here; the connection handle itself is not closed.
    for (sqlite3_stmt *statement : std::as_const(m_statements))
        sqlite3_finalize(statement);
}

QSqlError SqliteReader::lastError() const
{
    return QSqlError(QStringLiteral("Unable to fetch row"), QString::fromUtf8(sqlite3_errmsg(m_handle)),
                     QSqlError::StatementError, QString::number(sqlite3_extended_errcode(m_handle)));
}

sqlite3_stmt *SqliteReader::prepared(const QString &statement, QSqlError &error)
{
    // A statement not yet cached gives null here.
    if (sqlite3_stmt *known = m_statements.value(statement))
        return known;
    // At the limit the whole cache is finalized and emptied, not just one entry, which bounds how
    // many statements stay prepared.
    if (m_statements.size() >= kMaxStatements) {
        for (sqlite3_stmt *old : std::as_const(m_statements))
            sqlite3_finalize(old);
        m_statements.clear();
    }
    const QByteArray text = statement.toUtf8();
    sqlite3_stmt *made = nullptr;
    if (sqlite3_prepare_v3(m_handle, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT, &made, nullptr)
        != SQLITE_OK) {
        error = lastError();
        // On failure `made` may be null, and finalizing null does nothing in SQLite.
        sqlite3_finalize(made);
        return nullptr;
    }
    m_statements.insert(statement, made);
    return made;
}

bool SqliteReader::bind(sqlite3_stmt *statement, const QVariantList &values)
{
    for (int k = 0; k < values.size(); ++k) {
        const QVariant &value = values[k];
        // SQLite parameter indexes start at 1.
        const int mark = k + 1;
        int result;
        // Nulls are checked first, then whole numbers, which go as int64. Anything not a double,
        // float or byte array is bound as the UTF-8 of its string form. SQLITE_TRANSIENT makes
        // SQLite copy the temporary bytes.
        if (isNullValue(value)) {
            result = sqlite3_bind_null(statement, mark);
        } else if (isWholeNumber(value)) {
            result = sqlite3_bind_int64(statement, mark, value.toLongLong());
        } else {
            switch (value.metaType().id()) {
            case QMetaType::Double:
            case QMetaType::Float: result = sqlite3_bind_double(statement, mark, value.toDouble()); break;
            case QMetaType::QByteArray: {
                const QByteArray bytes = value.toByteArray();
                result = sqlite3_bind_blob64(statement, mark, bytes.constData(), sqlite3_uint64(bytes.size()),
                                             SQLITE_TRANSIENT);
                break;
            }
            default: {
                const QByteArray text = value.toString().toUtf8();
                result = sqlite3_bind_text64(statement, mark, text.constData(), sqlite3_uint64(text.size()),
                                             SQLITE_TRANSIENT, SQLITE_UTF8);
            }
            }
        }
        if (result != SQLITE_OK)
            return false;
    }
    return true;
}

bool SqliteReader::fetch(const QString &statement, const QVariantList &values, RowStore &rows, QStringList &columnNames,
                         QSqlError &error)
{
    sqlite3_stmt *stmt = prepared(statement, error);
    if (!stmt)
        return false;
    // A count mismatch and a failed bind are both reported as "Parameter count mismatch" with
    // SQLite's message. Bindings already made are cleared.
    if (sqlite3_bind_parameter_count(stmt) != values.size() || !bind(stmt, values)) {
        error = QSqlError(QStringLiteral("Parameter count mismatch"), QString::fromUtf8(sqlite3_errmsg(m_handle)),
                          QSqlError::StatementError);
        sqlite3_clear_bindings(stmt);
        return false;
    }
    const int columns = sqlite3_column_count(stmt);
    columnNames.clear();
    for (int c = 0; c < columns; ++c)
        columnNames << QString::fromUtf8(sqlite3_column_name(stmt, c));
    // The row width is fixed before stepping, from the statement's column count.
    rows.reset(columns);
    int step;
    while ((step = sqlite3_step(stmt)) == SQLITE_ROW) {
        rows.appendRow();
        const int row = rows.rowCount() - 1;
        for (int c = 0; c < columns; ++c) {
            // Each cell is typed by its own value's storage class, so one column may mix integers,
            // texts and nulls across rows.
            switch (sqlite3_column_type(stmt, c)) {
            case SQLITE_INTEGER: rows.setInteger(row, c, sqlite3_column_int64(stmt, c)); break;
            case SQLITE_FLOAT: rows.setReal(row, c, sqlite3_column_double(stmt, c)); break;
            case SQLITE_TEXT: {
                const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, c));
                // SQLite's pointer is valid only until the next step or reset, so setText must
                // take the value now.
                rows.setText(row, c, QByteArrayView(text, sqlite3_column_bytes(stmt, c)));
                break;
            }
            case SQLITE_BLOB: {
                const auto *bytes = static_cast<const char *>(sqlite3_column_blob(stmt, c));
                rows.setBytes(row, c, QByteArrayView(bytes, sqlite3_column_bytes(stmt, c)));
                break;
            }
            default: rows.setNull(row, c);
            }
        }
    }
    // Any step result other than SQLITE_DONE ends the rows and sets the error. The rows read so
    // far stay in `rows`.
    const bool done = step == SQLITE_DONE;
    if (!done)
        error = lastError();
    // Reset and cleared whatever the outcome, so the cached statement carries no state or bound
    // values into the next fetch.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return done;
}

}   // namespace db
