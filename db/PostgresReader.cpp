/*
 * Reads query results straight from the libpq session under Qt's QPSQL driver into a RowStore.
 * postgresHandle takes the session out of the driver. PostgresReader keeps one server-side
 * prepared statement per statement text in m_statements, sends values as text parameters with
 * PQexecPrepared, and on a stale-plan refusal forgets the statement and retries once. read types
 * each column by its OID through kindOf and fills the store cell by cell through readValue:
 * timestamps in a fixed shape take a fast path, and other values take fallbacks shaped after the
 * driver's own conversions.
 */
#include "db/PostgresReader.h"

#include "db/RowStore.h"
#include "db/SqlText.h"
#include "db/ValueMatch.h"

#include <QDateTime>
#include <QSqlDriver>
#include <cstdlib>
#include <libpq-fe.h>

namespace db {

namespace {

// How Qt's PostgreSQL driver types a column, by the type's OID.
enum class Kind { Text, Int, BigInt, Real, Bool, Moment, Date, Time, Bytes };

// Unlisted OIDs fall to Text, so any other type arrives as the server's text.
Kind kindOf(Oid type)
{
    switch (type) {
    case 16: return Kind::Bool;
    case 17: return Kind::Bytes;
    case 20: return Kind::BigInt;
    case 21:     // int2
    case 23:     // int4
    case 24:     // regproc
    case 28:     // xid
    case 29:     // cid
    case 2278:   // the driver's own list holds this one among the integers
        return Kind::Int;
    case 700:
    case 701:
    case 1700: return Kind::Real;
    case 702:
    case 703:
    case 1082: return Kind::Date;
    case 1083:
    case 1266: return Kind::Time;
    case 1114:
    case 1184: return Kind::Moment;
    default: return Kind::Text;
    }
}

// The type a null of the column carries, so a null keeps its column's type.
QMetaType nullTypeOf(Kind kind)
{
    switch (kind) {
    case Kind::Text: return QMetaType::fromType<QString>();
    case Kind::Int: return QMetaType::fromType<int>();
    case Kind::BigInt: return QMetaType::fromType<qlonglong>();
    case Kind::Real: return QMetaType::fromType<double>();
    case Kind::Bool: return QMetaType::fromType<bool>();
    case Kind::Moment: return QMetaType::fromType<QDateTime>();
    case Kind::Date: return QMetaType::fromType<QDate>();
    case Kind::Time: return QMetaType::fromType<QTime>();
    case Kind::Bytes: return QMetaType::fromType<QByteArray>();
    }
    return {};
}

// PostgreSQL refusals that mean a prepared statement no longer fits: its plan
// outlived a change of a table, or the session lost it.
bool isStalePreparedState(const QString &state)
{
    return state == QLatin1String("0A000") || state == QLatin1String("26000");
}

// Parses exactly count ASCII digits into value; it returns false at the first non-digit and leaves
// value partial.
bool readDigits(const char *text, int count, int &value)
{
    value = 0;
    for (int k = 0; k < count; ++k) {
        const char c = text[k];
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

// "yyyy-MM-dd HH:mm:ss" with up to three digits of a second, the shape of a
// timestamp(3) column; anything else is left to the driver's own reading.
bool readMoment(const char *text, int length, QDate &date, int &msecs)
{
    // Lengths 19 (no fraction) and 21 to 23 (one to three fraction digits) are accepted. Length 20
    // would be a dot with nothing after it. A longer text, such as one with an offset, goes to
    // driverMoment.
    if (length < 19 || length == 20 || length > 23)
        return false;
    int year, month, day, hour, minute, second, fraction = 0;
    if (!readDigits(text, 4, year) || text[4] != '-' || !readDigits(text + 5, 2, month) || text[7] != '-'
        || !readDigits(text + 8, 2, day) || text[10] != ' ' || !readDigits(text + 11, 2, hour) || text[13] != ':'
        || !readDigits(text + 14, 2, minute) || text[16] != ':' || !readDigits(text + 17, 2, second))
        return false;
    if (length > 19 && (text[19] != '.' || !readDigits(text + 20, length - 20, fraction)))
        return false;
    // Scales the fraction by its digit count, so ".5", ".50" and ".500" all give 500 ms. Index 0
    // is used only when there is no fraction, which stays 0.
    static constexpr int kScale[] = {1, 100, 10, 1};
    date = QDate(year, month, day);
    if (!date.isValid() || hour > 23 || minute > 59 || second > 59)
        return false;
    // For 12:34:56.7 this gives ((12*60+34)*60+56)*1000 + 700 = 45296700.
    msecs = ((hour * 60 + minute) * 60 + second) * 1000 + fraction * kScale[length > 19 ? length - 20 : 0];
    return true;
}

// A moment as Qt's PostgreSQL driver reads one: an offset "+hh" completed to
// "+hh:00", the ISO text parsed and brought to local time.
QDateTime driverMoment(const char *text)
{
    QString moment = QString::fromLatin1(text);
    if (moment.size() < 10)
        return {};
    // Three characters from the end is where the sign of a two-digit offset such as "+02" stands;
    // the ISO reader needs the minutes added.
    const QChar sign = moment[moment.size() - 3];
    if (sign == u'-' || sign == u'+')
        moment += QLatin1String(":00");
    return QDateTime::fromString(moment, Qt::ISODate).toLocalTime();
}

QVariant driverReal(const char *text, int length)
{
    bool ok;
    // Number text is tried first. The special float words fall through to the case-insensitive
    // comparisons below. Anything else gives an invalid QVariant.
    const double value = QByteArrayView(text, length).toDouble(&ok);
    if (ok)
        return value;
    if (qstricmp(text, "NaN") == 0)
        return qQNaN();
    if (qstricmp(text, "Infinity") == 0)
        return qInf();
    if (qstricmp(text, "-Infinity") == 0)
        return -qInf();
    return {};
}

void readValue(Kind kind, const char *text, int length, RowStore &rows, int row, int column)
{
    switch (kind) {
    case Kind::Text: rows.setText(row, column, QByteArrayView(text, length)); return;
    // libpq ends each value with a terminating zero, so atoi needs no length.
    case Kind::Int: rows.setInt(row, column, std::atoi(text)); return;
    case Kind::BigInt:
        // A leading minus picks the signed setter; any other text goes through toULongLong to the
        // unsigned setter.
        if (text[0] == '-')
            rows.setInteger(row, column, QByteArrayView(text, length).toLongLong());
        else
            rows.setUnsigned(row, column, QByteArrayView(text, length).toULongLong());
        return;
    case Kind::Real: {
        const QVariant real = driverReal(text, length);
        // An unparsable real is stored as its invalid QVariant rather than as zero.
        if (real.isValid())
            rows.setReal(row, column, real.toDouble());
        else
            rows.setValue(row, column, real);
        return;
    }
    // Only a value whose text starts with 't' reads as true.
    case Kind::Bool: rows.setBool(row, column, text[0] == 't'); return;
    case Kind::Moment: {
        QDate date;
        int msecs;
        // The fixed-shape reader builds no QString; any other shape, offsets included, takes the
        // slower driver-like path.
        if (readMoment(text, length, date, msecs))
            rows.setMoment(row, column, date, msecs);
        else
            rows.setValue(row, column, driverMoment(text));
        return;
    }
    case Kind::Date: rows.setValue(row, column, QDate::fromString(QString::fromLatin1(text), Qt::ISODate)); return;
    case Kind::Time: rows.setValue(row, column, QTime::fromString(QString::fromLatin1(text), Qt::ISODate)); return;
    case Kind::Bytes: {
        size_t size = 0;
        // bytea arrives escaped. The unescaped copy is handed to the store and then freed with
        // libpq's allocator.
        unsigned char *bytes = PQunescapeBytea(reinterpret_cast<const unsigned char *>(text), &size);
        rows.setBytes(row, column, QByteArrayView(reinterpret_cast<const char *>(bytes), qsizetype(size)));
        PQfreemem(bytes);
        return;
    }
    }
}

// A value as text for the server, which reads it as its parameter's type.
QByteArray parameterText(const QVariant &value)
{
    // Bytes are sent in PostgreSQL's hex bytea form, a \x prefix and two hex digits per byte.
    // Every other value is sent as its QVariant string in UTF-8.
    if (value.metaType().id() == QMetaType::QByteArray)
        return "\\x" + static_cast<const QByteArray *>(value.constData())->toHex();
    return value.toString().toUtf8();
}

}   // namespace

pg_conn *postgresHandle(const QSqlDatabase &database)
{
    // Returns null for an invalid database, a missing driver or a handle that is not a libpq
    // connection, so the call also serves as a PostgreSQL test.
    if (!database.isValid() || !database.driver())
        return nullptr;
    const QVariant handle = database.driver()->handle();
    // Qt names the type after libpq's struct or its typedef, by version.
    if (!handle.isValid()
        || (qstrcmp(handle.typeName(), "pg_conn*") != 0 && qstrcmp(handle.typeName(), "PGconn*") != 0))
        return nullptr;
    // The QVariant holds the pointer itself; this reads it out of the variant's storage.
    return *static_cast<pg_conn *const *>(handle.constData());
}

PostgresReader::PostgresReader(pg_conn *handle) : m_handle(handle) {}

QSqlError PostgresReader::failure(pg_result *result, const char *what) const
{
    // As Qt's driver words it: the server's message, then its SQLSTATE.
    QString said = QString::fromUtf8(PQerrorMessage(m_handle));
    QString state;
    // Without a result there is no SQLSTATE, and the native code stays empty.
    if (result) {
        state = QString::fromLatin1(PQresultErrorField(result, PG_DIAG_SQLSTATE));
        said += u'(' + state + u')';
    }
    return QSqlError(QString::fromLatin1(what), said, QSqlError::StatementError, state);
}

void PostgresReader::deallocate(const QList<QByteArray> &names)
{
    // Skipped on a broken session; all DEALLOCATEs go in one round trip, and their outcome is
    // discarded.
    if (names.isEmpty() || PQstatus(m_handle) != CONNECTION_OK)
        return;
    QByteArray statements;
    for (const QByteArray &name : names)
        statements += "DEALLOCATE " + name + ';';
    PQclear(PQexec(m_handle, statements.constData()));
}

PostgresReader::Prepared PostgresReader::prepared(const QString &statement, QSqlError &error)
{
    // The cache is keyed by the statement text as given, before its marks are numbered.
    if (const auto known = m_statements.constFind(statement); known != m_statements.constEnd())
        return *known;
    // At the limit every cached statement is dropped at once, not only the oldest, and the one
    // about to be made starts a fresh cache.
    if (m_statements.size() >= kMaxStatements) {
        QList<QByteArray> names;
        for (const Prepared &old : std::as_const(m_statements))
            names << old.name;
        deallocate(names);
        m_statements.clear();
    }
    Prepared made;
    // numberedMarks gives the text sent to the server and stores the count of marks in made.marks;
    // fetch checks that count against the values.
    const QByteArray text = sqltext::numberedMarks(statement, made.marks).toUtf8();
    // m_made only grows, so a name is never reused within this reader, even after a deallocation.
    const QByteArray name = "tarnelo_read_" + QByteArray::number(++m_made);
    PGresult *result = PQprepare(m_handle, name.constData(), text.constData(), 0, nullptr);
    if (PQresultStatus(result) != PGRES_COMMAND_OK) {
        error = failure(result, "Unable to prepare statement");
        PQclear(result);
        // An empty Prepared tells fetch that preparing failed, with error already set.
        return {};
    }
    PQclear(result);
    made.name = name;
    m_statements.insert(statement, made);
    return made;
}

bool PostgresReader::fetch(const QString &statement, const QVariantList &values, RowStore &rows,
                           QStringList &columnNames, std::vector<bool> &moments, QSqlError &error)
{
    // texts owns each parameter's bytes for the whole call, and parameters points into it. A value
    // that isNullValue judges null stays a null pointer, which libpq sends as SQL NULL.
    std::vector<QByteArray> texts(size_t(values.size()));
    std::vector<const char *> parameters(size_t(values.size()), nullptr);
    for (qsizetype k = 0; k < values.size(); ++k)
        if (!isNullValue(values[k])) {
            texts[size_t(k)] = parameterText(values[k]);
            parameters[size_t(k)] = texts[size_t(k)].constData();
        }
    // At most two passes. The second runs only after a stale statement was removed from the cache
    // and deallocated, so prepared() makes it anew.
    for (int attempt = 0;; ++attempt) {
        const Prepared statementPrepared = prepared(statement, error);
        if (statementPrepared.name.isEmpty())
            return false;
        // Checked before sending, so a wrong count never reaches the server.
        if (statementPrepared.marks != values.size()) {
            error = QSqlError(QStringLiteral("Parameter count mismatch"),
                              QStringLiteral("%1 values for %2 marks").arg(values.size()).arg(statementPrepared.marks),
                              QSqlError::StatementError);
            return false;
        }
        PGresult *result = PQexecPrepared(m_handle, statementPrepared.name.constData(), int(values.size()),
                                          parameters.data(), nullptr, nullptr, 0);
        const ExecStatusType status = PQresultStatus(result);
        // COMMAND_OK is accepted too, for a statement that returns no rows; read then finds no
        // columns.
        if (status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK) {
            read(result, rows, columnNames, moments);
            PQclear(result);
            return true;
        }
        error = failure(result, "Unable to fetch rows");
        PQclear(result);
        // Any other refusal, or a second stale one, ends the call with error as set.
        if (attempt > 0 || !isStalePreparedState(error.nativeErrorCode()))
            return false;
        m_statements.remove(statement);
        deallocate({statementPrepared.name});
    }
}

void PostgresReader::read(pg_result *result, RowStore &rows, QStringList &columnNames, std::vector<bool> &moments)
{
    // Each column's kind and null type are worked out once, before the rows are read.
    const int columns = PQnfields(result);
    std::vector<Kind> kinds;
    std::vector<QMetaType> nullTypes;
    columnNames.clear();
    moments.clear();
    for (int c = 0; c < columns; ++c) {
        columnNames << QString::fromUtf8(PQfname(result, c));
        kinds.push_back(kindOf(PQftype(result, c)));
        nullTypes.push_back(nullTypeOf(kinds.back()));
        moments.push_back(kinds.back() == Kind::Moment);
    }
    // reset discards what the store held. Rows are then appended in result order, so store row r
    // is result row r.
    rows.reset(columns);
    const int count = PQntuples(result);
    for (int r = 0; r < count; ++r) {
        rows.appendRow();
        for (int c = 0; c < columns; ++c) {
            if (PQgetisnull(result, r, c))
                rows.setNullOf(r, c, nullTypes[size_t(c)]);
            else
                readValue(kinds[size_t(c)], PQgetvalue(result, r, c), PQgetlength(result, r, c), rows, r, c);
        }
    }
}

}   // namespace db
