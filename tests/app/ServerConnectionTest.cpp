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

// A fixture that fills the private server's maintenance database with one group, three
// installations in it and the user Ana, and registers menu code 4 as a window that queries the
// server when it opens. It then builds a workstation scoped to group 1 and shows a main window.
// The helpers read the status panel and named children, script the retry question, open a session
// and drive the work after a lost connection. The player's handlers stand in for the user at every
// modal prompt that the main window shows.
class ServerConnection : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A connection of its own, closed before the main window exists, so the rows are in place
        // before the shell first reads them.
        db::Connection siteData;
        siteData.setSchema(&tarneloSchema());
        siteData.setSettings(server.connectionSettings());
        siteData.open();
        createTarneloSchema(siteData);
        insertGroupRow(siteData, 1, QStringLiteral("Grupo Norte"));
        for (int i = 1; i <= 3; ++i)
            insertInstallationRow(siteData, i, QStringLiteral("Instalação %1").arg(i), 1);
        // State 1 in group 1 and installation 0, so only the group membership row is written.
        insertUserRow(siteData, 1, QStringLiteral("Ana"), QStringLiteral("segredo"), 1, 1, 0);
        siteData.close();

        // Code 4 opens a window that reads the database, as the equipment windows do.
        menuCode4 = std::make_unique<testsupport::MenuCodeGuard>(4, [](const WindowContext &context) {
            // The query runs on the window's connection, so pressing the button while the server
            // is gone yields the one operation message that workInterrupted counts.
            db::Query q(context.connection);
            q.addSql(QStringLiteral("Select * from Instalacao"));
            q.open();
            auto *w = new QWidget;
            w->setWindowTitle(QStringLiteral("extintores"));
            return w;
        });
        // Group mode with id 1 is the scope of the group seeded above.
        workstation = std::make_unique<Workstation>(server.connectionSettings(), true, 1);
        mainWindow = std::make_unique<TFMain>();
        mainWindow->setSettings(&workstation->settings());
        mainWindow->show();
    }

    QString state() const
    {
        // The status label reads "Erro Lig" while disconnected and "LOK" once connected, as the
        // tests check.
        return mainWindow->findChild<QStatusBar *>()->findChild<QLabel *>(QStringLiteral("PainelEstado0"))->text();
    }
    template<typename T>
    T *component(const char *name) const
    {
        // Searches all descendants by object name; callers expect the named child to exist.
        return mainWindow->findChild<T *>(QLatin1String(name));
    }
    // A press of the panel's "extintores" button (code 4).
    void extintores()
    {
        mainWindow->findChild<TFAmbienteTrabalho *>()
            ->findChild<QToolButton *>(QStringLiteral("BtExtintores"))
            ->click();
    }
    // The panel is the first tab, so the count is 1 after login and 2 after one code 4 window.
    int tabCount() const { return int(component<QMdiArea>("MDITab")->subWindowList().size()); }

    void expectFailedConnection()
    {
        EXPECT_EQ(state(), QStringLiteral("Erro Lig"));
        EXPECT_FALSE(component<QWidget>("PainelErroLigacao")->isHidden());
        EXPECT_EQ(component<QLabel>("LbErroLig")->text(), QStringLiteral("Erro lig. servidor"));
        // While disconnected, neither the login button nor the workspace button can be pressed.
        EXPECT_FALSE(component<QPushButton>("BtInicioSessao")->isEnabled());
        EXPECT_FALSE(component<QPushButton>("BtAmbienteDeTrabalho")->isEnabled());
    }

    // Answers the retry question "Sim"; at the answer `startAt` (counted
    // from 1) the server is started first.
    void answerYes(int startAt)
    {
        // Replaces the Player's default "Não". retries() already counts the question being
        // answered, so startAt 2 starts the server during the second question, and startAt 0 never
        // starts it, for a server that is still running.
        player.on<TFJanelaPerguntaSimNao>([this, startAt](TFJanelaPerguntaSimNao &question) {
            questions << question.Msg->toPlainText();
            if (player.retries() == startAt)
                server.start();
            question.findChild<QPushButton *>(QStringLiteral("BtSim"))->click();
            return question.result();
        });
    }

    // Logs in, opens a window of code 4 and selects the third installation.
    void sessionOpen()
    {
        player.on<TFEntradaPassword>(
            [](TFEntradaPassword &w) { return logIn(w, QStringLiteral("Ana"), QStringLiteral("segredo")); });
        // The same check the program runs at start; after a successful connection the login window
        // comes up, and a successful login opens the panel as the first tab.
        mainWindow->VerificarLigacaoServidorBD();
        ASSERT_TRUE(waitUntil([&] { return tabCount() == 1; }));
        extintores();
        ASSERT_EQ(tabCount(), 2);
        // Index 2 is the third installation, so that workInterrupted can see the selection go back
        // to index 0 after the reconnection.
        mainWindow->CBInstalacao->setCurrentIndex(2);
    }

    // The work after the connection was lost: the operation's message, the
    // failed-connection state, then the retries until the reconnection.
    void workInterrupted(int attempts)
    {
        // With the connection lost, the press gives one message and no new tab.
        extintores();
        ASSERT_EQ(player.messages.size(), 1);
        EXPECT_FALSE(player.messages.first().isEmpty());
        EXPECT_EQ(tabCount(), 2);
        expectFailedConnection();

        // Reconnection shows as "LOK" with the connect panel hidden and the workspace enabled,
        // within 15 s.
        ASSERT_TRUE(waitUntil(
            [&] {
                return state() == QStringLiteral("LOK") && component<QWidget>("PainelLigarServ")->isHidden()
                    && component<QPushButton>("BtAmbienteDeTrabalho")->isEnabled();
            },
            15000));
        // Each retry question counts, including the one that brought the connection back.
        EXPECT_EQ(player.retries(), attempts);
        EXPECT_EQ(mainWindow->CBInstalacao->currentIndex(), 0);
        // The installation list is loaded again: all three installations of group 1.
        EXPECT_EQ(mainWindow->CBInstalacao->count(), 3);
        EXPECT_EQ(player.logins(), 1);   // a session is open: no new login
        EXPECT_EQ(tabCount(), 2);        // the open windows stay
        // After the reconnection the same button opens a third tab without a new message.
        extintores();
        EXPECT_EQ(tabCount(), 3);
        EXPECT_EQ(player.messages.size(), 1);
    }

    std::unique_ptr<testsupport::MenuCodeGuard> menuCode4;
    // Declared before workstation and mainWindow, so the server is destroyed after them and is
    // still there while they close.
    PrivateServer server;
    Player player;
    QStringList questions;
    std::unique_ptr<Workstation> workstation;
    std::unique_ptr<TFMain> mainWindow;
};

// Runs the whole retry cycle from the program's first check.
TEST_F(ServerConnection, AServerDownAtStartIsAskedForAgainUntilItAnswers)
{
    // Stopped before the first check, so the very first connection fails.
    server.stop();
    // The first question is answered with the server still down; the second starts it and then
    // succeeds.
    answerYes(2);
    // The call returns with the failure shown; the retry questions come later, while waitUntil
    // processes events.
    mainWindow->VerificarLigacaoServidorBD();
    expectFailedConnection();
    EXPECT_FALSE(component<QWidget>("Painel")->isEnabled());
    EXPECT_TRUE(player.messages.isEmpty());   // no message box at start
    mainWindow->resize(1122, 660);
    savePicture(*mainWindow, QStringLiteral("main-connection-failed"));

    // The login window, which the default handler cancels, appears only after a connection
    // succeeds.
    ASSERT_TRUE(waitUntil([&] { return player.logins() == 1; }, 15000));
    EXPECT_EQ(player.retries(), 2);
    const QString question = QStringLiteral("Erro na ligação ao servidor....\n"
                                            "Não foi possível ligar ao servidor da base de dados. Verifique se o "
                                            "servidor está a funcionar e acessível na rede, e o seu nome e porta nas "
                                            "definições.\nTentar nova ligação (S/N) ?");
    // Both questions carry the same reason, because the server was down at each attempt.
    EXPECT_EQ(questions, QStringList(2, question));
    EXPECT_EQ(state(), QStringLiteral("LOK"));
    EXPECT_TRUE(component<QWidget>("Painel")->isEnabled());
    EXPECT_TRUE(component<QWidget>("PainelErroLigacao")->isHidden());
    EXPECT_TRUE(component<QWidget>("PainelLigarServ")->isHidden());
    EXPECT_EQ(mainWindow->CBInstalacao->count(), 3);
    EXPECT_TRUE(player.messages.isEmpty());
}

TEST_F(ServerConnection, AServerStoppedDuringWorkIsReconnectedWhenStartedAgain)
{
    sessionOpen();
    // Registered after sessionOpen so that the login handler stays; the second retry starts the
    // server.
    answerYes(2);
    // Stopped after login, so the next button press meets the lost connection.
    server.stop();
    workInterrupted(2);
}

TEST_F(ServerConnection, ASessionTheServerTerminatesIsReconnectedAtOnce)
{
    sessionOpen();
    // The server keeps running, so the first retry already reconnects.
    answerYes(0);
    db::Connection adminConnection;
    adminConnection.setSettings(server.connectionSettings());
    adminConnection.open();
    db::Script killSessions(&adminConnection);
    // Ends every backend of the postgres database except this admin session, including the main
    // window's session.
    killSessions.setSql(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                                       "WHERE datname = 'postgres' AND pid <> pg_backend_pid()"));
    killSessions.execute();
    workInterrupted(1);
}

// The retry question says, in Portuguese, why the connection failed, between
// its two lines.
TEST_F(ServerConnection, TheRetryQuestionSaysWhyTheConnectionFailed)
{
    {
        db::Connection adminConnection;
        adminConnection.setSettings(server.connectionSettings());
        adminConnection.open();
        // An empty database that holds no schema of this program, for the fourth case.
        adminConnection.run(QStringLiteral("CREATE DATABASE vazia"));   // no transaction may hold it
    }
    std::vector<std::unique_ptr<db::Connection>> busy;   // other desks holding every connection
    const auto noFreeConnections = [&] {
        server.stop();
        // Restarts with room for two connections and none kept for superusers, since tarnelo is
        // the cluster's initdb superuser; the two busy connections then take both.
        server.start(QStringLiteral("-c max_connections=2 -c superuser_reserved_connections=0"));
        for (int i = 0; i < 2; ++i) {
            busy.push_back(std::make_unique<db::Connection>());
            busy.back()->setSettings(server.connectionSettings());
            busy.back()->open();
        }
    };
    struct Case {
        const char *what;
        std::function<void(db::ConnectionSettings &)> change;
        const char *reason;
    };
    // This case must stay last: it restarts the server and keeps both connections held, which
    // would make every later case fail for the same reason.
    const Case cases[] = {
        {"wrong password", [](db::ConnectionSettings &s) { s.password = QStringLiteral("errada"); },
         "O servidor recusou o utilizador ou a palavra-passe da base de dados."},
        {"closed port", [](db::ConnectionSettings &s) { s.port = 1; },
         "Não foi possível ligar ao servidor da base de dados."},
        {"missing database", [](db::ConnectionSettings &s) { s.database = QStringLiteral("nao_existe"); },
         "A base de dados \"nao_existe\" não existe no servidor."},
        {"database of another program", [](db::ConnectionSettings &s) { s.database = QStringLiteral("vazia"); },
         "A base de dados \"vazia\" não é uma base de dados deste programa"},
        {"no free connection", [&](db::ConnectionSettings &) { noFreeConnections(); },
         "O servidor da base de dados não tem nenhuma ligação livre"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A copy, so that the fixture's server settings stay unchanged for the next case.
        db::ConnectionSettings connectionSettings = server.connectionSettings();
        c.change(connectionSettings);
        QStringList questions;
        // Replaced on each iteration and writes to this iteration's list.
        player.on<TFJanelaPerguntaSimNao>([&](TFJanelaPerguntaSimNao &question) {
            questions << question.Msg->toPlainText();
            question.show();
            savePicture(question, QStringLiteral("retry-question-") + QString::fromUtf8(c.what).replace(u' ', u'-'));
            // "Sim": "Não" would end the program, and the window goes with this case.
            question.findChild<QPushButton *>(QStringLiteral("BtSim"))->click();
            return question.result();
        });
        // A workstation and a main window for this case alone, destroyed at the end of the
        // iteration.
        Workstation thisCase(connectionSettings, true, 1);
        TFMain secondMain;
        secondMain.setSettings(&thisCase.settings());
        secondMain.show();
        secondMain.VerificarLigacaoServidorBD();
        // Only the first question is examined.
        ASSERT_TRUE(waitUntil([&] { return !questions.isEmpty(); }));
        const QStringList lines = questions.first().split(u'\n');
        ASSERT_EQ(lines.size(), 3) << questions.first().toStdString();
        EXPECT_EQ(lines[0], QStringLiteral("Erro na ligação ao servidor...."));
        // Only the start is compared, so the reason may go on with details of the failure.
        EXPECT_TRUE(lines[1].startsWith(QString::fromUtf8(c.reason))) << lines[1].toStdString();
        EXPECT_TRUE(testsupport::readsPortuguese(lines[1]));
        EXPECT_EQ(lines[2], QStringLiteral("Tentar nova ligação (S/N) ?"));
    }
}

// The lost connection's own error comes first; the retry question waits until
// the user has closed its box, however long it stays open.
TEST_F(ServerConnection, TheRetryQuestionFollowsTheErrorItNeverHidesIt)
{
    // Checks that the retry question comes only after the user has closed the error box.
    sessionOpen();
    server.stop();
    QStringList order;
    // One handler for every prompt: the information box, then the retry question.
    modal::setPlayer([&](const modal::Prompt &p) -> QVariant {
        if (p.kind == modal::Prompt::Kind::Information) {
            order << QStringLiteral("erro");
            // The condition never holds, so the box stays open the full 2.5 s while events,
            // including the start timer, are processed.
            waitUntil([] { return false; }, 2500);   // the user reads it; the start timer runs meanwhile
            order << QStringLiteral("erro fechado");
            return 1;
        }
        if (auto *question = qobject_cast<TFJanelaPerguntaSimNao *>(p.dialog)) {
            order << QStringLiteral("pergunta");
            // Started before "Sim", so the first retry reconnects.
            server.start();
            question->findChild<QPushButton *>(QStringLiteral("BtSim"))->click();
            return question->result();
        }
        // Any other prompt fails the test.
        ADD_FAILURE() << "unexpected prompt";
        return 0;
    });
    extintores();
    // Reaching "LOK" means the question was answered, so the order is complete.
    ASSERT_TRUE(waitUntil([&] { return state() == QStringLiteral("LOK"); }, 15000));
    EXPECT_EQ(order, (QStringList{QStringLiteral("erro"), QStringLiteral("erro fechado"), QStringLiteral("pergunta")}));
}

// Last in this file: ending the program ends every event loop of the process.
TEST_F(ServerConnection, AnsweringNaoEndsTheProgramWithoutClosingTheWindow)
{
    // Checks that answering "Não" ends the program without closing the main window.
    server.stop();
    player.on<TFJanelaPerguntaSimNao>([](TFJanelaPerguntaSimNao &question) {
        // "Não" is the answer that ends the program.
        question.findChild<QPushButton *>(QStringLiteral("BtNao"))->click();
        return question.result();
    });
    QEventLoop programFolder;
    // The check runs only once the local loop below is spinning.
    QTimer::singleShot(0, mainWindow.get(), [&] { mainWindow->VerificarLigacaoServidorBD(); });
    // A loop still running after 15 s exits with 99, telling a timeout apart from the program
    // ending.
    QTimer::singleShot(15000, &programFolder, [&] { programFolder.exit(99); });
    // Exit code 0 means that ending the program also ended this loop.
    EXPECT_EQ(programFolder.exec(), 0);
    // A single question, because the first answer ended the program.
    EXPECT_EQ(player.retries(), 1);
    EXPECT_TRUE(mainWindow->isVisible());
}

}   // namespace
