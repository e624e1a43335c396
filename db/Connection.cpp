/*
 * Wraps one named Qt SQL connection to SQLite, PostgreSQL or SQL Server. setSettings picks the
 * dialect, and open() configures the driver, checks the database file and the program's tables,
 * and builds a native reader for the session when one is available. Every statement goes through
 * run or fetch. Both first check that the session is open and, for SQLite, that the path still
 * leads to the file that was opened, then convert the bound values. Any driver failure becomes a
 * DbError through reported(), which decides whether the session survived, closes it if not, and
 * emits error() before the caller throws. Transactions may carry restore statements that
 * endTransaction runs once, after the transaction ends.
 */
#include "db/Connection.h"

#include "db/DbError.h"
#include "db/FailureText.h"
#include "db/PostgresReader.h"
#include "db/RowStore.h"
#include "db/SqliteFunctions.h"
#include "db/SqliteReader.h"

#include <QAtomicInt>
#include <QFileInfo>
#include <QSet>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <utility>

namespace db {

namespace {

// Gives each Connection its own key in Qt's process-wide connection registry, e.g. "tarnelo-0"
// then "tarnelo-1". The atomic counter keeps the keys distinct even when connections are made on
// several threads.
QString nextConnectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("tarnelo-%1").arg(counter.fetchAndAddRelaxed(1));
}

// An ODBC connection-string value, braced so that ';' or '}' in it cannot end it early.
QString odbcValue(const QString &value)
{
    // Example: a}b becomes {a}}b}. Doubling '}' is the escape inside braces, and a ';' needs none
    // once braced.
    QString escaped = value;
    escaped.replace(u'}', QStringLiteral("}}"));
    return u'{' + escaped + u'}';
}

// PostgreSQL's SQLSTATE classes that mean the session is gone.
bool isConnectionLossState(const QString &state)
{
    // Class 08 is connection exceptions; 57P01, 57P02 and 57P03 are admin shutdown, crash shutdown
    // and cannot connect now.
    return state.startsWith(QLatin1String("08")) || state == QLatin1String("57P01") || state == QLatin1String("57P02")
        || state == QLatin1String("57P03");
}

// The statement listing the tables a session sees, as each database names them.
QString tableNamesStatement(Driver driver)
{
    // PostgreSQL is limited to the schemas on the search path, without the implicit ones; SQL
    // Server lists base tables only, leaving out views. Any other driver gets an empty statement.
    switch (driver) {
    case Driver::SQLite: return QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'");
    case Driver::PostgreSQL:
        return QStringLiteral("SELECT table_name FROM information_schema.tables "
                              "WHERE table_schema = ANY (current_schemas(false))");
    case Driver::SqlServer:
        return QStringLiteral("SELECT TABLE_NAME FROM INFORMATION_SCHEMA.TABLES WHERE TABLE_TYPE = 'BASE TABLE'");
    }
    return {};
}

}   // namespace

// Starts with a SQLite dialect, so m_dialect is set even before any settings arrive.
Connection::Connection(QObject *parent)
    : QObject(parent), m_dialect(Dialect::create(Driver::SQLite)), m_name(nextConnectionName())
{}

Connection::~Connection()
{
    forgetSession();
    if (QSqlDatabase::contains(m_name)) {
        QSqlDatabase::database(m_name, false).close();
        QSqlDatabase::removeDatabase(m_name);
    }
}

void Connection::setSettings(const ConnectionSettings &settings)
{
    // The dialect is rebuilt only when the driver changes. The new settings reach the driver only
    // at the next open(), which calls configure.
    if (settings.driver != m_settings.driver || !m_dialect)
        m_dialect = Dialect::create(settings.driver);
    m_settings = settings;
}

QSqlDatabase Connection::database() const
{
    // false: looking the connection up does not open it.
    return QSqlDatabase::database(m_name, false);
}

void Connection::configure(QSqlDatabase &database) const
{
    const ConnectionSettings &s = m_settings;
    switch (s.driver) {
    case Driver::SQLite:
        database.setDatabaseName(s.database);
        database.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(s.lockWaitMilliseconds));
        break;
    case Driver::PostgreSQL:
        database.setHostName(s.server);
        if (s.port > 0)
            database.setPort(s.port);
        database.setDatabaseName(s.database);
        database.setUserName(s.user);
        database.setPassword(s.password);
        database.setConnectOptions(QStringLiteral("connect_timeout=%1").arg(s.connectTimeoutSeconds));
        break;
    case Driver::SqlServer: {
        // "host,port\INSTANCE": a port, when given, wins over the instance name.
        QString host = s.server, instance, port;
        if (const qsizetype slash = host.indexOf(u'\\'); slash >= 0) {
            instance = host.mid(slash + 1);
            host.truncate(slash);
        }
        if (const qsizetype comma = host.indexOf(u','); comma >= 0) {
            port = host.mid(comma + 1).trimmed();
            host.truncate(comma);
        }
        QStringList parts{QStringLiteral("DRIVER=") + odbcValue(s.odbcDriver)};
        const bool freeTds = s.odbcDriver.contains(QLatin1String("FreeTDS"), Qt::CaseInsensitive);
        // FreeTDS gets the host and port under separate keys, and keeps the instance in SERVER
        // only when no port was given. Other ODBC drivers receive the server text unchanged.
        if (freeTds) {
            parts << QStringLiteral("SERVER=")
                    + odbcValue(port.isEmpty() && !instance.isEmpty() ? host + u'\\' + instance : host);
            if (!port.isEmpty())
                parts << QStringLiteral("PORT=") + port;
            parts << QStringLiteral("TDS_Version=7.4") << QStringLiteral("ClientCharset=UTF-8");
        } else {
            parts << QStringLiteral("SERVER=") + odbcValue(s.server);
        }
        parts << QStringLiteral("DATABASE=") + odbcValue(s.database) << QStringLiteral("UID=") + odbcValue(s.user)
              << QStringLiteral("PWD=") + odbcValue(s.password);
        database.setDatabaseName(parts.join(u';'));
        database.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1").arg(s.connectTimeoutSeconds));
        break;
    }
    }
}

void Connection::open()
{
    if (isOpen())
        return;
    // Readers built for an earlier session hold that session's handles, so they are dropped before
    // anything else.
    forgetSession();
    m_warnings.clear();
    QSqlDatabase db = database();
    // When the registered connection uses another Qt driver, after a driver change, it is removed
    // and added again. The local handle is cleared first so that no copy of it is alive during the
    // removal.
    if (db.isValid() && db.driverName() != m_dialect->qtDriverName()) {
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }
    if (!QSqlDatabase::contains(m_name))
        db = QSqlDatabase::addDatabase(m_dialect->qtDriverName(), m_name);
    // SQLite would create a missing file: an empty database in place of the one the settings name.
    if (m_requireSchema && fileGone())
        refuse(DbError(databaseFileText(FileState::Missing, m_settings.database), false));
    // Configured on every open, so settings changed since the last open take effect.
    configure(db);
    if (!db.open())
        refuse(DbError::fromDatabase(db.lastError(), false, m_schema, m_settings.database));
    if (m_requireSchema)
        checkProgramTables();
    if (m_settings.driver == Driver::SQLite) {
        // Records the identity of the file that was opened, which requireOpen compares against on
        // every statement.
        m_file = FileIdentity::of(m_settings.database);
        registerUnicodeUpper(db);
        m_sqliteReader = std::make_unique<SqliteReader>(sqliteHandle(db));
    } else if (pg_conn *session = postgresHandle(db)) {
        m_postgresReader = std::make_unique<PostgresReader>(session);
    }
    // connected() is reached only when no check threw; every refusal above closes the connection
    // and throws instead.
    m_open = true;
    checkCharacterType();
    emit connected();
}

void Connection::refuse(const DbError &failure)
{
    // Leaves the connection closed and reports the session as not alive before throwing, so a
    // failed open never leaves a half-open state.
    closeDatabase();
    m_open = false;
    emit error(failure.text(), false);
    throw failure;
}

bool Connection::fileGone() const
{
    const QString &file = m_settings.database;
    // An empty name and ":memory:" are not files, and only SQLite has a file to lose.
    return m_settings.driver == Driver::SQLite && !file.isEmpty() && file != QLatin1String(":memory:")
        && !QFileInfo::exists(file);
}

void Connection::checkProgramTables()
{
    if (!m_schema)
        return;
    QSqlQuery listing(database());
    // A file that is not a database at all fails here, at its first read.
    if (!listing.exec(tableNamesStatement(m_settings.driver)))
        refuse(DbError::fromDatabase(listing.lastError(), false, m_schema, m_settings.database));
    QSet<QString> present;
    // Names are compared in lower case because the databases differ in how they fold the case of
    // table names.
    while (listing.next())
        present.insert(listing.value(0).toString().toLower());
    QStringList missing;
    for (const TableDef &table : m_schema->tables())
        if (!present.contains(table.name.toLower()))
            missing << table.name;
    // The listing is released before refuse, which may close the database.
    listing.finish();
    // The third argument tells whether none of the program's tables were found, e.g. 12 missing of
    // 12, and the fourth whether the database is a SQLite file.
    if (!missing.isEmpty())
        refuse(DbError(foreignDatabaseText(m_settings.database, missing,
                                           missing.size() == qsizetype(m_schema->tables().size()),
                                           m_settings.driver == Driver::SQLite),
                       false));
}

void Connection::checkCharacterType()
{
    if (m_settings.driver != Driver::PostgreSQL)
        return;
    // Whether upper() folds an accented letter is what the filters need; the
    // database's own settings only go into the text.
    QSqlQuery probe(database());
    // Stays silent when the probe fails or upper() folds the accents; a warning is added only when
    // the comparison comes back false.
    if (!probe.exec(QStringLiteral("SELECT upper('ção') = 'ÇÃO', datctype, pg_encoding_to_char(encoding) "
                                   "FROM pg_database WHERE datname = current_database()"))
        || !probe.next() || probe.value(0).toBool())
        return;
    m_warnings << tr("A base de dados \"%1\" do servidor PostgreSQL não converte as letras acentuadas em maiúsculas "
                     "(tipo de caracteres \"%2\", codificação %3): os filtros com letras acentuadas não encontram "
                     "registos; os outros funcionam. Peça ao administrador da base de dados que a recrie com um tipo "
                     "de caracteres UTF-8 (por exemplo C.UTF-8 ou pt_PT.UTF-8) e copie para ela os dados.")
                      .arg(m_settings.database, probe.value(1).toString(), probe.value(2).toString());
}

void Connection::close()
{
    // disconnected() fires only when the connection goes from open to closed, so closing twice
    // emits it once.
    const bool wasOpen = m_open;
    m_open = false;
    closeDatabase();
    if (wasOpen)
        emit disconnected();
}

void Connection::forgetSession()
{
    m_sqliteReader.reset();
    m_postgresReader.reset();
}

void Connection::closeDatabase()
{
    forgetSession();
    // Clearing the file identity turns off the file check in requireOpen. Pending restore
    // statements are dropped along with the session they belong to.
    m_file = {};
    m_inTransaction = false;
    m_afterTransaction.clear();
    if (QSqlDatabase::contains(m_name))
        database().close();
}

bool Connection::isOpen() const
{
    // Both flags are needed: m_open can still be true after Qt's connection was closed underneath
    // it.
    return m_open && database().isOpen();
}

void Connection::requireOpen()
{
    if (!isOpen())
        throw DbError(tr("Sem ligação à base de dados. Volte a ligar-se e tente de novo."), false);
    // exists is false for servers and after a close, so only an open SQLite file is checked.
    if (!m_file.exists)
        return;
    // SQLite goes on with the file it opened, even once the name leads elsewhere.
    const FileIdentity now = FileIdentity::of(m_settings.database);
    if (now == m_file)
        return;
    const auto described = [](const FileIdentity &file) {
        return file.exists ? tr("dispositivo %1, i-node %2").arg(file.device).arg(file.inode) : tr("nenhum ficheiro");
    };
    refuse(DbError(databaseFileText(now.exists ? FileState::Replaced : FileState::Gone, m_settings.database), false,
                   tr("Ficheiro aberto: %1; no mesmo caminho agora: %2.").arg(described(m_file), described(now))));
}

void Connection::beginTransaction()
{
    QSqlDatabase db = database();
    if (!db.transaction())
        raise(db.lastError());
    m_inTransaction = true;
}

void Connection::beginReadTogether()
{
    // The level is read before the transaction begins, and the restore statements are stored only
    // after the begin succeeded, so a failed begin leaves nothing to restore.
    const Dialect::ReadTogether level = m_dialect->readTogether();
    beginTransaction();
    m_afterTransaction = level.afterEnd;
    QSqlQuery query(database());
    for (const QString &statement : level.afterBegin)
        if (!query.exec(statement)) {
            const QSqlError failure = query.lastError();
            // Ending the transaction also runs the restore statements, so the failure is copied
            // before it is raised.
            endTransaction(false);
            raise(failure);
        }
}

void Connection::commit()
{
    // A refused commit is explained through fromRefusedCommit; a refused rollback uses the
    // ordinary path.
    const QSqlError failure = endTransaction(true);
    if (failure.isValid())
        throw reported(DbError::fromRefusedCommit, failure);
}

void Connection::rollback()
{
    const QSqlError failure = endTransaction(false);
    if (failure.isValid())
        raise(failure);
}

QSqlError Connection::endTransaction(bool commit)
{
    QSqlDatabase db = database();
    // Cleared before the end is attempted, so the flag is false even when ending fails.
    m_inTransaction = false;
    const bool ended = commit ? db.commit() : db.rollback();
    const QSqlError failure = ended ? QSqlError() : db.lastError();
    // SQLite keeps the transaction open after a refused COMMIT (another station
    // reading past the lock wait): left so, it would keep the other stations
    // out of the file and take in later work, lost when the program closes.
    // PostgreSQL ends it with the refusal. A failure to end it changes nothing here.
    if (!ended && commit && m_settings.driver != Driver::PostgreSQL && db.isOpen())
        db.rollback();
    if (!m_afterTransaction.isEmpty()) {
        QSqlQuery restore(db);
        // exchange empties the list before the loop, so each restore statement runs at most once.
        for (const QString &statement : std::exchange(m_afterTransaction, {}))
            restore.exec(statement);   // a session that refuses it has gone, and takes the level with it
    }
    return failure;
}

QSqlQuery Connection::run(const QString &statement, const QVariantList &values, const QStringList &valueNames)
{
    requireOpen();
    // Counts every statement sent, including those that fail.
    ++m_statementsSent;
    QSqlQuery query = execute(statement, bindable(values, valueNames));
    emit statementRun();
    return query;
}

QSqlQuery Connection::execute(const QString &statement, const QVariantList &bound)
{
    QSqlQuery query(database());
    // Forward-only lets the driver hand rows over as they come, without keeping earlier ones.
    query.setForwardOnly(true);
    bool ok;
    if (bound.isEmpty()) {
        ok = query.exec(statement);
    } else {
        ok = query.prepare(statement);
        for (const QVariant &value : bound)
            query.addBindValue(value);
        // A failed prepare still takes the bound values, but exec is skipped.
        ok = ok && query.exec();
    }
    if (!ok)
        raise(query.lastError());
    return query;
}

void Connection::finish(QSqlQuery &query)
{
    // Reads any remaining rows so that an error the driver reports only while rows are read
    // surfaces here.
    while (query.next()) {}
    if (query.lastError().isValid())
        raise(query.lastError());
}

Connection::Columns Connection::fetch(const QString &statement, const QVariantList &values,
                                      const QStringList &valueNames, RowStore &rows)
{
    requireOpen();
    ++m_statementsSent;
    const QVariantList bound = bindable(values, valueNames);
    Columns columns;
    // Native readers are tried first. The SQLite reader marks no column as a moment, while the
    // PostgreSQL reader reports which columns hold timestamps.
    if (m_sqliteReader) {
        QSqlError failure;
        if (!m_sqliteReader->fetch(statement, bound, rows, columns.names, failure))
            raise(failure);
        columns.moments.assign(size_t(columns.names.size()), false);
        emit statementRun();
        return columns;
    }
    if (m_postgresReader) {
        QSqlError failure;
        if (!m_postgresReader->fetch(statement, bound, rows, columns.names, columns.moments, failure))
            raise(failure);
        emit statementRun();
        return columns;
    }
    QSqlQuery query = execute(statement, bound);
    const QSqlRecord record = query.record();
    const int count = record.count();
    for (int c = 0; c < count; ++c) {
        columns.names << record.fieldName(c);
        columns.moments.push_back(record.field(c).metaType().id() == QMetaType::QDateTime);
    }
    // Sets the column count and empties the store before rows are appended.
    rows.reset(count);
    while (query.next()) {
        rows.appendRow();
        const int row = rows.rowCount() - 1;
        for (int c = 0; c < count; ++c)
            rows.setValue(row, c, query.value(c));
    }
    if (query.lastError().isValid())
        raise(query.lastError());
    emit statementRun();
    return columns;
}

QVariantList Connection::bindable(const QVariantList &values, const QStringList &valueNames) const
{
    QVariantList bound;
    bound.reserve(values.size());
    for (qsizetype k = 0; k < values.size(); ++k) {
        const QVariant &value = values[k];
        // QPSQL writes values into the statement's text, where a NUL ends it.
        if (value.metaType().id() == QMetaType::QString
            && static_cast<const QString *>(value.constData())->contains(QChar(0)))
            throw DbError(tr("O texto do campo %1 contém um carácter nulo (\\0), que não pode ser guardado.")
                              .arg(valueNames.value(k, QString::number(k + 1))),
                          true);
        bound << bindable(value);
    }
    return bound;
}

QVariant Connection::bindable(const QVariant &value) const
{
    switch (value.metaType().id()) {
    // An untyped null becomes a null QString.
    case QMetaType::UnknownType: return QVariant(QMetaType::fromType<QString>());   // a null the drivers all accept
    case QMetaType::QDateTime: return m_dialect->bindDateTime(value.toDateTime());
    // A date is bound as the start of its day, in the dialect's datetime form.
    case QMetaType::QDate: return m_dialect->bindDateTime(value.toDate().startOfDay());
    case QMetaType::Bool: return QVariant(value.toBool() ? 1 : 0);
    default: return value;
    }
}

bool Connection::survived(const QSqlError &failure)
{
    QSqlDatabase db = database();
    // A closed session cannot have survived, whatever the error.
    if (!m_open || !db.isOpen())
        return false;
    if (m_settings.driver == Driver::SQLite)
        return !fileGone();   // a file: nothing to lose between statements, unless the file went
    if (m_settings.driver == Driver::PostgreSQL) {
        const QString state = failure.nativeErrorCode();
        if (isConnectionLossState(state))
            return false;
        // Any other SQLSTATE is an answer from the server, which means the session is still there.
        if (!state.isEmpty())
            return true;   // the server answered with its own refusal
    }
    // No verdict from the error itself: ask the server.
    QSqlQuery probe(db);
    if (probe.exec(QStringLiteral("SELECT 1")))
        return true;
    // PostgreSQL refuses everything inside a failed transaction, but it answered.
    return m_settings.driver == Driver::PostgreSQL
        && probe.lastError().nativeErrorCode().startsWith(QLatin1String("25"));
}

void Connection::raise(const QSqlError &failure)
{
    throw reported(DbError::fromDatabase, failure);
}

DbError Connection::reported(Explained explain, const QSqlError &failure)
{
    // Decides whether the session lives on, closes it if not, and returns the error for the caller
    // to throw.
    const bool stillOpen = survived(failure);
    if (!stillOpen) {
        m_open = false;
        closeDatabase();
    }
    // SQLite blames write permission when its file was removed under it.
    const DbError told = !stillOpen && fileGone()
        ? DbError(databaseFileText(FileState::Gone, m_settings.database), false,
                  DbError::fromDatabase(failure, false, m_schema).detail())
        : explain(failure, stillOpen, m_schema, m_settings.database);
    // The signal carries whether the session stayed open, so listeners can tell a refused
    // statement from a lost connection.
    emit error(told.text(), stillOpen);
    return told;
}

}   // namespace db
