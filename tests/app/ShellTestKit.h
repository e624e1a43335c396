#pragma once

// Helpers of the shell's window tests: the user's part at modal prompts, the
// workstation settings, the scope's rows, and waiting for the start timer.

#include "app/Settings.h"
#include "db/Connection.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

class QWidget;
class TFEntradaPassword;
class TFJanelaPerguntaSimNao;
class TFMain;

namespace shelltest {

inline const QString kServicePassword = QStringLiteral("SERV_12345");

// Plays the user at every modal prompt while it lives.
class Jogador {
public:
    Jogador();
    ~Jogador();

    QStringList mensagens;   // information boxes, in order
    QStringList perguntas;   // yes/no boxes (JanelaSimNao)
    int respostaPergunta = 6;
    QStringList nomesPropostos;   // save dialogs: proposed names
    QString ficheiroEscolhido;    // the answer to a save dialog ("" = cancel)

    // The login window (default: cancel) and the connection retry (default: "Não").
    std::function<int(TFEntradaPassword &)> login;
    std::function<int(TFJanelaPerguntaSimNao &)> repetirLigacao;
    int logins = 0;
    int repeticoes = 0;
};

// Logs in as `nome` with `password` (typed, then Enter); the window's answer:
// 6 accepted, otherwise the window is cancelled and 2 is returned.
int entrar(TFEntradaPassword &janela, const QString &nome, const QString &password);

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
void inserirGrupo(db::Connection &c, qint32 id, const QString &nome);
void inserirInstalacao(db::Connection &c, qint32 id, const QString &nome, qint32 grupo);
// A user with its state in a group (group > 0) and an installation (installation > 0).
void inserirUtilizador(db::Connection &c, qint32 id, const QString &nome, const QString &password, int estado,
                       qint32 grupo, qint32 instalacao);

// A PostgreSQL cluster of this test alone, on loopback, that the test can stop
// and start again; removed when the object goes.
class ServidorPrivado {
public:
    ServidorPrivado();
    ~ServidorPrivado();
    void parar();
    void arrancar();
    // Its maintenance database "postgres", as the tarnelo login.
    db::ConnectionSettings ligacao() const;

private:
    void correr(const QString &comando);
    bool tentarArrancar();

    QString m_bin;
    QString m_pasta;
    QString m_password;
    int m_porta = 0;
};

// Waits, processing events, until `done` holds; false after `ms`.
bool esperar(const std::function<bool()> &done, int ms = 15000);

// Saves a picture of `widget` under the build tree's screenshots folder.
QString guardarImagem(QWidget &widget, const QString &nome);

}   // namespace shelltest
