#pragma once

#include "db/Connection.h"
#include "logic/IniFile.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// The workstation's settings, one INI file: the database connection, the
// installation scope, the service password (kept only as a hash) and the program
// that opens workbooks. Every getter has a default, so a missing file or key
// gives the embedded SQLite database beside the program, in group mode on group 1.
// Values are read and written by IniFile's rules, so a password is kept as typed.
// Secrets are neither logged nor shown; the file is written readable by its owner only.
class Settings {
public:
    // `programDir` is the folder that relative paths and the embedded database
    // are resolved against (the program's own folder).
    explicit Settings(const QString &fileName, const QString &programDir);
    ~Settings();
    Settings(const Settings &) = delete;
    Settings &operator=(const Settings &) = delete;

    // "tarnelo.ini" in `programDir`, unless the arguments say "--config FILE"
    // (or "--config=FILE").
    static QString fileFromArguments(const QStringList &arguments, const QString &programDir);

    QString fileName() const;
    const QString &programDir() const { return m_programDir; }

    // Database. The defaults of server, port, name, user and password depend on
    // the driver: the embedded file for SQLite, a local server for PostgreSQL,
    // the site's SQL Server instance for SQL Server.
    db::Driver driver() const;
    void setDriver(db::Driver driver);
    QString server() const;
    void setServer(const QString &server);
    int port() const;
    void setPort(int port);
    QString databaseName() const;   // SQLite: the file, absolute
    bool namesDatabase() const;     // the file names one, rather than taking the default
    void setDatabaseName(const QString &name);
    QString user() const;
    void setUser(const QString &user);
    QString password() const;   // the database login's password
    void setPassword(const QString &password);
    QString odbcDriver() const;   // SQL Server: the ODBC driver's registered name
    void setOdbcDriver(const QString &driver);

    // Installation scope: one group (group mode) or one installation.
    struct Scope {
        bool groupMode = true;
        qint32 id = 1;   // the group id, or the installation id
    };
    Scope scope() const;
    void setScope(const Scope &scope);

    // The service password: stored as an argon2id hash, compared in any case.
    // The file is read again first, so that a password set while the program
    // runs counts at once.
    bool verifyServicePassword(const QString &typed) const;
    void setServicePassword(const QString &plain);
    // The hash as written in the file; the built-in one when the file has none.
    QString servicePasswordHash() const;

    // The password that the users created by the service tools get (kept in
    // the database as a hash only), built in as four digits; one that the
    // login window can take (loginpassword::refusal).
    QString newUserPassword() const;

    // What in the file keeps the program from starting, in Portuguese; empty
    // when nothing does.
    QStringList problems() const;
    // Why the file could not be read (its file and line), empty when it could;
    // such a file is never written over.
    QString fileError() const { return m_fileError; }

    // The program that opens produced workbooks: by default one that can show
    // them (shell::preferredSpreadsheet).
    QString spreadsheetProgram() const;
    void setSpreadsheetProgram(const QString &program);

    // Reads what others wrote to the file and writes the changes made here
    // over it, keeping its other lines.
    void sync();

private:
    QString absolute(const QString &path) const;
    std::optional<QString> value(const QString &key) const;
    QString value(const QString &key, const QString &fallback) const;
    // nullopt removes the key.
    void setValue(const QString &key, const std::optional<QString> &value);
    static void apply(IniFile &file, const QString &key, const std::optional<QString> &value);
    // Reads the file again; the changes not yet written still count.
    void reload() const;

    QString m_fileName;
    QString m_programDir;
    mutable IniFile m_file;   // as read, with the changes not yet written
    mutable QString m_fileError;
    std::vector<std::pair<QString, std::optional<QString>>> m_pending;   // the changes not yet written, in order
};

// Driver names as written in the file: "SQLite", "PostgreSQL", "SQLServer".
QString driverName(db::Driver driver);
db::Driver driverFromName(const QString &name, db::Driver fallback);

// What the connection needs from the settings.
db::ConnectionSettings connectionSettings(const Settings &settings);
