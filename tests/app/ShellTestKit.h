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
class Jogador : public testsupport::ScriptedUser {
public:
    Jogador();

    int logins() const;       // login windows shown
    int repeticoes() const;   // connection retry questions shown
};

// Logs in as `name` with `password` (typed, then Enter); the window's answer:
// 6 accepted, otherwise the window is cancelled and 2 is returned.
int entrar(TFEntradaPassword &janela, const QString &name, const QString &password);

// The workstation's settings in a temporary INI file.
class Posto {
public:
    Posto(const db::ConnectionSettings &ligacao, bool modoGrupo, qint32 id);
    Settings &settings() { return *m_settings; }

private:
    QTemporaryDir m_folder;
    std::unique_ptr<Settings> m_settings;
};

// Rows of the scope, written with the values in the statement (test data only).
void inserirGrupo(db::Connection &c, qint32 id, const QString &name);
void inserirInstalacao(db::Connection &c, qint32 id, const QString &name, qint32 grupo);
// A user with its state in a group (group > 0) and an installation (installation > 0).
void inserirUtilizador(db::Connection &c, qint32 id, const QString &name, const QString &password, int state,
                       qint32 grupo, qint32 instalacao);

// A PostgreSQL cluster of this test alone, on loopback, that the test can stop
// and start again; removed when the object goes.
class ServidorPrivado {
public:
    ServidorPrivado();
    ~ServidorPrivado();
    void parar();
    // `serverOptions` are the server's settings for this start ("-c name=value ...").
    void arrancar(const QString &serverOptions = {});
    // Its maintenance database "postgres", as the tarnelo login.
    db::ConnectionSettings ligacao() const;

private:
    void correr(const QString &comando);
    bool tentarArrancar(const QString &serverOptions = {});

    QString m_bin;
    QString m_pasta;
    QString m_password;
    int m_porta = 0;
};

// Waits, processing events, until `done` holds; false after `ms`.
bool esperar(const std::function<bool()> &done, int ms = 15000);

// Saves a picture of `widget` (or a picture taken already) under the build
// tree's screenshots folder.
QString guardarImagem(QWidget &widget, const QString &name);
QString guardarImagem(const QImage &imagem, const QString &name);

}   // namespace shelltest
