#include "logic/Settings.h"

#include "logic/PasswordHash.h"
#include "shell/ShellOpen.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace {

// Every key of the file.
const QString kDriver = QStringLiteral("Database/Driver");
const QString kServer = QStringLiteral("Database/Server");
const QString kPort = QStringLiteral("Database/Port");
const QString kName = QStringLiteral("Database/Name");
const QString kUser = QStringLiteral("Database/User");
const QString kPassword = QStringLiteral("Database/Password");
const QString kOdbcDriver = QStringLiteral("Database/OdbcDriver");
const QString kScopeGroup = QStringLiteral("Scope/Group");
const QString kScopeInstallation = QStringLiteral("Scope/Installation");
const QString kServiceHash = QStringLiteral("Service/PasswordHash");
const QString kSpreadsheet = QStringLiteral("Programs/Spreadsheet");
const QString kNewUserPassword = QStringLiteral("Service/NewUserPassword");

const QString kDefaultFile = QStringLiteral("tarnelo.ini");
const QString kEmbeddedDatabase = QStringLiteral("TarneloV5.db");

// The built-in service password, as its hash only; a site changes it with
// setServicePassword.
// The password of the users the service tools create, until each changes it.
const QString kBuiltInNewUserPassword = QStringLiteral("2580");

const QString kBuiltInServiceHash =
    QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$arFqX1QjJx/LCB6RvR5Tqg$+qc+1LNehDwq5luBUejLitHc0ZiZ7kWVoo0mS5SUkRE");

struct DriverDefaults {
    QString server;
    int port;
    QString database;
    QString user;
    QString password;
};

DriverDefaults defaultsFor(db::Driver driver)
{
    switch (driver) {
    case db::Driver::SQLite: return {QString(), 0, kEmbeddedDatabase, QString(), QString()};
    case db::Driver::PostgreSQL:
        return {QStringLiteral("localhost"), 5432, QStringLiteral("TarneloV5"), QStringLiteral("tarnelo"), QString()};
    case db::Driver::SqlServer:
        return {QStringLiteral("tarnelo-srv,49351\\SQLEXPRESS"), 0, QStringLiteral("TarneloV5"), QStringLiteral("sa"),
                QStringLiteral("k7vq2#mr9tx4wz")};
    }
    return {};
}

}   // namespace

QString driverName(db::Driver driver)
{
    switch (driver) {
    case db::Driver::SQLite: return QStringLiteral("SQLite");
    case db::Driver::PostgreSQL: return QStringLiteral("PostgreSQL");
    case db::Driver::SqlServer: return QStringLiteral("SQLServer");
    }
    return {};
}

db::Driver driverFromName(const QString &name, db::Driver fallback)
{
    for (db::Driver d : {db::Driver::SQLite, db::Driver::PostgreSQL, db::Driver::SqlServer})
        if (driverName(d).compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return d;
    return fallback;
}

Settings::Settings(const QString &fileName, const QString &programDir)
    : m_ini(std::make_unique<QSettings>(fileName, QSettings::IniFormat)), m_programDir(programDir)
{}

Settings::~Settings()
{
    sync();
}

QString Settings::fileFromArguments(const QStringList &arguments, const QString &programDir)
{
    const QString option = QStringLiteral("--config");
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == option && i + 1 < arguments.size())
            return arguments[i + 1];
        if (arguments[i].startsWith(option + QLatin1Char('=')))
            return arguments[i].mid(option.size() + 1);
    }
    return QDir(programDir).filePath(kDefaultFile);
}

QString Settings::fileName() const
{
    return m_ini->fileName();
}

QString Settings::absolute(const QString &path) const
{
    return QDir::cleanPath(QDir(m_programDir).absoluteFilePath(path));
}

db::Driver Settings::driver() const
{
    return driverFromName(m_ini->value(kDriver).toString(), db::Driver::SQLite);
}

void Settings::setDriver(db::Driver driver)
{
    m_ini->setValue(kDriver, driverName(driver));
}

QString Settings::server() const
{
    return m_ini->value(kServer, defaultsFor(driver()).server).toString();
}

void Settings::setServer(const QString &server)
{
    m_ini->setValue(kServer, server);
}

int Settings::port() const
{
    return m_ini->value(kPort, defaultsFor(driver()).port).toInt();
}

void Settings::setPort(int port)
{
    m_ini->setValue(kPort, port);
}

QString Settings::databaseName() const
{
    const QString name = m_ini->value(kName, defaultsFor(driver()).database).toString();
    return driver() == db::Driver::SQLite ? absolute(name) : name;
}

bool Settings::namesDatabase() const
{
    return m_ini->contains(kName);
}

void Settings::setDatabaseName(const QString &name)
{
    m_ini->setValue(kName, name);
}

QString Settings::user() const
{
    return m_ini->value(kUser, defaultsFor(driver()).user).toString();
}

void Settings::setUser(const QString &user)
{
    m_ini->setValue(kUser, user);
}

QString Settings::password() const
{
    return m_ini->value(kPassword, defaultsFor(driver()).password).toString();
}

void Settings::setPassword(const QString &password)
{
    m_ini->setValue(kPassword, password);
}

QString Settings::odbcDriver() const
{
    return m_ini->value(kOdbcDriver, db::ConnectionSettings().odbcDriver).toString();
}

void Settings::setOdbcDriver(const QString &driver)
{
    m_ini->setValue(kOdbcDriver, driver);
}

Settings::Scope Settings::scope() const
{
    const qint32 installation = m_ini->value(kScopeInstallation, 0).toInt();
    if (installation > 0)
        return {false, installation};
    return {true, m_ini->value(kScopeGroup, 1).toInt()};
}

void Settings::setScope(const Scope &scope)
{
    if (scope.groupMode) {
        m_ini->remove(kScopeInstallation);
        m_ini->setValue(kScopeGroup, scope.id);
    } else {
        m_ini->remove(kScopeGroup);
        m_ini->setValue(kScopeInstallation, scope.id);
    }
}

QString Settings::servicePasswordHash() const
{
    const QVariant value = m_ini->value(kServiceHash, kBuiltInServiceHash);
    return value.typeId() == QMetaType::QStringList ? value.toStringList().join(QLatin1Char(',')) : value.toString();
}

bool Settings::verifyServicePassword(const QString &typed) const
{
    syncFile();
    return passwordhash::verify(servicePasswordHash(), typed);
}

QStringList Settings::problems() const
{
    QStringList found;
    if (!passwordhash::isHash(servicePasswordHash()))
        found << QStringLiteral("A password de serviço (%1 em %2) não é um hash argon2id válido. Defina-a com "
                                "\"tarnelo --definir-senha-servico\", que escreve o hash no ficheiro.")
                     .arg(kServiceHash, fileName());
    if (newUserPassword().size() < 4)
        found << QStringLiteral("A password inicial dos utilizadores criados pelas ferramentas de serviço (%1 em %2) "
                                "tem de ter pelo menos 4 caracteres.")
                     .arg(kNewUserPassword, fileName());
    return found;
}

QString Settings::newUserPassword() const
{
    const QVariant value = m_ini->value(kNewUserPassword, kBuiltInNewUserPassword);
    return value.typeId() == QMetaType::QStringList ? value.toStringList().join(QLatin1Char(',')) : value.toString();
}

void Settings::setServicePassword(const QString &plain)
{
    m_ini->setValue(kServiceHash, passwordhash::hash(plain));
}

QString Settings::spreadsheetProgram() const
{
    const QString chosen = m_ini->value(kSpreadsheet).toString();
    if (!chosen.isEmpty())
        return chosen;
    const QString preferred = shell::preferredSpreadsheet();
    return preferred.isEmpty() ? QStringLiteral("xdg-open") : preferred;
}

void Settings::setSpreadsheetProgram(const QString &program)
{
    m_ini->setValue(kSpreadsheet, program);
}

void Settings::sync()
{
    syncFile();
}

void Settings::syncFile() const
{
    // The file holds the database password: it is owner-only before anything
    // is written into it (the writer keeps the permissions of the file it replaces).
    const QString name = m_ini->fileName();
    const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
        | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    if (QFile::exists(name)) {
        if (QFile::permissions(name) & others)
            QFile::setPermissions(name, ownerOnly);
    } else if (!m_ini->allKeys().isEmpty()) {
        QFile created(name);
        created.open(QIODevice::WriteOnly | QIODevice::NewOnly, ownerOnly);
    }
    m_ini->sync();
}

db::ConnectionSettings connectionSettings(const Settings &settings)
{
    db::ConnectionSettings c;
    c.driver = settings.driver();
    c.server = settings.server();
    c.port = settings.port();
    c.database = settings.databaseName();
    c.user = settings.user();
    c.password = settings.password();
    c.odbcDriver = settings.odbcDriver();
    return c;
}
