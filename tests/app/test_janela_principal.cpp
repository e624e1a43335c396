// The main window on a real database: start-up, installation scope, login,
// work-environment panel, menu dispatch and logout.

#include "app/AmbienteTrabalho.h"
#include "app/BotaoMenu.h"
#include "app/EntradaPassword.h"
#include "app/Main.h"
#include "db/Query.h"
#include "db/Script.h"
#include "logic/SchemaDescription.h"
#include "tests/app/ShellTestKit.h"
#include "tests/support/MenuCodeGuard.h"
#include "tests/support/TestDatabase.h"
#include "widgets/JanelaPerguntaSimNao.h"
#include "widgets/Modal.h"
#include "widgets/WindowRegistry.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QStatusBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace shelltest;

namespace {

// Name of group 1, used both to insert the group and to check the group label the window shows.
const QString kGrupo = QStringLiteral("Grupo Norte");

// Runs each test on every backend that TARNELO_INSTANTIATE_BACKENDS lists below, with a database
// built from the program's schema.
class JanelaPrincipal : public testsupport::DatabaseTest {
protected:
    const db::Schema *schema() const override { return &tarneloSchema(); }

    // Users of group 1: "Duarte" is out of service, "Eva" belongs to another group.
    void utilizadoresDoGrupo()
    {
        // Of the three numbers after the password, the last two are the group and the
        // installation; group users have installation 0. The first number is 2 for Bruno, who logs
        // in as administrator, and 0 for Duarte, who is left out of the login list.
        inserirUtilizador(connection(), 1, QStringLiteral("Bruno"), QStringLiteral("GESTOR9"), 2, 1, 0);
        inserirUtilizador(connection(), 2, QStringLiteral("Ana"), QStringLiteral("segredo"), 1, 1, 0);
        inserirUtilizador(connection(), 3, QStringLiteral("carla"), QStringLiteral("Carla1"), 1, 1, 0);
        inserirUtilizador(connection(), 4, QStringLiteral("Duarte"), QStringLiteral("duarte"), 0, 1, 0);
        inserirUtilizador(connection(), 5, QStringLiteral("Eva"), QStringLiteral("eva1"), 1, 2, 0);
    }

    // Group 1 with three installations (and one of group 2), its users.
    void grupoComInstalacoes()
    {
        // In upper-case order these run ALFA, BETA, GAMA, while plain code-point order would put
        // "beta" after "Gama". "Delta" is in group 2 and must not appear.
        inserirGrupo(connection(), 1, kGrupo);
        inserirGrupo(connection(), 2, QStringLiteral("Grupo Sul"));
        inserirInstalacao(connection(), 10, QStringLiteral("beta"), 1);
        inserirInstalacao(connection(), 11, QStringLiteral("Alfa"), 1);
        inserirInstalacao(connection(), 12, QStringLiteral("Gama"), 1);
        inserirInstalacao(connection(), 13, QStringLiteral("Delta"), 2);
        utilizadoresDoGrupo();
    }

    // Starts the main window on this test's database and waits for the login offer.
    void iniciar(bool modoGrupo, qint32 id, bool esperarLogin = true)
    {
        // The id is a group id in group mode and an installation id otherwise.
        posto = std::make_unique<Posto>(database().settings(), modoGrupo, id);
        janela = std::make_unique<TFMain>();
        janela->setSettings(&posto->settings());
        janela->show();
        // Connects at once, so the status reads LOK here; the login offer comes later, from the
        // start timer.
        janela->VerificarLigacaoServidorBD();
        EXPECT_EQ(state(), QStringLiteral("LOK"));
        // Connected, but disabled until the start timer fires.
        EXPECT_FALSE(componente<QWidget>("Painel")->isEnabled());
        // Tests where the scope is missing pass false, because no login is ever offered there.
        if (esperarLogin) {
            // Waits for the first login window. Unless a handler was registered, the player
            // cancels it, as the login-check test relies on.
            ASSERT_TRUE(esperar([&] { return jogador.logins() > 0; }));
        }
    }

    // First status-bar panel: "LOK" once connected, "Erro Lig" while a connection has failed.
    QString state() const
    {
        return janela->findChild<QStatusBar *>()->findChild<QLabel *>(QStringLiteral("PainelEstado0"))->text();
    }
    template<typename T>
    T *componente(const char *name) const
    {
        return janela->findChild<T *>(QLatin1String(name));
    }
    // Entries of the installation chooser, in display order.
    QStringList itens() const
    {
        QStringList lista;
        for (int i = 0; i < janela->CBInstalacao->count(); ++i)
            lista << janela->CBInstalacao->itemText(i);
        return lista;
    }
    // Titles of the MDI sub-windows in creation order, so a test sees the tabs in the order they
    // were opened.
    QStringList separadores() const
    {
        QStringList titulos;
        for (QMdiSubWindow *s : componente<QMdiArea>("MDITab")->subWindowList(QMdiArea::CreationOrder))
            titulos << s->windowTitle();
        return titulos;
    }

    // Scripted user: handlers registered with on<T>() answer the modal windows of type T, and the
    // messages shown are recorded.
    Jogador jogador;
    // Declared before janela, so the window is destroyed before the workstation whose settings it
    // was given, since members are destroyed in reverse order.
    std::unique_ptr<Posto> posto;
    std::unique_ptr<TFMain> janela;
};

TEST_P(JanelaPrincipal, GroupModeListsTheGroupsInstallationsInUpperCaseOrder)
{
    grupoComInstalacoes();
    iniciar(true, 1);
    EXPECT_TRUE(componente<QWidget>("Painel")->isEnabled());
    EXPECT_TRUE(componente<QWidget>("PainelLigarServ")->isHidden());
    EXPECT_EQ(itens(), (QStringList{QStringLiteral("Alfa"), QStringLiteral("beta"), QStringLiteral("Gama")}));
    // cIdInstalacoes starts at index 1 and follows the chooser: item 0 (Alfa) is at index 1 with
    // id 11, item 1 (beta) has 10, and item 2 (Gama) has 12.
    EXPECT_EQ(janela->cIdInstalacoes[1], 11);
    EXPECT_EQ(janela->cIdInstalacoes[2], 10);
    EXPECT_EQ(janela->cIdInstalacoes[3], 12);
    EXPECT_TRUE(janela->cModoGrupo);
    EXPECT_EQ(janela->cIdGrupo, 1);
    EXPECT_EQ(janela->StGrupo->text(), kGrupo);
    EXPECT_FALSE(janela->StGrupo->isHidden());
    // Item 2 is Gama, so the current id comes from cIdInstalacoes[3], which is 12.
    janela->CBInstalacao->setCurrentIndex(2);
    EXPECT_EQ(janela->currentInstallationId(), 12);
    EXPECT_EQ(janela->currentInstallationName(), QStringLiteral("Gama"));
    // Only the start-up login has been offered so far.
    EXPECT_EQ(jogador.logins(), 1);
    EXPECT_TRUE(componente<QPushButton>("BtInicioSessao")->isEnabled());
}

TEST_P(JanelaPrincipal, SingleInstallationModeHidesTheGroupAndListsItsUsers)
{
    // Group 0 marks these installations and users as outside any group. Rui belongs to
    // installation 8, so the login list for installation 7 holds only Ana.
    inserirInstalacao(connection(), 7, QStringLiteral("Centro Comercial"), 0);
    inserirInstalacao(connection(), 8, QStringLiteral("Outra"), 0);
    inserirUtilizador(connection(), 1, QStringLiteral("Ana"), QStringLiteral("segredo"), 1, 0, 7);
    inserirUtilizador(connection(), 2, QStringLiteral("Rui"), QStringLiteral("rui1"), 1, 0, 8);
    QStringList listados;
    // Reads the users the login window offers, then logs in as Ana with the password in upper
    // case.
    jogador.on<TFEntradaPassword>([&](TFEntradaPassword &w) {
        auto *cb = w.findChild<QComboBox *>(QStringLiteral("CBNomeUtiliz"));
        for (int i = 0; i < cb->count(); ++i)
            listados << cb->itemText(i);
        return entrar(w, QStringLiteral("Ana"), QStringLiteral("SEGREDO"));
    });
    iniciar(false, 7);
    EXPECT_EQ(itens(), QStringList{QStringLiteral("Centro Comercial")});
    EXPECT_FALSE(janela->cModoGrupo);
    EXPECT_EQ(janela->currentInstallationId(), 7);
    EXPECT_TRUE(janela->StGrupo->isHidden());
    EXPECT_TRUE(componente<QLabel>("LbGrupo")->isHidden());
    EXPECT_EQ(listados, QStringList{QStringLiteral("Ana")});
    EXPECT_EQ(janela->session().userId, 1);
}

TEST_P(JanelaPrincipal, AMissingScopeIsReportedAndClosesTheProgram)
{
    struct Case {
        bool modoGrupo;
        const char *mensagem;
    };
    inserirGrupo(connection(), 1, kGrupo);
    inserirInstalacao(connection(), 10, QStringLiteral("Alfa"), 1);
    // Id 99 matches neither a group nor an installation, so each mode reports its own missing
    // scope.
    for (const Case &c : {Case{true, "Grupo não existe..."}, Case{false, "Instalação não existe..."}}) {
        SCOPED_TRACE(c.mensagem);
        jogador.messages.clear();
        // No login is awaited, because the window reports the missing scope and closes instead.
        iniciar(c.modoGrupo, 99, false);
        ASSERT_TRUE(esperar([&] { return !jogador.messages.isEmpty(); }));
        EXPECT_EQ(jogador.messages, QStringList{QString::fromUtf8(c.mensagem)});
        EXPECT_FALSE(janela->isVisible());
        EXPECT_EQ(jogador.logins(), 0);
        // Destroys the window before the next case; that case's iniciar also replaces the
        // workstation.
        janela.reset();
    }
}

TEST_P(JanelaPrincipal, TheChooserHoldsAt999InstallationsOfAGroupOf1000)
{
    inserirGrupo(connection(), 1, kGrupo);
    QStringList valores;
    // Names are zero-padded to four digits ("Inst 0007"), so alphabetical order matches numeric
    // order and chooser item 998 is installation 999.
    for (int i = 1; i <= 1000; ++i)
        valores << QStringLiteral("(%1, 'Inst %2')").arg(i).arg(i, 4, 10, QLatin1Char('0'));
    database().execute(QStringLiteral("INSERT INTO Instalacao (IdRegInst, NomeInstalacao) VALUES ")
                       + valores.join(QLatin1Char(',')));
    // Links every installation to group 1 in one statement.
    database().execute(QStringLiteral("INSERT INTO GrpInst (ApGrp, ApInst) SELECT 1, IdRegInst FROM Instalacao"));
    // Logs in with the service password and no user name.
    jogador.on<TFEntradaPassword>([](TFEntradaPassword &w) { return entrar(w, QString(), kServicePassword); });
    iniciar(true, 1);
    EXPECT_EQ(janela->CBInstalacao->count(), 999);
    EXPECT_EQ(janela->CBInstalacao->itemText(998), QStringLiteral("Inst 0999"));
    EXPECT_EQ(janela->cIdInstalacoes[999], 999);
    // The 1000th installation is not loaded, so its slot stays 0.
    EXPECT_EQ(janela->cIdInstalacoes[1000], 0);
    // Installations are loaded: the menu refuses nothing.
    janela->BotaoMenuPressionado(40);
    EXPECT_TRUE(jogador.messages.isEmpty());
}

TEST_P(JanelaPrincipal, AGroupWithoutInstallationsRefusesEveryMenuCode)
{
    // Group 1 exists but has no installations.
    inserirGrupo(connection(), 1, kGrupo);
    jogador.on<TFEntradaPassword>(
        [](TFEntradaPassword &w) { return entrar(w, QString(), kServicePassword.toLower()); });
    iniciar(true, 1);
    // A group with no installations shows a single placeholder entry.
    EXPECT_EQ(itens(), QStringList{QStringLiteral("????")});
    ASSERT_EQ(separadores(), QStringList{QStringLiteral("Ambiente de trabalho")});
    janela->findChild<TFAmbienteTrabalho *>()->findChild<QToolButton *>(QStringLiteral("BtExtintores"))->click();
    janela->BotaoMenuPressionado(1);
    // The panel button and menu code 1 are each refused with the same message.
    EXPECT_EQ(jogador.messages, QStringList(2, QStringLiteral("Não tem instalações...")));
}

TEST_P(JanelaPrincipal, LoginChecksNamesWithCaseAndPasswordsInAnyCase)
{
    grupoComInstalacoes();
    iniciar(true, 1);   // the offered login is cancelled
    ASSERT_EQ(janela->session().userId, 0);

    struct Case {
        const char *name;
        const char *password;
        bool aceite;
        qint32 idDepois;   // -1: the id held before the attempt
        bool gestorDepois;
        bool servico;
    };
    const Case cases[] = {
        {"Ana", "SEGREDO", true, 2, false, false},
        {"Ana", "SeGrEdO", true, 2, false, false},
        {"Bruno", "gestor9", true, 1, true, false},
        {"carla", "CARLA1", true, 3, false, false},
        {"Ana", "gestor9", false, -1, false, false},
        {"Ana", "segred", false, -1, false, false},
        // The service password is accepted with any user; the user fields stay.
        {"Ana", "serv_12345", true, -1, false, true},
        {"Bruno", "Serv_12345", true, -1, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " / " << c.password);
        // Starts from user 77, with serviceMode set opposite to the expected outcome, so each
        // check shows what the login itself changed.
        Session depois{77, false, !c.servico};
        auto *login = new TFEntradaPassword(janela.get(), janela->windowContext(), janela->settings(), depois);
        // The window's session signal is the only thing that updates depois.
        QObject::connect(login, &TFEntradaPassword::sessionChanged, [&depois](const Session &s) { depois = s; });
        EXPECT_EQ(entrar(*login, QString::fromUtf8(c.name), QString::fromUtf8(c.password)),
                  c.aceite ? modal::Yes : modal::Cancel);
        // An idDepois of -1 (a rejected attempt or the service password) means the id stays 77.
        EXPECT_EQ(depois.userId, c.idDepois < 0 ? 77 : c.idDepois);
        EXPECT_EQ(depois.administrator, c.gestorDepois);
        EXPECT_EQ(depois.serviceMode, c.servico);
    }
}

TEST_P(JanelaPrincipal, LoginListsTheUsersInServiceAndStampsTheLogin)
{
    grupoComInstalacoes();
    iniciar(true, 1);
    auto *login = janela->newLogin();
    auto *cb = login->findChild<QComboBox *>(QStringLiteral("CBNomeUtiliz"));
    QStringList names;
    for (int i = 0; i < cb->count(); ++i)
        names << cb->itemText(i);
    // Duarte (out of service) and Eva (group 2) are not offered.
    EXPECT_EQ(names, (QStringList{QStringLiteral("Ana"), QStringLiteral("Bruno"), QStringLiteral("carla")}));
    EXPECT_EQ(login->findChild<QLabel *>(QStringLiteral("LbVersao"))->text(),
              QStringLiteral("Versão 6.3.1r 2015.05.29"));

    // A wrong password turns red and the window waits; the next key turns it black.
    auto *edicao = login->findChild<QLineEdit *>(QStringLiteral("EdPassword"));
    login->show();
    cb->setCurrentIndex(0);
    // Six characters, then Return: the wrong password is refused and the window stays open.
    QTest::keyClicks(edicao, QStringLiteral("errada"));
    QTest::keyClick(edicao, Qt::Key_Return);
    EXPECT_EQ(edicao->palette().color(QPalette::Text), QColor(Qt::red));
    EXPECT_TRUE(login->isVisible());
    EXPECT_TRUE(login->findChild<QPushButton *>(QStringLiteral("BtValidarPassword"))->isEnabled());
    QTest::keyClick(edicao, Qt::Key_Backspace);
    // Backspace removes one of the six characters, leaving five masked ones.
    EXPECT_EQ(edicao->displayText(), QStringLiteral("*****"));
    EXPECT_EQ(edicao->palette().color(QPalette::Text), QColor(Qt::black));
    // The clock label replaces its placeholder on a timer; the wait allows up to 2500 ms.
    EXPECT_TRUE(esperar(
        [&] {
            return login->findChild<QLabel *>(QStringLiteral("LbHoraData"))->text()
                != QStringLiteral("dd.mm.yyyy hh:mm:ss");
        },
        2500));
    // Saves a picture of the window, named after the backend.
    guardarImagem(*login, QStringLiteral("login-%1").arg(QString::fromStdString(testsupport::backendName(GetParam()))));

    // A margin of 1 ms on each side bounds the DataEntrada stamp that the successful login writes
    // for user 2 (Ana).
    const QDateTime antes = QDateTime::currentDateTime().addMSecs(-1);
    EXPECT_EQ(entrar(*login, QStringLiteral("Ana"), QStringLiteral("segredo")), 6);
    const QDateTime depois = QDateTime::currentDateTime().addMSecs(1);
    db::Query q(&connection());
    q.addSql(QStringLiteral("Select DataEntrada from Utilizadores where IdRegUtiliz = 2"));
    q.open();
    EXPECT_GE(q.asDateTime(QStringLiteral("DataEntrada")), antes);
    EXPECT_LE(q.asDateTime(QStringLiteral("DataEntrada")), depois);
}

// A child window that notes when it closes.
QStringList fechados;
struct JanelaDeTeste : QWidget {
    explicit JanelaDeTeste(const QString &titulo) { setWindowTitle(titulo); }
    void closeEvent(QCloseEvent *e) override
    {
        fechados << windowTitle();
        QWidget::closeEvent(e);
    }
};

TEST_P(JanelaPrincipal, PanelDispatchesMenuCodesToNewTabsAndLogoutClosesThemLastToFirst)
{
    int criadas = 0;
    // Each call for code 4 makes a new numbered test window, so successive presses give
    // "extintores 1" and then "extintores 2".
    const testsupport::MenuCodeGuard codigo4(
        4, [&](const WindowContext &) { return new JanelaDeTeste(QStringLiteral("extintores %1").arg(++criadas)); });
    grupoComInstalacoes();
    iniciar(true, 1);
    // Only a login opens the panel, and the start-up login was cancelled.
    EXPECT_EQ(janela->findChild<TFAmbienteTrabalho *>(), nullptr);

    // No session: refused.
    janela->BotaoMenuPressionado(4);
    EXPECT_EQ(jogador.messages, QStringList{QStringLiteral("Tem de iniciar sessão...")});
    jogador.messages.clear();

    jogador.on<TFEntradaPassword>(
        [](TFEntradaPassword &w) { return entrar(w, QStringLiteral("Ana"), QStringLiteral("segredo")); });
    // Offers the login again, now answered as Ana; the successful login opens the panel as the
    // first tab.
    componente<QPushButton>("BtInicioSessao")->click();
    ASSERT_EQ(separadores(), QStringList{QStringLiteral("Ambiente de trabalho")});
    EXPECT_TRUE(componente<QPushButton>("BtInicioSessao")->isHidden());
    EXPECT_FALSE(componente<QPushButton>("BtSairSessao")->isHidden());
    EXPECT_FALSE(componente<QPushButton>("BtAmbienteDeTrabalho")->isHidden());
    auto *painel = janela->findChild<TFAmbienteTrabalho *>();
    // An ordinary user sees neither the application-parameter button nor the users button.
    EXPECT_TRUE(painel->findChild<QToolButton *>(QStringLiteral("BtParAplicacao"))->isHidden());
    EXPECT_TRUE(painel->findChild<QToolButton *>(QStringLiteral("BtUtilizadores"))->isHidden());
    EXPECT_TRUE(componente<QMdiArea>("MDITab")->subWindowList().first()->isMaximized());

    // Every press makes a new window; a code without a window opens nothing.
    painel->findChild<QToolButton *>(QStringLiteral("BtExtintores"))->click();
    painel->findChild<QToolButton *>(QStringLiteral("BtExtintores"))->click();
    painel->findChild<QToolButton *>(QStringLiteral("BtRelatorios"))->click();
    janela->BotaoMenuPressionado(3);
    componente<QPushButton>("BtAmbienteDeTrabalho")->click();
    EXPECT_TRUE(jogador.messages.isEmpty());
    EXPECT_EQ(separadores(),
              (QStringList{QStringLiteral("Ambiente de trabalho"), QStringLiteral("extintores 1"),
                           QStringLiteral("extintores 2"), QStringLiteral("Ambiente de trabalho")}));

    // The tab list offers every tab and activates the one chosen.
    QMenu *lista = componente<QToolButton>("BtListaSeparadores")->menu();
    // The tab list is built when its menu is about to show, so the signal is emitted by hand
    // before the actions are read.
    emit lista->aboutToShow();
    QStringList opcoes;
    for (QAction *accao : lista->actions())
        opcoes << accao->text();
    EXPECT_EQ(opcoes, separadores());
    // Action 1 is the second tab in creation order.
    lista->actions().at(1)->trigger();
    EXPECT_EQ(componente<QMdiArea>("MDITab")->activeSubWindow()->windowTitle(), QStringLiteral("extintores 1"));

    // The login button does nothing during a session.
    componente<QPushButton>("BtInicioSessao")->click();
    // Still two offers: the one at start-up and the earlier button click.
    EXPECT_EQ(jogador.logins(), 2);

    janela->resize(1122, 660);
    guardarImagem(*janela, QStringLiteral("main-%1").arg(QString::fromStdString(testsupport::backendName(GetParam()))));

    // An installation chosen before logout must still be chosen after it.
    janela->CBInstalacao->setCurrentIndex(1);
    fechados.clear();
    componente<QPushButton>("BtSairSessao")->click();
    // Logout closes the tabs in reverse creation order. Only test windows record their closing, so
    // the panels do not appear in fechados.
    EXPECT_TRUE(esperar([&] { return separadores().isEmpty(); }));
    EXPECT_EQ(fechados, (QStringList{QStringLiteral("extintores 2"), QStringLiteral("extintores 1")}));
    EXPECT_FALSE(componente<QPushButton>("BtInicioSessao")->isHidden());
    EXPECT_TRUE(componente<QPushButton>("BtSairSessao")->isHidden());
    EXPECT_TRUE(componente<QPushButton>("BtAmbienteDeTrabalho")->isHidden());
    EXPECT_EQ(janela->CBInstalacao->currentIndex(), 1);
    // Logout leaves the connection state as it was.
    EXPECT_EQ(state(), QStringLiteral("LOK"));
    janela->BotaoMenuPressionado(4);
    EXPECT_EQ(jogador.messages, QStringList{QStringLiteral("Tem de iniciar sessão...")});
}

TEST_P(JanelaPrincipal, ServiceModeShowsTheServiceButtonOnEveryPanelOfTheSession)
{
    grupoComInstalacoes();
    jogador.on<TFEntradaPassword>(
        [](TFEntradaPassword &w) { return entrar(w, QStringLiteral("Ana"), kServicePassword); });
    iniciar(true, 1);
    ASSERT_TRUE(janela->session().serviceMode);
    componente<QPushButton>("BtAmbienteDeTrabalho")->click();
    // One panel comes from the login and one from the button.
    const QList<TFAmbienteTrabalho *> paineis = janela->findChildren<TFAmbienteTrabalho *>();
    ASSERT_EQ(paineis.size(), 2);
    for (TFAmbienteTrabalho *painel : paineis)
        EXPECT_FALSE(painel->findChild<QToolButton *>(QStringLiteral("BtParAplicacao"))->isHidden());
    guardarImagem(*paineis.first()->parentWidget(),
                  QStringLiteral("panel-%1").arg(QString::fromStdString(testsupport::backendName(GetParam()))));

    // The panel has no bar of its own: its buttons are the menu's, and its
    // tab's close button closes it; "saida" closes the main window.
    for (QAbstractButton *botao : paineis.first()->findChildren<QAbstractButton *>())
        EXPECT_NE(qobject_cast<TBotaoMenu *>(botao), nullptr) << botao->objectName().toStdString();
    auto *barra = componente<QMdiArea>("MDITab")->findChild<QTabBar *>();
    // The right-side button of tab 0 closes the first panel, leaving one tab with the same title.
    qobject_cast<QAbstractButton *>(barra->tabButton(0, QTabBar::RightSide))->click();
    EXPECT_TRUE(esperar([&] { return separadores() == QStringList{QStringLiteral("Ambiente de trabalho")}; }));
    paineis.last()->findChild<QToolButton *>(QStringLiteral("BtSaida"))->click();
    EXPECT_FALSE(janela->isVisible());
}

TEST_P(JanelaPrincipal, ARejectedStatementIsReportedWithoutChangingTheConnectionState)
{
    // Code 5 queries a table that does not exist. The error this throws must reach the user as a
    // message, and the connection must not be treated as lost.
    const testsupport::MenuCodeGuard codigo5(5, [](const WindowContext &contexto) {
        db::Query q(contexto.connection);
        q.addSql(QStringLiteral("Select * from TabelaQueNaoExiste"));
        q.open();
        return new QWidget;
    });
    grupoComInstalacoes();
    jogador.on<TFEntradaPassword>(
        [](TFEntradaPassword &w) { return entrar(w, QStringLiteral("Ana"), QStringLiteral("segredo")); });
    iniciar(true, 1);
    janela->findChild<TFAmbienteTrabalho *>()->findChild<QToolButton *>(QStringLiteral("BtHidrante"))->click();
    // Exactly one message, naming the missing table in whatever case the backend reports it.
    ASSERT_EQ(jogador.messages.size(), 1);
    EXPECT_TRUE(jogador.messages.first().contains(QStringLiteral("TabelaQueNaoExiste"), Qt::CaseInsensitive))
        << jogador.messages.first().toStdString();
    // A lost connection would have started the start timer for the retry question.
    EXPECT_FALSE(componente<QTimer>("TimerIniciarAplicacao")->isActive());
    EXPECT_EQ(state(), QStringLiteral("LOK"));
    // No retry question was asked.
    EXPECT_EQ(jogador.repeticoes(), 0);
    EXPECT_TRUE(componente<QWidget>("PainelErroLigacao")->isHidden());
    EXPECT_TRUE(componente<QPushButton>("BtAmbienteDeTrabalho")->isEnabled());
}

// A database the workstation may read but not write: the login stamp fails.
// The failure is reported once per attempt, the window stays usable, and the
// service password, which writes nothing, still opens a session.
TEST_P(JanelaPrincipal, ALoginOnAReadOnlyDatabaseReportsTheStampAndStaysUsable)
{
    grupoComInstalacoes();
    {
        db::Script soLeitura(&connection());
        // SQLite gets a trigger that aborts every update of Utilizadores. PostgreSQL marks the
        // database read-only for sessions started later, which includes the connection the window
        // opens afterwards.
        soLeitura.setSql(database().backend() == testsupport::Backend::SQLite
                             ? QStringLiteral("CREATE TRIGGER SoLeitura BEFORE UPDATE ON Utilizadores "
                                              "BEGIN SELECT RAISE(ABORT, 'attempt to write a readonly database'); END")
                             : QStringLiteral("ALTER DATABASE \"%1\" SET default_transaction_read_only = on")
                                   .arg(database().settings().database));
        soLeitura.execute();
    }
    iniciar(true, 1);
    auto *login = janela->newLogin();
    login->show();
    auto *validar = login->findChild<QPushButton *>(QStringLiteral("BtValidarPassword"));
    auto *utilizador = login->findChild<QComboBox *>(QStringLiteral("CBNomeUtiliz"));
    auto *password = login->findChild<QLineEdit *>(QStringLiteral("EdPassword"));
    // One login attempt as Ana, made through the window's own controls.
    const auto tentar = [&](const char *texto) {
        utilizador->setCurrentIndex(utilizador->findText(QStringLiteral("Ana")));
        password->clear();
        QTest::keyClicks(password, QString::fromUtf8(texto));
        validar->click();
    };
    // Each failed stamp adds exactly one message, and the window stays open with no user signed
    // in.
    for (int tentativa = 1; tentativa <= 2; ++tentativa) {
        tentar("segredo");
        EXPECT_EQ(jogador.messages.size(), tentativa);
        EXPECT_TRUE(validar->isEnabled());
        EXPECT_TRUE(login->isVisible());
        EXPECT_EQ(janela->session().userId, 0);
    }
    tentar("serv_12345");
    // The service password needs no stamp, so it succeeds and adds no message.
    EXPECT_EQ(login->result(), modal::Yes);
    EXPECT_TRUE(janela->session().serviceMode);
    EXPECT_EQ(jogador.messages.size(), 2);
}

TARNELO_INSTANTIATE_BACKENDS(JanelaPrincipal);

// The embedded database's file as a workstation may find it: of another kind,
// without the program's tables, or removed while the program works in it. Each
// is a failed connection whose retry question says what is wrong; "Sim" once
// the file is put right connects, and no empty database takes its place meanwhile.
class EmbeddedDatabaseFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Builds a complete program database and closes it so the file can be copied whole; the
        // copy becomes the good file.
        testsupport::TestDatabase base(testsupport::Backend::SQLite, &tarneloSchema());
        inserirGrupo(base.connection(), 1, kGrupo);
        inserirInstalacao(base.connection(), 10, QStringLiteral("Alfa"), 1);
        inserirUtilizador(base.connection(), 1, QStringLiteral("Ana"), QStringLiteral("segredo"), 1, 1, 0);
        base.connection().close();
        ASSERT_TRUE(QFile::copy(base.settings().database, good));
        settings = base.settings();
        // The workstation's file does not exist until a test makes it.
        settings.database = folder.filePath(QStringLiteral("TarneloV5.db"));
    }

    // Starts a main window on `settings` (its retry questions answered by `answer`).
    void start()
    {
        // Unlike the fixture above, nothing waits here; each test waits for what it expects.
        posto = std::make_unique<Posto>(settings, true, 1);
        janela = std::make_unique<TFMain>();
        janela->setSettings(&posto->settings());
        janela->show();
        janela->VerificarLigacaoServidorBD();
    }
    // Answers each retry question "Sim", after `beforeAnswer` for its number (from 1).
    void answerSim(const std::function<void(int)> &beforeAnswer)
    {
        jogador.on<TFJanelaPerguntaSimNao>([this, beforeAnswer](TFJanelaPerguntaSimNao &question) {
            questions << question.Msg->toPlainText();
            // True only if, while the question is open, the status reads Erro Lig, the error panel
            // is shown and login is disabled.
            failedState << (state() == QStringLiteral("Erro Lig")
                            && !janela->findChild<QWidget *>(QStringLiteral("PainelErroLigacao"))->isHidden()
                            && !janela->findChild<QPushButton *>(QStringLiteral("BtInicioSessao"))->isEnabled());
            if (!screenshot.isEmpty()) {
                question.show();
                // The question's number is appended to the picture's name.
                guardarImagem(question, screenshot + QString::number(jogador.repeticoes()));
            }
            beforeAnswer(jogador.repeticoes());
            // Answers Sim after beforeAnswer has run, so whatever beforeAnswer changes is in place
            // for the retry.
            question.findChild<QPushButton *>(QStringLiteral("BtSim"))->click();
            return question.result();
        });
    }
    QString state() const
    {
        return janela->findChild<QStatusBar *>()->findChild<QLabel *>(QStringLiteral("PainelEstado0"))->text();
    }
    // The reason line of each retry question.
    QStringList reasons() const
    {
        QStringList lines;
        for (const QString &q : questions)
            lines << q.section(u'\n', 1, 1);
        return lines;
    }
    void putRight() const
    {
        // QFile::copy does not overwrite an existing file, so the old one is removed first.
        QFile::remove(settings.database);
        ASSERT_TRUE(QFile::copy(good, settings.database));
    }

    QTemporaryDir folder;
    // Built from folder, which is declared earlier and so is initialized first.
    const QString good = folder.filePath(QStringLiteral("bom.db"));
    db::ConnectionSettings settings;
    Jogador jogador;
    QStringList questions;
    QList<bool> failedState;
    QString screenshot = QStringLiteral("retry-question-file-gone-");   // the questions' pictures
    std::unique_ptr<Posto> posto;
    std::unique_ptr<TFMain> janela;
};

TEST_F(EmbeddedDatabaseFile, AFileThatIsNotADatabaseOfTheProgramIsAFailedConnectionThatSaysSo)
{
    struct Case {
        const char *what;
        std::function<void(const QString &)> make;
        const char *reason;
    };
    const Case cases[] = {
        {"random bytes",
         [](const QString &file) {
             QFile f(file);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             // 16384 bytes are filled as 4096 32-bit words from a fixed seed, so every run writes
             // the same bytes.
             QByteArray bytes(16384, Qt::Uninitialized);
             QRandomGenerator(11).fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 4);
             f.write(bytes);
         },
         "não é uma base de dados deste programa: não é sequer uma base de dados SQLite"},
        {"another program's database",
         [](const QString &file) {
             // A SQLite database whose only table is none of the program's.
             testsupport::TestDatabase outra(testsupport::Backend::SQLite);
             outra.execute(QStringLiteral("CREATE TABLE Clientes (Nome TEXT)"));
             outra.connection().close();
             ASSERT_TRUE(QFile::copy(outra.settings().database, file));
         },
         "não é uma base de dados deste programa: não tem nenhuma das suas tabelas"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(settings.database);
        c.make(settings.database);
        questions.clear();
        failedState.clear();
        screenshot = QStringLiteral("retry-question-") + QString::fromUtf8(c.what).replace(u' ', u'-');
        // The file is put right before Sim, so the single retry connects.
        answerSim([this](int) { putRight(); });
        // Counts the logins offered so far, so the wait below looks for a new offer.
        const int logins = jogador.logins();
        start();
        ASSERT_TRUE(esperar([&] { return jogador.logins() > logins; }));
        ASSERT_EQ(questions.size(), 1);
        EXPECT_TRUE(reasons().first().contains(
            QStringLiteral("O ficheiro \"%1\" %2").arg(settings.database, QString::fromUtf8(c.reason))))
            << reasons().first().toStdString();
        EXPECT_EQ(failedState, QList<bool>{true});
        EXPECT_EQ(state(), QStringLiteral("LOK"));
        EXPECT_TRUE(jogador.messages.isEmpty());
        // The next case starts a new window.
        janela.reset();
    }
}

TEST_F(EmbeddedDatabaseFile, AFileRemovedWhileTheProgramWorksIsSaidToBeGone)
{
    // The file is good at start-up.
    putRight();
    // The file goes just before the login writes its stamp.
    jogador.on<TFEntradaPassword>([this](TFEntradaPassword &w) {
        // Only the first offer removes the file; the second offer comes after reconnecting and
        // logs in normally.
        if (jogador.logins() == 1)
            QFile::remove(settings.database);
        return entrar(w, QStringLiteral("Ana"), QStringLiteral("segredo"));
    });
    bool recreated = false;
    // recreated becomes true if the file existed at any question, meaning a failed connection made
    // an empty one. The file is put right only before the second answer, so the first Sim fails
    // again with the file missing.
    answerSim([this, &recreated](int question) {
        recreated = recreated || QFile::exists(settings.database);
        if (question == 2)
            putRight();
    });
    start();
    ASSERT_TRUE(esperar([&] { return jogador.logins() == 2; }));
    const QString gone = QStringLiteral("O ficheiro da base de dados \"%1\" deixou de existir").arg(settings.database);
    ASSERT_EQ(jogador.messages.size(), 1);
    // The message is rich text, so the quotes around the path arrive escaped.
    EXPECT_TRUE(jogador.messages.first().startsWith(gone.toHtmlEscaped())) << jogador.messages.first().toStdString();
    ASSERT_EQ(questions.size(), 2);
    EXPECT_TRUE(reasons()[0].startsWith(gone)) << reasons()[0].toStdString();
    EXPECT_TRUE(
        reasons()[1].startsWith(QStringLiteral("O ficheiro da base de dados \"%1\" não existe").arg(settings.database)))
        << reasons()[1].toStdString();
    EXPECT_EQ(failedState, (QList<bool>{true, true}));
    EXPECT_FALSE(recreated);
    EXPECT_EQ(state(), QStringLiteral("LOK"));
}

}   // namespace
