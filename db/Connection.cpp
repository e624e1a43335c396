#include "db/Connection.h"

#include "db/DbError.h"
#include "db/SqliteFunctions.h"

#include <QAtomicInt>
#include <QSqlError>
#include <QSqlQuery>

namespace db {

namespace {

QString nextConnectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("tarnelo-%1").arg(counter.fetchAndAddRelaxed(1));
}

QString messageOf(const QSqlError &error)
{
    const QString fromDatabase = error.databaseText().trimmed();
    return fromDatabase.isEmpty() ? error.driverText().trimmed() : fromDatabase;
}

// An ODBC connection-string value, braced so that ';' or '}' in it cannot end it early.
QString odbcValue(const QString &value)
{
    QString escaped = value;
    escaped.replace(u'}', QStringLiteral("}}"));
    return u'{' + escaped + u'}';
}

// PostgreSQL's SQLSTATE classes that mean the session is gone.
bool isConnectionLossState(const QString &state)
{
    return state.startsWith(QLatin1String("08")) || state == QLatin1String("57P01") || state == QLatin1String("57P02")
        || state == QLatin1String("57P03");
}

}   // namespace

Connection::Connection(QObject *parent)
    : QObject(parent), m_dialect(Dialect::create(Driver::SQLite)), m_name(nextConnectionName())
{}

Connection::~Connection()
{
    if (QSqlDatabase::contains(m_name)) {
        QSqlDatabase::database(m_name, false).close();
        QSqlDatabase::removeDatabase(m_name);
    }
}

void Connection::setSettings(const ConnectionSettings &settings)
{
    if (settings.driver != m_settings.driver || !m_dialect)
        m_dialect = Dialect::create(settings.driver);
    m_settings = settings;
}

QSqlDatabase Connection::database() const
{
    return QSqlDatabase::database(m_name, false);
}

void Connection::configure(QSqlDatabase &database) const
{
    const ConnectionSettings &s = m_settings;
    switch (s.driver) {
    case Driver::SQLite:
        database.setDatabaseName(s.database);
        database.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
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
    QSqlDatabase db = database();
    if (db.isValid() && db.driverName() != m_dialect->qtDriverName()) {
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }
    if (!QSqlDatabase::contains(m_name))
        db = QSqlDatabase::addDatabase(m_dialect->qtDriverName(), m_name);
    configure(db);
    if (!db.open()) {
        const QString message = messageOf(db.lastError());
        db.close();
        m_open = false;
        emit error(message, false);
        throw DbError(message, false);
    }
    if (m_settings.driver == Driver::SQLite)
        registerUnicodeUpper(db);
    m_open = true;
    emit connected();
}

void Connection::close()
{
    const bool wasOpen = m_open;
    m_open = false;
    if (QSqlDatabase::contains(m_name))
        database().close();
    if (wasOpen)
        emit disconnected();
}

bool Connection::isOpen() const
{
    return m_open && database().isOpen();
}

void Connection::beginTransaction()
{
    QSqlDatabase db = database();
    if (!db.transaction())
        raise(db.lastError());
}

void Connection::commit()
{
    QSqlDatabase db = database();
    if (!db.commit())
        raise(db.lastError());
}

void Connection::rollback()
{
    QSqlDatabase db = database();
    if (!db.rollback())
        raise(db.lastError());
}

QSqlQuery Connection::run(const QString &statement, const QVariantList &values)
{
    if (!isOpen())
        throw DbError(tr("Sem ligação à base de dados"), false);
    QSqlQuery query(database());
    query.setForwardOnly(true);
    bool ok;
    if (values.isEmpty()) {
        ok = query.exec(statement);
    } else {
        ok = query.prepare(statement);
        for (const QVariant &value : values)
            query.addBindValue(bindable(value));
        ok = ok && query.exec();
    }
    if (!ok)
        raise(query.lastError());
    return query;
}

QVariant Connection::bindable(const QVariant &value) const
{
    switch (value.metaType().id()) {
    case QMetaType::UnknownType: return QVariant(QMetaType::fromType<QString>());   // a null the drivers all accept
    case QMetaType::QDateTime: return m_dialect->bindDateTime(value.toDateTime());
    case QMetaType::QDate: return m_dialect->bindDateTime(value.toDate().startOfDay());
    case QMetaType::Bool: return QVariant(value.toBool() ? 1 : 0);
    default: return value;
    }
}

bool Connection::survived(const QSqlError &failure)
{
    QSqlDatabase db = database();
    if (!m_open || !db.isOpen())
        return false;
    if (m_settings.driver == Driver::SQLite)
        return true;   // a file: nothing to lose between statements
    if (m_settings.driver == Driver::PostgreSQL) {
        const QString state = failure.nativeErrorCode();
        if (isConnectionLossState(state))
            return false;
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
    QString message = messageOf(failure);
    if (message.isEmpty())
        message = tr("Erro na base de dados");
    const bool stillOpen = survived(failure);
    if (!stillOpen) {
        m_open = false;
        if (QSqlDatabase::contains(m_name))
            database().close();
    }
    emit error(message, stillOpen);
    throw DbError(message, stillOpen);
}

}   // namespace db
