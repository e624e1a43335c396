/*
 * Keeps the workstation's settings in an INI file read through IniFile, with getters that fall
 * back to built-in or driver-dependent defaults when a key is absent. Each setter changes the
 * in-memory file at once and records the change in m_pending; reload reads the file again and
 * replays those changes over it. sync writes the merged file through QSaveFile and clears
 * m_pending only after a successful commit. A read failure never throws: its message is kept in
 * m_fileError, which blocks writing.
 */
#include "logic/Settings.h"

#include "logic/LoginPassword.h"
#include "logic/PasswordHash.h"
#include "shell/ShellOpen.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <stdexcept>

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

// servicePasswordHash returns it whenever the file has no Service/PasswordHash key, so the service
// password can be checked with no file at all.
const QString kBuiltInServiceHash =
    QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$arFqX1QjJx/LCB6RvR5Tqg$+qc+1LNehDwq5luBUejLitHc0ZiZ7kWVoo0mS5SUkRE");

// What the database getters fall back on for the current driver; SQLite uses only the database
// name.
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

// Trims and compares without case against driverName, so " postgresql " gives PostgreSQL; an empty
// or unknown name gives `fallback`.
db::Driver driverFromName(const QString &name, db::Driver fallback)
{
    for (db::Driver d : {db::Driver::SQLite, db::Driver::PostgreSQL, db::Driver::SqlServer})
        if (driverName(d).compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return d;
    return fallback;
}

// reload never throws, so a file that cannot be read still leaves the object built, with the
// reason in fileError.
Settings::Settings(const QString &fileName, const QString &programDir) : m_fileName(fileName), m_programDir(programDir)
{
    reload();
}

Settings::~Settings()
{
    sync();
}

QString Settings::fileFromArguments(const QStringList &arguments, const QString &programDir)
{
    const QString option = QStringLiteral("--config");
    // Starts at 1 to skip the program's own name, and the first match wins: {"app", "--config",
    // "a.ini"} gives "a.ini", {"app", "--config=b.ini"} gives "b.ini". A trailing "--config" with
    // nothing after it is passed over.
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
    return m_fileName;
}

// Tells an absent key (nullopt) from a key present with an empty value.
std::optional<QString> Settings::value(const QString &key) const
{
    if (const std::optional<IniFile::Value> v = m_file.value(key))
        return v->text;
    return std::nullopt;
}

QString Settings::value(const QString &key, const QString &fallback) const
{
    return value(key).value_or(fallback);
}

void Settings::setValue(const QString &key, const std::optional<QString> &value)
{
    apply(m_file, key, value);   // a value the file cannot hold is refused here, not when written
    // Kept in order so that reload can replay every change, removals included, onto a freshly read
    // file.
    m_pending.emplace_back(key, value);
}

void Settings::apply(IniFile &file, const QString &key, const std::optional<QString> &value)
{
    if (value)
        file.setValue(key, *value);
    else
        file.remove(key);
}

QString Settings::absolute(const QString &path) const
{
    // Relative paths are joined to the program folder and cleaned, e.g. "../db/x.db" with folder
    // "/opt/app" gives "/opt/db/x.db"; absolute paths stay as they are.
    return QDir::cleanPath(QDir(m_programDir).absoluteFilePath(path));
}

db::Driver Settings::driver() const
{
    return driverFromName(value(kDriver, {}), db::Driver::SQLite);
}

void Settings::setDriver(db::Driver driver)
{
    setValue(kDriver, driverName(driver));
}

QString Settings::server() const
{
    // Defaults follow driver(), so changing the driver changes the value of every database key
    // left unset.
    return value(kServer, defaultsFor(driver()).server);
}

void Settings::setServer(const QString &server)
{
    setValue(kServer, server);
}

int Settings::port() const
{
    const std::optional<QString> port = value(kPort);
    // A stored value that is not a number reads as 0.
    return port ? port->toInt() : defaultsFor(driver()).port;
}

void Settings::setPort(int port)
{
    setValue(kPort, QString::number(port));
}

QString Settings::databaseName() const
{
    const QString name = value(kName, defaultsFor(driver()).database);
    // Only the SQLite name is a file path and is made absolute, so the default becomes the
    // embedded database's name inside the program folder.
    return driver() == db::Driver::SQLite ? absolute(name) : name;
}

bool Settings::namesDatabase() const
{
    return value(kName).has_value();
}

void Settings::setDatabaseName(const QString &name)
{
    setValue(kName, name);
}

QString Settings::user() const
{
    return value(kUser, defaultsFor(driver()).user);
}

void Settings::setUser(const QString &user)
{
    setValue(kUser, user);
}

QString Settings::password() const
{
    return value(kPassword, defaultsFor(driver()).password);
}

void Settings::setPassword(const QString &password)
{
    setValue(kPassword, password);
}

QString Settings::odbcDriver() const
{
    return value(kOdbcDriver, db::ConnectionSettings().odbcDriver);
}

void Settings::setOdbcDriver(const QString &driver)
{
    setValue(kOdbcDriver, driver);
}

Settings::Scope Settings::scope() const
{
    // A positive installation id selects installation mode: Installation=7 gives {false, 7}, while
    // a missing, zero or non-numeric one falls back to group mode with Scope/Group, or "1" when
    // that is absent.
    const qint32 installation = value(kScopeInstallation, {}).toInt();
    if (installation > 0)
        return {false, installation};
    return {true, qint32(value(kScopeGroup, QStringLiteral("1")).toInt())};
}

void Settings::setScope(const Scope &scope)
{
    // The other mode's key is removed, because scope() lets any positive installation id win over
    // the group.
    if (scope.groupMode) {
        setValue(kScopeInstallation, std::nullopt);
        setValue(kScopeGroup, QString::number(scope.id));
    } else {
        setValue(kScopeGroup, std::nullopt);
        setValue(kScopeInstallation, QString::number(scope.id));
    }
}

QString Settings::servicePasswordHash() const
{
    return value(kServiceHash, kBuiltInServiceHash);
}

bool Settings::verifyServicePassword(const QString &typed) const
{
    reload();
    return passwordhash::verify(servicePasswordHash(), typed);
}

QStringList Settings::problems() const
{
    QStringList found;
    // A read error is reported alone, since every other value would then come from an earlier read
    // or the defaults.
    if (!m_fileError.isEmpty())
        return {m_fileError};
    if (!passwordhash::isHash(servicePasswordHash()))
        found << QStringLiteral("A password de serviço (%1 em %2) não é um hash argon2id válido. Defina-a com "
                                "\"tarnelo --definir-senha-servico\", que escreve o hash no ficheiro.")
                     .arg(kServiceHash, fileName());
    // refusal explains what the login window would reject; its text completes the sentence as %3.
    if (const QString refusal = loginpassword::refusal(newUserPassword()); !refusal.isEmpty())
        found << QStringLiteral("A password inicial dos utilizadores criados pelas ferramentas de serviço (%1 em %2) "
                                "%3.")
                     .arg(kNewUserPassword, fileName(), refusal);
    return found;
}

QString Settings::newUserPassword() const
{
    return value(kNewUserPassword, kBuiltInNewUserPassword);
}

void Settings::setServicePassword(const QString &plain)
{
    setValue(kServiceHash, passwordhash::hash(plain));
}

QString Settings::spreadsheetProgram() const
{
    const QString chosen = value(kSpreadsheet, {});
    if (!chosen.isEmpty())
        return chosen;
    const QString preferred = shell::preferredSpreadsheet();
    return preferred.isEmpty() ? QStringLiteral("xdg-open") : preferred;
}

void Settings::setSpreadsheetProgram(const QString &program)
{
    setValue(kSpreadsheet, program);
}

void Settings::reload() const
{
    try {
        // Read into a local copy so that a failed read leaves m_file as it was; the pending
        // changes are replayed onto the new copy before it replaces m_file.
        IniFile file = IniFile::read(m_fileName);
        for (const auto &[key, value] : m_pending)
            apply(file, key, value);
        m_file = std::move(file);
        m_fileError.clear();
    } catch (const std::exception &e) {
        m_fileError = QString::fromUtf8(e.what());
    }
}

void Settings::sync()
{
    // Reading first merges what other programs wrote, so writing back keeps their lines.
    reload();
    // The file holds the database password: it is owner-only before anything
    // is written into it, and so is every copy of it that replaces it.
    const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
        | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    // Tightened even when nothing is pending, so an existing file with wider rights is narrowed on
    // every sync.
    if (QFile::exists(m_fileName) && (QFile::permissions(m_fileName) & others))
        QFile::setPermissions(m_fileName, ownerOnly);
    // Either there is nothing to write, or the file could not be read, and writing would then
    // replace lines this object never saw.
    if (m_pending.empty() || !m_fileError.isEmpty())
        return;
    // QSaveFile writes a temporary file and replaces the target only on commit, so a failure
    // leaves the old file whole.
    QSaveFile file(m_fileName);
    // m_pending is cleared only when every step succeeds; otherwise the changes stay for the next
    // sync.
    if (file.open(QIODevice::WriteOnly) && file.setPermissions(ownerOnly) && file.write(m_file.bytes()) >= 0
        && file.commit())
        m_pending.clear();
}

db::ConnectionSettings connectionSettings(const Settings &settings)
{
    // Each field goes through its getter, so unset keys get the driver's defaults and SQLite gets
    // an absolute path.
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
