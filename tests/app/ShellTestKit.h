#pragma once

// Helpers of the shell's window tests: the user's part at modal prompts, the
// workstation settings, the scope's rows, and waiting for the start timer.

#include "db/Connection.h"
#include "logic/Settings.h"
#include "tests/support/ScriptedUser.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

class QImage;
class QWidget;
class TFEntradaPassword;
class TFJanelaPerguntaSimNao;
class TFMain;

namespace shelltest {

inline const QString kServicePassword = QStringLiteral("SERV_12345");

// The user at the shell's prompts: the login window is cancelled and the
// connection retry answered "Não" unless a test says otherwise (on<...>).
class Player : public testsupport::ScriptedUser {
public:
    Player();

    int logins() const;    // login windows shown
    int retries() const;   // connection retry questions shown
};

// Logs in as `name` with `password` (typed, then Enter); the window's answer:
// 6 accepted, otherwise the window is cancelled and 2 is returned.
int logIn(TFEntradaPassword &mainWindow, const QString &name, const QString &password);

// The workstation's settings in a temporary INI file.
class Workstation {
public:
    Workstation(const db::ConnectionSettings &connectionSettings, bool groupMode, qint32 id);
    Settings &settings() { return *m_settings; }

private:
    QTemporaryDir m_folder;
    std::unique_ptr<Settings> m_settings;
};

// Rows of the scope, written with the values in the statement (test data only).
void insertGroupRow(db::Connection &c, qint32 id, const QString &name);
void insertInstallationRow(db::Connection &c, qint32 id, const QString &name, qint32 group);
// A user with its state in a group (group > 0) and an installation (installation > 0).
void insertUserRow(db::Connection &c, qint32 id, const QString &name, const QString &password, int state, qint32 group,
                   qint32 installation);

// A PostgreSQL cluster of this test alone, on loopback, that the test can stop
// and start again; removed when the object goes.
class PrivateServer {
public:
    PrivateServer();
    ~PrivateServer();
    void stop();
    // `serverOptions` are the server's settings for this start ("-c name=value ...").
    void start(const QString &serverOptions = {});
    // Its maintenance database "postgres", as the tarnelo login.
    db::ConnectionSettings connectionSettings() const;

private:
    void run(const QString &command);
    bool tryStart(const QString &serverOptions = {});

    QString m_bin;
    QString m_folder;
    QString m_password;
    int m_port = 0;
};

// Waits, processing events, until `done` holds; false after `ms`.
bool waitUntil(const std::function<bool()> &done, int ms = 15000);

// Saves a picture of `widget` (or a picture taken already) under the build
// tree's screenshots folder.
QString savePicture(QWidget &widget, const QString &name);
QString savePicture(const QImage &image, const QString &name);

}   // namespace shelltest
