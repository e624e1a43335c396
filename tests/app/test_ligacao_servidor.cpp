// The connection states of the main window against a PostgreSQL server of the
// test's own: a server that is down at start, stopped during work and started
// again, a session the server terminates, the reasons the retry question
// gives, and the answer that ends the program.

#include "app/AmbienteTrabalho.h"
#include "app/EntradaPassword.h"
#include "app/Main.h"
#include "db/Query.h"
#include "db/Script.h"
#include "logic/SchemaDescription.h"
#include "tests/app/ShellTestKit.h"
#include "tests/support/MenuCodeGuard.h"
#include "tests/support/Portuguese.h"
#include "widgets/JanelaPerguntaSimNao.h"
#include "widgets/Modal.h"
#include "widgets/WindowRegistry.h"

#include <QComboBox>
#include <QEventLoop>
#include <QLabel>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include "tests/support/QtPrinters.h"

using namespace shelltest;

namespace {

// Fixture for the main window against its own PostgreSQL server. Members are destroyed in reverse
// order of declaration, so the window goes first, then the Posto whose settings it reads, and the
// server and the code-4 guard go last.
class LigacaoServidor : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The seed data goes through a separate connection, which is closed before the window
        // exists. The window then connects by itself from the same server settings.
        db::Connection dados;
        dados.setSchema(&tarneloSchema());
        dados.setSettings(servidor.ligacao());
        dados.open();
        createTarneloSchema(dados);
        inserirGrupo(dados, 1, QStringLiteral("Grupo Norte"));
        for (int i = 1; i <= 3; ++i)
            inserirInstalacao(dados, i, QStringLiteral("Instalação %1").arg(i), 1);
        // The single user whose name and password sessaoAberta types at the login window.
        inserirUtilizador(dados, 1, QStringLiteral("Ana"), QStringLiteral("segredo"), 1, 1, 0);
        dados.close();

        // Code 4 opens a window that reads the database, as the equipment windows do.
        codigo4 = std::make_unique<testsupport::MenuCodeGuard>(4, [](const WindowContext &contexto) {
            // The query opens before the widget is made. With the connection lost, the press fails
            // at the database, so trabalhoInterrompido expects a message and still only 2 tabs.
            db::Query q(contexto.connection);
            q.addSql(QStringLiteral("Select * from Instalacao"));
            q.open();
            auto *w = new QWidget;
            w->setWindowTitle(QStringLiteral("extintores"));
            return w;
        });
        // The main window takes a pointer to this Posto's settings, so the Posto must outlive the
        // window; the member order ensures that.
        posto = std::make_unique<Posto>(servidor.ligacao(), true, 1);
        janela = std::make_unique<TFMain>();
        janela->setSettings(&posto->settings());
        janela->show();
    }

    QString state() const
    {
        // Text of the status-bar label PainelEstado0. The tests compare it with "Erro Lig" for a
        // failed connection and "LOK" for a working one.
        return janela->findChild<QStatusBar *>()->findChild<QLabel *>(QStringLiteral("PainelEstado0"))->text();
    }
    template<typename T>
    T *componente(const char *name) const
    {
        // Finds a descendant of the main window by object name. The callers dereference the result
        // at once, so the name must exist.
        return janela->findChild<T *>(QLatin1String(name));
    }
    // A press of the panel's "extintores" button (code 4).
    void extintores()
    {
        // The button is looked up under the TFAmbienteTrabalho child. sessaoAberta only presses it
        // after waiting for the first tab to appear.
        janela->findChild<TFAmbienteTrabalho *>()->findChild<QToolButton *>(QStringLiteral("BtExtintores"))->click();
    }
    // Counts the MDI sub-windows. After login there is 1; each successful code-4 press adds 1.
    int separadores() const { return int(componente<QMdiArea>("MDITab")->subWindowList().size()); }

    // The failed-connection state: status "Erro Lig", the error panel shown with its label, and
    // both the login and work buttons disabled.
    void expectLigacaoFalhada()
    {
        EXPECT_EQ(state(), QStringLiteral("Erro Lig"));
        EXPECT_FALSE(componente<QWidget>("PainelErroLigacao")->isHidden());
        EXPECT_EQ(componente<QLabel>("LbErroLig")->text(), QStringLiteral("Erro lig. servidor"));
        EXPECT_FALSE(componente<QPushButton>("BtInicioSessao")->isEnabled());
        EXPECT_FALSE(componente<QPushButton>("BtAmbienteDeTrabalho")->isEnabled());
    }

    // Answers the retry question "Sim"; at the answer `arrancarEm` (counted
    // from 1) the server is started first.
    void responderSim(int arrancarEm)
    {
        // Answers are counted from 1 by jogador.repeticoes(). With responderSim(2), the first Sim
        // retries against a stopped server and the second starts the server first, so the retry
        // succeeds and repeticoes() ends at 2. With 0 the count never matches, so the server is
        // never started here.
        jogador.on<TFJanelaPerguntaSimNao>([this, arrancarEm](TFJanelaPerguntaSimNao &question) {
            // Every question text is kept, so the start-up test can compare all of them.
            perguntas << question.Msg->toPlainText();
            if (jogador.repeticoes() == arrancarEm)
                servidor.arrancar();
            question.findChild<QPushButton *>(QStringLiteral("BtSim"))->click();
            // The dialog's result after the click is returned as the modal answer.
            return question.result();
        });
    }

    // Logs in, opens a window of code 4 and selects the third installation.
    void sessaoAberta()
    {
        // The login handler must be registered before VerificarLigacaoServidorBD, because the
        // check leads to the password window.
        jogador.on<TFEntradaPassword>(
            [](TFEntradaPassword &w) { return entrar(w, QStringLiteral("Ana"), QStringLiteral("segredo")); });
        janela->VerificarLigacaoServidorBD();
        // One tab means the login was accepted and the work panel opened.
        ASSERT_TRUE(esperar([&] { return separadores() == 1; }));
        extintores();
        ASSERT_EQ(separadores(), 2);
        // A non-default selection, so trabalhoInterrompido can see the reconnection put the list
        // back at index 0.
        janela->CBInstalacao->setCurrentIndex(2);
    }

    // The work after the connection was lost: the operation's message, the
    // failed-connection state, then the retries until the reconnection.
    void trabalhoInterrompido(int tentativas)
    {
        // First press after the loss: exactly one message from the failed operation, no new tab,
        // and the failed-connection state.
        extintores();
        ASSERT_EQ(jogador.messages.size(), 1);
        EXPECT_FALSE(jogador.messages.first().isEmpty());
        EXPECT_EQ(separadores(), 2);
        expectLigacaoFalhada();

        // Waits up to 15000 ms for the retries to reconnect. That means status "LOK", the connect
        // panel hidden and the work button enabled again.
        ASSERT_TRUE(esperar(
            [&] {
                return state() == QStringLiteral("LOK") && componente<QWidget>("PainelLigarServ")->isHidden()
                    && componente<QPushButton>("BtAmbienteDeTrabalho")->isEnabled();
            },
            15000));
        // One retry question per failed attempt: 2 when the server was only started at the second
        // answer, 1 when the server merely ended the session.
        EXPECT_EQ(jogador.repeticoes(), tentativas);
        EXPECT_EQ(janela->CBInstalacao->currentIndex(), 0);
        EXPECT_EQ(janela->CBInstalacao->count(), 3);
        EXPECT_EQ(jogador.logins(), 1);   // a session is open: no new login
        EXPECT_EQ(separadores(), 2);      // the open windows stay
        // The same press now works: a third tab opens and no further message is added.
        extintores();
        EXPECT_EQ(separadores(), 3);
        EXPECT_EQ(jogador.messages.size(), 1);
    }

    // Guard holding the code-4 entry built in SetUp for the fixture's lifetime. It is declared
    // first, so it is destroyed last, after the window that uses it.
    std::unique_ptr<testsupport::MenuCodeGuard> codigo4;
    // The test's own server. parar and arrancar stop and start it; ligacao gives the settings used
    // to connect to it.
    ServidorPrivado servidor;
    // Answers modal windows by type, keeps the message boxes shown, and counts logins and retry
    // questions.
    Jogador jogador;
    QStringList perguntas;
    std::unique_ptr<Posto> posto;
    std::unique_ptr<TFMain> janela;
};

TEST_F(LigacaoServidor, AServerDownAtStartIsAskedForAgainUntilItAnswers)
{
    // The server is down before the first check, so the window starts in the failed state with
    // Painel disabled and no message box.
    servidor.parar();
    responderSim(2);
    janela->VerificarLigacaoServidorBD();
    expectLigacaoFalhada();
    EXPECT_FALSE(componente<QWidget>("Painel")->isEnabled());
    EXPECT_TRUE(jogador.messages.isEmpty());   // no message box at start
    janela->resize(1122, 660);
    // Screenshot of the failed state at a fixed window size.
    guardarImagem(*janela, QStringLiteral("main-connection-failed"));

    // The first Sim retries in vain, and the second starts the server before retrying. The login
    // window following within 15000 ms proves the reconnection.
    ASSERT_TRUE(esperar([&] { return jogador.logins() == 1; }, 15000));
    EXPECT_EQ(jogador.repeticoes(), 2);
    const QString question = QStringLiteral("Erro na ligação ao servidor....\n"
                                            "Não foi possível ligar ao servidor da base de dados. Verifique se o "
                                            "servidor está a funcionar e acessível na rede, e o seu nome e porta nas "
                                            "definições.\nTentar nova ligação (S/N) ?");
    // Both questions carry the same generic reason, because both attempts found no server
    // listening.
    EXPECT_EQ(perguntas, QStringList(2, question));
    EXPECT_EQ(state(), QStringLiteral("LOK"));
    EXPECT_TRUE(componente<QWidget>("Painel")->isEnabled());
    EXPECT_TRUE(componente<QWidget>("PainelErroLigacao")->isHidden());
    EXPECT_TRUE(componente<QWidget>("PainelLigarServ")->isHidden());
    EXPECT_EQ(janela->CBInstalacao->count(), 3);
    EXPECT_TRUE(jogador.messages.isEmpty());
}

TEST_F(LigacaoServidor, AServerStoppedDuringWorkIsReconnectedWhenStartedAgain)
{
    sessaoAberta();
    // The handler is set before the server stops, so every retry question raised by the loss is
    // answered.
    responderSim(2);
    servidor.parar();
    trabalhoInterrompido(2);
}

TEST_F(LigacaoServidor, ASessionTheServerTerminatesIsReconnectedAtOnce)
{
    sessaoAberta();
    // The server stays up here, so the first Sim reconnects and trabalhoInterrompido expects one
    // retry.
    responderSim(0);
    db::Connection administrador;
    administrador.setSettings(servidor.ligacao());
    administrador.open();
    db::Script terminar(&administrador);
    // Ends every other backend on that database, which includes the window's session.
    // pg_backend_pid keeps the administrator's own session alive.
    terminar.setSql(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                                   "WHERE datname = 'postgres' AND pid <> pg_backend_pid()"));
    terminar.execute();
    trabalhoInterrompido(1);
}

// The retry question says, in Portuguese, why the connection failed, between
// its two lines.
TEST_F(LigacaoServidor, TheRetryQuestionSaysWhyTheConnectionFailed)
{
    {
        // Scoped, so the administrator connection and script go out of scope once the database
        // vazia exists.
        db::Connection administrador;
        administrador.setSettings(servidor.ligacao());
        administrador.open();
        db::Script criar(&administrador);
        criar.setSql(QStringLiteral("CREATE DATABASE vazia"));
        criar.execute();
    }
    // Kept to the end of the test, so both occupied connections stay open while the window tries
    // to connect.
    std::vector<std::unique_ptr<db::Connection>> ocupadas;   // other desks holding every connection
    // Restarts the server with room for only 2 connections and none reserved, then fills both.
    // This case is listed last because afterwards no later case could connect.
    const auto semLigacoesLivres = [&] {
        servidor.parar();
        servidor.arrancar(QStringLiteral("-c max_connections=2 -c superuser_reserved_connections=0"));
        for (int i = 0; i < 2; ++i) {
            ocupadas.push_back(std::make_unique<db::Connection>());
            ocupadas.back()->setSettings(servidor.ligacao());
            ocupadas.back()->open();
        }
    };
    struct Case {
        const char *what;
        std::function<void(db::ConnectionSettings &)> change;
        const char *reason;
    };
    // Each case alters a fresh copy of the server settings and gives the start of the expected
    // reason line.
    const Case cases[] = {
        {"wrong password", [](db::ConnectionSettings &s) { s.password = QStringLiteral("errada"); },
         "O servidor recusou o utilizador ou a palavra-passe da base de dados."},
        {"closed port", [](db::ConnectionSettings &s) { s.port = 1; },
         "Não foi possível ligar ao servidor da base de dados."},
        {"missing database", [](db::ConnectionSettings &s) { s.database = QStringLiteral("nao_existe"); },
         "A base de dados \"nao_existe\" não existe no servidor."},
        {"database of another program", [](db::ConnectionSettings &s) { s.database = QStringLiteral("vazia"); },
         "A base de dados \"vazia\" não é uma base de dados deste programa"},
        {"no free connection", [&](db::ConnectionSettings &) { semLigacoesLivres(); },
         "O servidor da base de dados não tem nenhuma ligação livre"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        db::ConnectionSettings ligacao = servidor.ligacao();
        c.change(ligacao);
        QStringList perguntas;
        // Replaced for each case, so the handler captures this iteration's perguntas and
        // screenshot name.
        jogador.on<TFJanelaPerguntaSimNao>([&](TFJanelaPerguntaSimNao &question) {
            perguntas << question.Msg->toPlainText();
            question.show();
            guardarImagem(question, QStringLiteral("retry-question-") + QString::fromUtf8(c.what).replace(u' ', u'-'));
            // "Sim": "Não" would end the program, and the window goes with this case.
            question.findChild<QPushButton *>(QStringLiteral("BtSim"))->click();
            return question.result();
        });
        // A new Posto and main window per case. Both are destroyed at the end of the iteration
        // before the next case changes the settings.
        Posto desteCaso(ligacao, true, 1);
        TFMain principal;
        principal.setSettings(&desteCaso.settings());
        principal.show();
        principal.VerificarLigacaoServidorBD();
        // Only the first question is checked; its three lines are the header, the reason and the
        // retry prompt.
        ASSERT_TRUE(esperar([&] { return !perguntas.isEmpty(); }));
        const QStringList linhas = perguntas.first().split(u'\n');
        ASSERT_EQ(linhas.size(), 3) << perguntas.first().toStdString();
        EXPECT_EQ(linhas[0], QStringLiteral("Erro na ligação ao servidor...."));
        EXPECT_TRUE(linhas[1].startsWith(QString::fromUtf8(c.reason))) << linhas[1].toStdString();
        EXPECT_TRUE(testsupport::readsPortuguese(linhas[1]));
        EXPECT_EQ(linhas[2], QStringLiteral("Tentar nova ligação (S/N) ?"));
    }
}

// The lost connection's own error comes first; the retry question waits until
// the user has closed its box, however long it stays open.
TEST_F(LigacaoServidor, TheRetryQuestionFollowsTheErrorItNeverHidesIt)
{
    sessaoAberta();
    servidor.parar();
    QStringList ordem;
    // Handles every prompt directly. An information box is held open for 2500 ms, the retry
    // question starts the server and answers Sim, and anything else fails the test.
    modal::setPlayer([&](const modal::Prompt &p) -> QVariant {
        if (p.kind == modal::Prompt::Kind::Information) {
            ordem << QStringLiteral("erro");
            // The predicate is always false, so this waits the full 2500 ms while events keep
            // running. A question raised during that time would show up before "erro fechado" in
            // the order list.
            esperar([] { return false; }, 2500);   // the user reads it; the start timer runs meanwhile
            ordem << QStringLiteral("erro fechado");
            return 1;
        }
        if (auto *question = qobject_cast<TFJanelaPerguntaSimNao *>(p.dialog)) {
            ordem << QStringLiteral("pergunta");
            servidor.arrancar();
            question->findChild<QPushButton *>(QStringLiteral("BtSim"))->click();
            return question->result();
        }
        ADD_FAILURE() << "unexpected prompt";
        return 0;
    });
    extintores();
    ASSERT_TRUE(esperar([&] { return state() == QStringLiteral("LOK"); }, 15000));
    // The question comes only after the error box is closed, even though the wait outlasted the
    // start timer.
    EXPECT_EQ(ordem, (QStringList{QStringLiteral("erro"), QStringLiteral("erro fechado"), QStringLiteral("pergunta")}));
}

// Last in this file: ending the program ends every event loop of the process.
TEST_F(LigacaoServidor, AnsweringNaoEndsTheProgramWithoutClosingTheWindow)
{
    servidor.parar();
    jogador.on<TFJanelaPerguntaSimNao>([](TFJanelaPerguntaSimNao &question) {
        question.findChild<QPushButton *>(QStringLiteral("BtNao"))->click();
        return question.result();
    });
    // The check runs from a zero-delay timer inside this loop. Answering Não must end the loop
    // with 0, while the 15000 ms timer would exit it with 99.
    QEventLoop programa;
    QTimer::singleShot(0, janela.get(), [&] { janela->VerificarLigacaoServidorBD(); });
    QTimer::singleShot(15000, &programa, [&] { programa.exit(99); });
    EXPECT_EQ(programa.exec(), 0);
    // One question only: Não ends the program without retrying.
    EXPECT_EQ(jogador.repeticoes(), 1);
    // The program ends with the main window still visible.
    EXPECT_TRUE(janela->isVisible());
}

}   // namespace
