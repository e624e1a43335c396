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
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <cstdio>
#include <gtest/gtest.h>

using namespace shelltest;

namespace {

// Drives the main window against a real database, with a Player answering the modal windows it
// opens (logins, messages, retry questions), so the tests run unattended. ShellMainWindow runs
// once per backend; each test inserts its rows, then startShell builds a Workstation and a TFMain,
// calls VerificarLigacaoServidorBD and waits for the login that start-up offers. Checks then find
// widgets by object name and read the state label, the installation chooser and the MDI tabs.
// EmbeddedDatabaseFile copies a seeded SQLite file and damages, removes or swaps the file at the
// configured path. It answers each retry question "Sim" after recording the question's text and
// whether the window showed the failed state.
const QString kGroup = QStringLiteral("Grupo Norte");

// Parameterised by backend through GetParam; every test inserts its rows before startShell,
// because the chooser and login lists are checked right after start-up.
class ShellMainWindow : public testsupport::DatabaseTest {
protected:
    // Hands the base fixture the program's schema, so the insert helpers below find the program's
    // tables on every backend.
    const db::Schema *schema() const override { return &tarneloSchema(); }

    // Users of group 1: "Duarte" is out of service, "Eva" belongs to another group.
    void groupUsers()
    {
        // Bruno's row carries 2 where Ana and carla carry 1, and in the login test he is the one
        // who logs in as administrator.
        insertUserRow(connection(), 1, QStringLiteral("Bruno"), QStringLiteral("GESTOR9"), 2, 1, 0);
        // Passwords are stored in mixed case here, but the login test accepts them in any case.
        insertUserRow(connection(), 2, QStringLiteral("Ana"), QStringLiteral("segredo"), 1, 1, 0);
        insertUserRow(connection(), 3, QStringLiteral("carla"), QStringLiteral("Carla1"), 1, 1, 0);
        // Duarte carries 0 in that place and is left out of the login list in
        // LoginListsTheUsersInServiceAndStampsTheLogin.
        insertUserRow(connection(), 4, QStringLiteral("Duarte"), QStringLiteral("duarte"), 0, 1, 0);
        // Eva belongs to group 2, so group 1's login list leaves her out as well.
        insertUserRow(connection(), 5, QStringLiteral("Eva"), QStringLiteral("eva1"), 1, 2, 0);
    }

    // Group 1 with three installations (and one of group 2), its users.
    void groupWithInstallations()
    {
        insertGroupRow(connection(), 1, kGroup);
        insertGroupRow(connection(), 2, QStringLiteral("Grupo Sul"));
        // The ids are not in name order and "beta" is lower case, so the chooser test shows that
        // the list is sorted by upper-cased name and that each id follows its name.
        insertInstallationRow(connection(), 10, QStringLiteral("beta"), 1);
        insertInstallationRow(connection(), 11, QStringLiteral("Alfa"), 1);
        insertInstallationRow(connection(), 12, QStringLiteral("Gama"), 1);
        // Delta belongs to group 2 and must not reach group 1's chooser.
        insertInstallationRow(connection(), 13, QStringLiteral("Delta"), 2);
        groupUsers();
    }

    // Starts the main window on this test's database and waits for the login offer.
    void startShell(bool groupMode, qint32 id, bool waitForLogin = true)
    {
        // groupMode decides whether id names a group or an installation; an unknown id of either
        // kind closes the program (see AMissingScopeIsReportedAndClosesTheProgram).
        workstation = std::make_unique<Workstation>(database().settings(), groupMode, id);
        mainWindow = std::make_unique<TFMain>();
        // The window keeps a pointer to the workstation's settings; mainWindow is declared after
        // workstation, so it is destroyed first and the pointer never outlives them.
        mainWindow->setSettings(&workstation->settings());
        mainWindow->show();
        // A successful connection sets the state label to "LOK", but the panel stays disabled
        // until the start timer fires.
        mainWindow->VerificarLigacaoServidorBD();
        EXPECT_EQ(state(), QStringLiteral("LOK"));
        // Connected, but disabled until the start timer fires.
        EXPECT_FALSE(component<QWidget>("Painel")->isEnabled());
        // Pass false when no login will come, for example when the scope is missing and the
        // program closes.
        if (waitForLogin) {
            // An ASSERT inside a helper returns only from the helper, so a timed-out wait still
            // lets the calling test run on.
            ASSERT_TRUE(waitUntil([&] { return player.logins() > 0; }));
        }
    }

    QString state() const
    {
        // Reads the status bar's first state label: "LOK" when connected, "Erro Lig" while a
        // connection has failed.
        return mainWindow->findChild<QStatusBar *>()->findChild<QLabel *>(QStringLiteral("PainelEstado0"))->text();
    }
    template<typename T>
    T *component(const char *name) const
    {
        // Searches the whole widget tree by object name and returns nullptr when nothing matches.
        return mainWindow->findChild<T *>(QLatin1String(name));
    }
    QStringList chooserItems() const
    {
        QStringList list;
        // Entries come back in display order, the order the window sorted them in.
        for (int i = 0; i < mainWindow->CBInstalacao->count(); ++i)
            list << mainWindow->CBInstalacao->itemText(i);
        return list;
    }
    QStringList tabTitles() const
    {
        QStringList titles;
        // CreationOrder lists the tabs in the order they were opened, whichever tab is active.
        for (QMdiSubWindow *s : component<QMdiArea>("MDITab")->subWindowList(QMdiArea::CreationOrder))
            titles << s->windowTitle();
        return titles;
    }

    // Handlers registered with on<T> answer windows of type T. Without a login handler the offered
    // login is cancelled; logins() and retries() count the login windows and retry questions seen,
    // and messages collects the message texts.
    Player player;
    // Declared before mainWindow so that it is destroyed after it.
    std::unique_ptr<Workstation> workstation;
    std::unique_ptr<TFMain> mainWindow;
};

TEST_P(ShellMainWindow, GroupModeListsTheGroupsInstallationsInUpperCaseOrder)
{
    groupWithInstallations();
    startShell(true, 1);
    EXPECT_TRUE(component<QWidget>("Painel")->isEnabled());
    EXPECT_TRUE(component<QWidget>("PainelLigarServ")->isHidden());
    // Sorting ignores case, so "beta" falls between "Alfa" and "Gama", and Delta of group 2 is
    // missing.
    EXPECT_EQ(chooserItems(), (QStringList{QStringLiteral("Alfa"), QStringLiteral("beta"), QStringLiteral("Gama")}));
    // cIdInstalacoes is indexed from 1: chooser row i maps to cIdInstalacoes[i + 1], so row 2
    // (Gama) gives id 12 at the check below.
    EXPECT_EQ(mainWindow->cIdInstalacoes[1], 11);
    EXPECT_EQ(mainWindow->cIdInstalacoes[2], 10);
    EXPECT_EQ(mainWindow->cIdInstalacoes[3], 12);
    EXPECT_TRUE(mainWindow->cModoGrupo);
    EXPECT_EQ(mainWindow->cIdGrupo, 1);
    EXPECT_EQ(mainWindow->StGrupo->text(), kGroup);
    EXPECT_FALSE(mainWindow->StGrupo->isHidden());
    mainWindow->CBInstalacao->setCurrentIndex(2);
    EXPECT_EQ(mainWindow->currentInstallationId(), 12);
    EXPECT_EQ(mainWindow->currentInstallationName(), QStringLiteral("Gama"));
    // Only the start-up login was offered, and cancelled, so the login button stays enabled for
    // another attempt.
    EXPECT_EQ(player.logins(), 1);
    EXPECT_TRUE(component<QPushButton>("BtInicioSessao")->isEnabled());
}

TEST_P(ShellMainWindow, SingleInstallationModeHidesTheGroupAndListsItsUsers)
{
    // Installation mode: id 7 names one installation, and only Ana, who belongs to it, should be
    // offered at login.
    insertInstallationRow(connection(), 7, QStringLiteral("Centro Comercial"), 0);
    insertInstallationRow(connection(), 8, QStringLiteral("Outra"), 0);
    insertUserRow(connection(), 1, QStringLiteral("Ana"), QStringLiteral("segredo"), 1, 0, 7);
    insertUserRow(connection(), 2, QStringLiteral("Rui"), QStringLiteral("rui1"), 1, 0, 8);
    QStringList listed;
    // The handler copies the user combo's entries before logging in, so the test can later check
    // whom the start-up login offered.
    player.on<TFEntradaPassword>([&](TFEntradaPassword &w) {
        auto *cb = w.findChild<QComboBox *>(QStringLiteral("CBNomeUtiliz"));
        for (int i = 0; i < cb->count(); ++i)
            listed << cb->itemText(i);
        // "SEGREDO" matches Ana's stored "segredo", because passwords are compared in any case.
        return logIn(w, QStringLiteral("Ana"), QStringLiteral("SEGREDO"));
    });
    startShell(false, 7);
    EXPECT_EQ(chooserItems(), QStringList{QStringLiteral("Centro Comercial")});
    EXPECT_FALSE(mainWindow->cModoGrupo);
    EXPECT_EQ(mainWindow->currentInstallationId(), 7);
    EXPECT_TRUE(mainWindow->StGrupo->isHidden());
    EXPECT_TRUE(component<QLabel>("LbGrupo")->isHidden());
    EXPECT_EQ(listed, QStringList{QStringLiteral("Ana")});
    EXPECT_EQ(mainWindow->session().userId, 1);
}

TEST_P(ShellMainWindow, AMissingScopeIsReportedAndClosesTheProgram)
{
    struct Case {
        bool groupMode;
        const char *message;
    };
    insertGroupRow(connection(), 1, kGroup);
    insertInstallationRow(connection(), 10, QStringLiteral("Alfa"), 1);
    // The message literals hold non-ASCII characters, hence QString::fromUtf8 when they are
    // compared.
    for (const Case &c : {Case{true, "Grupo não existe..."}, Case{false, "Instalação não existe..."}}) {
        SCOPED_TRACE(c.message);
        player.messages.clear();
        // Id 99 matches neither the group nor the installation inserted above, and no login is
        // awaited because the program closes instead.
        startShell(c.groupMode, 99, false);
        ASSERT_TRUE(waitUntil([&] { return !player.messages.isEmpty(); }));
        EXPECT_EQ(player.messages, QStringList{QString::fromUtf8(c.message)});
        EXPECT_FALSE(mainWindow->isVisible());
        EXPECT_EQ(player.logins(), 0);
        // The window is dropped before the next case, so startShell builds a new one and the
        // messages of the two cases stay apart.
        mainWindow.reset();
    }
}

TEST_P(ShellMainWindow, TheChooserHoldsAt999InstallationsOfAGroupOf1000)
{
    insertGroupRow(connection(), 1, kGroup);
    QStringList values;
    // Ids 1 to 1000 get names padded to four digits (7 gives "Inst 0007"), so sorting by name
    // matches sorting by id.
    for (int i = 1; i <= 1000; ++i)
        values << QStringLiteral("(%1, 'Inst %2')").arg(i).arg(i, 4, 10, QLatin1Char('0'));
    // One multi-row INSERT keeps the set-up to a single statement.
    database().execute(QStringLiteral("INSERT INTO Instalacao (IdRegInst, NomeInstalacao) VALUES ")
                       + values.join(QLatin1Char(',')));
    // Links every installation to group 1, 1000 in all.
    database().execute(QStringLiteral("INSERT INTO GrpInst (ApGrp, ApInst) SELECT 1, IdRegInst FROM Instalacao"));
    // An empty name with the service password is accepted, so a session opens without a user.
    player.on<TFEntradaPassword>([](TFEntradaPassword &w) { return logIn(w, QString(), kServicePassword); });
    startShell(true, 1);
    // The chooser stops at 999 entries; row 998 is "Inst 0999" and cIdInstalacoes[999] is 999,
    // while cIdInstalacoes[1000] stays 0.
    EXPECT_EQ(mainWindow->CBInstalacao->count(), 999);
    EXPECT_EQ(mainWindow->CBInstalacao->itemText(998), QStringLiteral("Inst 0999"));
    EXPECT_EQ(mainWindow->cIdInstalacoes[999], 999);
    EXPECT_EQ(mainWindow->cIdInstalacoes[1000], 0);
    // Installations are loaded: the menu refuses nothing.
    mainWindow->BotaoMenuPressionado(40);
    EXPECT_TRUE(player.messages.isEmpty());
}

TEST_P(ShellMainWindow, AGroupWithoutInstallationsRefusesEveryMenuCode)
{
    // A group with no installation rows at all.
    insertGroupRow(connection(), 1, kGroup);
    // The service password typed in lower case is still accepted.
    player.on<TFEntradaPassword>([](TFEntradaPassword &w) { return logIn(w, QString(), kServicePassword.toLower()); });
    startShell(true, 1);
    EXPECT_EQ(chooserItems(), QStringList{QStringLiteral("????")});
    ASSERT_EQ(tabTitles(), QStringList{QStringLiteral("Ambiente de trabalho")});
    mainWindow->findChild<TFAmbienteTrabalho *>()->findChild<QToolButton *>(QStringLiteral("BtExtintores"))->click();
    mainWindow->BotaoMenuPressionado(1);
    // Both the panel button and the direct menu code are refused, one message each, two in all.
    EXPECT_EQ(player.messages, QStringList(2, QStringLiteral("Não tem instalações...")));
}

TEST_P(ShellMainWindow, LoginChecksNamesWithCaseAndPasswordsInAnyCase)
{
    groupWithInstallations();
    // The login offered at start-up is cancelled, so no user is set.
    startShell(true, 1);   // the offered login is cancelled
    ASSERT_EQ(mainWindow->session().userId, 0);

    struct Case {
        const char *name;
        const char *password;
        bool accepted;
        qint32 idAfter;   // -1: the id held before the attempt
        bool administratorAfter;
        bool servico;
    };
    // Bruno with his own password logs in as administrator; with the service password he does not,
    // and the id stays 77.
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
    // A new login window is built for each case, so no case sees the red text or the state left by
    // the one before.
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " / " << c.password);
        // Starts from user 77, not administrator, with serviceMode opposite to the value expected,
        // so each case, rejected ones included, must report a session with the flag set as the
        // case says.
        Session after{77, false, !c.servico};
        // Parented to the main window, so Qt deletes each login window together with it.
        auto *login =
            new TFEntradaPassword(mainWindow.get(), mainWindow->windowContext(), mainWindow->settings(), after);
        QObject::connect(login, &TFEntradaPassword::sessionChanged, [&after](const Session &s) { after = s; });
        // logIn returns the window's modal result: Yes when accepted, Cancel when refused.
        EXPECT_EQ(logIn(*login, QString::fromUtf8(c.name), QString::fromUtf8(c.password)),
                  c.accepted ? modal::Yes : modal::Cancel);
        EXPECT_EQ(after.userId, c.idAfter < 0 ? 77 : c.idAfter);
        EXPECT_EQ(after.administrator, c.administratorAfter);
        EXPECT_EQ(after.serviceMode, c.servico);
    }
}

TEST_P(ShellMainWindow, LoginListsTheUsersInServiceAndStampsTheLogin)
{
    groupWithInstallations();
    startShell(true, 1);
    auto *login = mainWindow->newLogin();
    auto *cb = login->findChild<QComboBox *>(QStringLiteral("CBNomeUtiliz"));
    QStringList names;
    for (int i = 0; i < cb->count(); ++i)
        names << cb->itemText(i);
    // Duarte and Eva are missing: one is out of service and the other belongs to group 2.
    EXPECT_EQ(names, (QStringList{QStringLiteral("Ana"), QStringLiteral("Bruno"), QStringLiteral("carla")}));
    EXPECT_EQ(login->findChild<QLabel *>(QStringLiteral("LbVersao"))->text(),
              QStringLiteral("Versão 6.3.1r 2015.05.29"));

    // A wrong password turns red and the window waits; the next key turns it black.
    auto *passwordEdit = login->findChild<QLineEdit *>(QStringLiteral("EdPassword"));
    login->show();
    cb->setCurrentIndex(0);
    // Six characters are typed, a wrong password for Ana, the first entry.
    QTest::keyClicks(passwordEdit, QStringLiteral("errada"));
    QTest::keyClick(passwordEdit, Qt::Key_Return);
    EXPECT_EQ(passwordEdit->palette().color(QPalette::Text), QColor(Qt::red));
    EXPECT_TRUE(login->isVisible());
    EXPECT_TRUE(login->findChild<QPushButton *>(QStringLiteral("BtValidarPassword"))->isEnabled());
    QTest::keyClick(passwordEdit, Qt::Key_Backspace);
    // The backspace took one of the six characters typed, leaving five mask characters.
    EXPECT_EQ(passwordEdit->displayText(), QStringLiteral("*****"));
    EXPECT_EQ(passwordEdit->palette().color(QPalette::Text), QColor(Qt::black));
    // The clock label starts with the format pattern as its text and is waited on for up to 2500
    // ms until a real time replaces it.
    EXPECT_TRUE(waitUntil(
        [&] {
            return login->findChild<QLabel *>(QStringLiteral("LbHoraData"))->text()
                != QStringLiteral("dd.mm.yyyy hh:mm:ss");
        },
        2500));
    savePicture(*login, QStringLiteral("login-%1").arg(QString::fromStdString(testsupport::backendName(GetParam()))));

    // The margin of 1 ms on each side brackets the stamp the login writes, whatever its precision.
    const QDateTime before = QDateTime::currentDateTime().addMSecs(-1);
    EXPECT_EQ(logIn(*login, QStringLiteral("Ana"), QStringLiteral("segredo")), 6);
    const QDateTime after = QDateTime::currentDateTime().addMSecs(1);
    // Reads the stamp back through the test's own connection, not the window's.
    db::Query q(&connection());
    q.addSql(QStringLiteral("Select DataEntrada from Utilizadores where IdRegUtiliz = 2"));
    q.open();
    EXPECT_GE(q.asDateTime(QStringLiteral("DataEntrada")), before);
    EXPECT_LE(q.asDateTime(QStringLiteral("DataEntrada")), after);
}

// A child window that notes when it closes.
QStringList closedTitles;
// Stands in for a window that a menu code opens and records its title in closedTitles when closed,
// so the order in which logout closes tabs can be checked.
struct TestWindow : QWidget {
    explicit TestWindow(const QString &title) { setWindowTitle(title); }
    void closeEvent(QCloseEvent *e) override
    {
        // The title is recorded before the base handler runs, in the order the close events
        // arrive.
        closedTitles << windowTitle();
        QWidget::closeEvent(e);
    }
};

TEST_P(ShellMainWindow, PanelDispatchesMenuCodesToNewTabsAndLogoutClosesThemLastToFirst)
{
    int created = 0;
    // Menu code 4 builds a TestWindow titled "extintores N", where N counts the windows built so
    // far.
    const testsupport::MenuCodeGuard menuCode4(
        4, [&](const WindowContext &) { return new TestWindow(QStringLiteral("extintores %1").arg(++created)); });
    groupWithInstallations();
    startShell(true, 1);
    // The start-up login was cancelled, so no panel has opened.
    EXPECT_EQ(mainWindow->findChild<TFAmbienteTrabalho *>(), nullptr);

    // No session: refused.
    mainWindow->BotaoMenuPressionado(4);
    EXPECT_EQ(player.messages, QStringList{QStringLiteral("Tem de iniciar sessão...")});
    player.messages.clear();

    player.on<TFEntradaPassword>(
        [](TFEntradaPassword &w) { return logIn(w, QStringLiteral("Ana"), QStringLiteral("segredo")); });
    // The handler logs Ana in, which opens the panel as the first tab, maximised.
    component<QPushButton>("BtInicioSessao")->click();
    ASSERT_EQ(tabTitles(), QStringList{QStringLiteral("Ambiente de trabalho")});
    EXPECT_TRUE(component<QPushButton>("BtInicioSessao")->isHidden());
    EXPECT_FALSE(component<QPushButton>("BtSairSessao")->isHidden());
    EXPECT_FALSE(component<QPushButton>("BtAmbienteDeTrabalho")->isHidden());
    auto *panel = mainWindow->findChild<TFAmbienteTrabalho *>();
    // Ana is neither administrator nor in service mode, so both of these buttons stay hidden.
    EXPECT_TRUE(panel->findChild<QToolButton *>(QStringLiteral("BtParAplicacao"))->isHidden());
    EXPECT_TRUE(panel->findChild<QToolButton *>(QStringLiteral("BtUtilizadores"))->isHidden());
    EXPECT_TRUE(component<QMdiArea>("MDITab")->subWindowList().first()->isMaximized());

    // Every press makes a new window; a code without a window opens nothing.
    panel->findChild<QToolButton *>(QStringLiteral("BtExtintores"))->click();
    panel->findChild<QToolButton *>(QStringLiteral("BtExtintores"))->click();
    panel->findChild<QToolButton *>(QStringLiteral("BtRelatorios"))->click();
    mainWindow->BotaoMenuPressionado(3);
    component<QPushButton>("BtAmbienteDeTrabalho")->click();
    EXPECT_TRUE(player.messages.isEmpty());
    EXPECT_EQ(tabTitles(),
              (QStringList{QStringLiteral("Ambiente de trabalho"), QStringLiteral("extintores 1"),
                           QStringLiteral("extintores 2"), QStringLiteral("Ambiente de trabalho")}));

    // The tab list offers every tab and activates the one chosen.
    QMenu *list = component<QToolButton>("BtListaSeparadores")->menu();
    // Emitted by hand so the menu fills as it would just before it is shown.
    emit list->aboutToShow();
    QStringList options;
    for (QAction *action : list->actions())
        options << action->text();
    EXPECT_EQ(options, tabTitles());
    // Action 1 is the second tab, "extintores 1".
    list->actions().at(1)->trigger();
    EXPECT_EQ(component<QMdiArea>("MDITab")->activeSubWindow()->windowTitle(), QStringLiteral("extintores 1"));

    // The login button does nothing during a session.
    component<QPushButton>("BtInicioSessao")->click();
    // Two logins in all: the one at start-up and the one from the button's first click.
    EXPECT_EQ(player.logins(), 2);

    mainWindow->resize(1122, 660);
    savePicture(*mainWindow,
                QStringLiteral("main-%1").arg(QString::fromStdString(testsupport::backendName(GetParam()))));

    // Row 1 is chosen before logout, to show that logout keeps the chosen installation.
    mainWindow->CBInstalacao->setCurrentIndex(1);
    closedTitles.clear();
    component<QPushButton>("BtSairSessao")->click();
    // Waited on, since the tabs may close only after the click has returned.
    EXPECT_TRUE(waitUntil([&] { return tabTitles().isEmpty(); }));
    // Only TestWindows record their close, so the panels are missing from this list; the two
    // windows close last opened first.
    EXPECT_EQ(closedTitles, (QStringList{QStringLiteral("extintores 2"), QStringLiteral("extintores 1")}));
    EXPECT_FALSE(component<QPushButton>("BtInicioSessao")->isHidden());
    EXPECT_TRUE(component<QPushButton>("BtSairSessao")->isHidden());
    EXPECT_TRUE(component<QPushButton>("BtAmbienteDeTrabalho")->isHidden());
    EXPECT_EQ(mainWindow->CBInstalacao->currentIndex(), 1);
    EXPECT_EQ(state(), QStringLiteral("LOK"));
    mainWindow->BotaoMenuPressionado(4);
    EXPECT_EQ(player.messages, QStringList{QStringLiteral("Tem de iniciar sessão...")});
}

TEST_P(ShellMainWindow, ServiceModeShowsTheServiceButtonOnEveryPanelOfTheSession)
{
    groupWithInstallations();
    player.on<TFEntradaPassword>(
        [](TFEntradaPassword &w) { return logIn(w, QStringLiteral("Ana"), kServicePassword); });
    startShell(true, 1);
    ASSERT_TRUE(mainWindow->session().serviceMode);
    component<QPushButton>("BtAmbienteDeTrabalho")->click();
    const QList<TFAmbienteTrabalho *> panels = mainWindow->findChildren<TFAmbienteTrabalho *>();
    // One panel from the login and one from the button.
    ASSERT_EQ(panels.size(), 2);
    for (TFAmbienteTrabalho *panel : panels)
        EXPECT_FALSE(panel->findChild<QToolButton *>(QStringLiteral("BtParAplicacao"))->isHidden());
    savePicture(*panels.first()->parentWidget(),
                QStringLiteral("panel-%1").arg(QString::fromStdString(testsupport::backendName(GetParam()))));

    // The panel has no bar of its own: its buttons are the menu's, and its
    // tab's close button closes it; "saida" closes the main window.
    for (QAbstractButton *button : panels.first()->findChildren<QAbstractButton *>())
        EXPECT_NE(qobject_cast<TBotaoMenu *>(button), nullptr) << button->objectName().toStdString();
    auto *tabBar = component<QMdiArea>("MDITab")->findChild<QTabBar *>();
    // The close button on tab 0 closes the first panel and leaves only the second.
    qobject_cast<QAbstractButton *>(tabBar->tabButton(0, QTabBar::RightSide))->click();
    EXPECT_TRUE(waitUntil([&] { return tabTitles() == QStringList{QStringLiteral("Ambiente de trabalho")}; }));
    // "Saida" hides the main window.
    panels.last()->findChild<QToolButton *>(QStringLiteral("BtSaida"))->click();
    EXPECT_FALSE(mainWindow->isVisible());
}

TEST_P(ShellMainWindow, ARejectedStatementIsReportedWithoutChangingTheConnectionState)
{
    // Code 5, reached through BtHidrante, runs a statement on a table that does not exist, through
    // the window's own connection.
    const testsupport::MenuCodeGuard menuCode5(5, [](const WindowContext &context) {
        db::Query q(context.connection);
        q.addSql(QStringLiteral("Select * from TabelaQueNaoExiste"));
        q.open();
        return new QWidget;
    });
    groupWithInstallations();
    player.on<TFEntradaPassword>(
        [](TFEntradaPassword &w) { return logIn(w, QStringLiteral("Ana"), QStringLiteral("segredo")); });
    startShell(true, 1);
    mainWindow->findChild<TFAmbienteTrabalho *>()->findChild<QToolButton *>(QStringLiteral("BtHidrante"))->click();
    // The statement's error is reported once and names the table.
    ASSERT_EQ(player.messages.size(), 1);
    EXPECT_TRUE(player.messages.first().contains(QStringLiteral("TabelaQueNaoExiste"), Qt::CaseInsensitive))
        << player.messages.first().toStdString();
    // A lost connection would have started the start timer for the retry question.
    EXPECT_FALSE(component<QTimer>("TimerIniciarAplicacao")->isActive());
    EXPECT_EQ(state(), QStringLiteral("LOK"));
    EXPECT_EQ(player.retries(), 0);
    EXPECT_TRUE(component<QWidget>("PainelErroLigacao")->isHidden());
    EXPECT_TRUE(component<QPushButton>("BtAmbienteDeTrabalho")->isEnabled());
}

// A database the workstation may read but not write: the login stamp fails.
// The failure is reported once per attempt, the window stays usable, and the
// service password, which writes nothing, still opens a session.
TEST_P(ShellMainWindow, ALoginOnAReadOnlyDatabaseReportsTheStampAndStaysUsable)
{
    groupWithInstallations();
    {
        // SQLite gets a trigger that aborts every update of Utilizadores. The other backend marks
        // the database read-only by default, which holds for the sessions opened afterwards, the
        // one startShell opens included.
        db::Script readOnly(&connection());
        readOnly.setSql(database().backend() == testsupport::Backend::SQLite
                            ? QStringLiteral("CREATE TRIGGER SoLeitura BEFORE UPDATE ON Utilizadores "
                                             "BEGIN SELECT RAISE(ABORT, 'attempt to write a readonly database'); END")
                            : QStringLiteral("ALTER DATABASE \"%1\" SET default_transaction_read_only = on")
                                  .arg(database().settings().database));
        // Runs in its own block, so the Script is gone before the window starts.
        readOnly.execute();
    }
    startShell(true, 1);
    auto *login = mainWindow->newLogin();
    login->show();
    auto *validateButton = login->findChild<QPushButton *>(QStringLiteral("BtValidarPassword"));
    auto *user = login->findChild<QComboBox *>(QStringLiteral("CBNomeUtiliz"));
    auto *password = login->findChild<QLineEdit *>(QStringLiteral("EdPassword"));
    // Each attempt chooses Ana, clears the field, types the text and presses validate.
    const auto attempt = [&](const char *text) {
        user->setCurrentIndex(user->findText(QStringLiteral("Ana")));
        password->clear();
        QTest::keyClicks(password, QString::fromUtf8(text));
        validateButton->click();
    };
    // Each failed stamp adds exactly one message, while the window stays open and enabled and no
    // user is set.
    for (int attemptNo = 1; attemptNo <= 2; ++attemptNo) {
        attempt("segredo");
        EXPECT_EQ(player.messages.size(), attemptNo);
        EXPECT_TRUE(validateButton->isEnabled());
        EXPECT_TRUE(login->isVisible());
        EXPECT_EQ(mainWindow->session().userId, 0);
    }
    // The service password writes no stamp, so it is accepted and adds no message.
    attempt("serv_12345");
    EXPECT_EQ(login->result(), modal::Yes);
    EXPECT_TRUE(mainWindow->session().serviceMode);
    EXPECT_EQ(player.messages.size(), 2);
}

// Instantiates every ShellMainWindow test once for each backend.
TARNELO_INSTANTIATE_BACKENDS(ShellMainWindow);

// The embedded database's file as a workstation may find it: of another kind,
// without the program's tables, or removed while the program works in it. Each
// is a failed connection whose retry question says what is wrong; "Sim" once
// the file is put right connects, and no empty database takes its place meanwhile.
class EmbeddedDatabaseFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Seeds a SQLite database with one group, one installation and Ana.
        testsupport::TestDatabase base(testsupport::Backend::SQLite, &tarneloSchema());
        insertGroupRow(base.connection(), 1, kGroup);
        insertInstallationRow(base.connection(), 10, QStringLiteral("Alfa"), 1);
        insertUserRow(base.connection(), 1, QStringLiteral("Ana"), QStringLiteral("segredo"), 1, 1, 0);
        // Closed before copying, so the copy in `good` holds every row.
        base.connection().close();
        ASSERT_TRUE(QFile::copy(base.settings().database, good));
        settings = base.settings();
        // The configured path holds no file until a test puts one there.
        settings.database = folder.filePath(QStringLiteral("TarneloV5.db"));
    }

    // Starts a main window on `settings` (its retry questions answered by `answer`).
    void start()
    {
        // Always group mode, group 1, the scope SetUp seeds.
        workstation = std::make_unique<Workstation>(settings, true, 1);
        mainWindow = std::make_unique<TFMain>();
        mainWindow->setSettings(&workstation->settings());
        mainWindow->show();
        mainWindow->VerificarLigacaoServidorBD();
    }
    // Answers each retry question "Sim", after `beforeAnswer` for its number (from 1).
    void answerYes(const std::function<void(int)> &beforeAnswer)
    {
        // While each question is shown, the handler records its text and whether the window shows
        // the failed state: "Erro Lig", the error panel visible and the login button disabled.
        player.on<TFJanelaPerguntaSimNao>([this, beforeAnswer](TFJanelaPerguntaSimNao &question) {
            questions << question.Msg->toPlainText();
            failedState << (state() == QStringLiteral("Erro Lig")
                            && !mainWindow->findChild<QWidget *>(QStringLiteral("PainelErroLigacao"))->isHidden()
                            && !mainWindow->findChild<QPushButton *>(QStringLiteral("BtInicioSessao"))->isEnabled());
            if (!screenshot.isEmpty()) {
                question.show();
                // Picture names end with the number of the question.
                savePicture(question, screenshot + QString::number(player.retries()));
            }
            // beforeAnswer runs before "Sim", so it can put the file right for the retry that
            // follows.
            beforeAnswer(player.retries());
            question.findChild<QPushButton *>(QStringLiteral("BtSim"))->click();
            return question.result();
        });
    }
    QString state() const
    {
        return mainWindow->findChild<QStatusBar *>()->findChild<QLabel *>(QStringLiteral("PainelEstado0"))->text();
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
        // QFile::copy does not overwrite an existing file, so whatever is at the path is removed
        // first.
        QFile::remove(settings.database);
        ASSERT_TRUE(QFile::copy(good, settings.database));
    }

    QTemporaryDir folder;
    // folder is declared before good, so it exists when good takes its path.
    const QString good = folder.filePath(QStringLiteral("bom.db"));
    db::ConnectionSettings settings;
    Player player;
    QStringList questions;
    QList<bool> failedState;
    QString screenshot = QStringLiteral("retry-question-file-gone-");   // the questions' pictures
    std::unique_ptr<Workstation> workstation;
    std::unique_ptr<TFMain> mainWindow;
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
             // 16384 bytes filled as 16384 / 4 = 4096 32-bit words; seed 11 makes the file the
             // same on every run.
             QByteArray bytes(16384, Qt::Uninitialized);
             QRandomGenerator(11).fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 4);
             f.write(bytes);
         },
         "não é uma base de dados deste programa: não é sequer uma base de dados SQLite"},
        {"another program's database",
         [](const QString &file) {
             testsupport::TestDatabase other(testsupport::Backend::SQLite);
             // A valid SQLite file whose only table is unrelated to the program.
             other.execute(QStringLiteral("CREATE TABLE Clientes (Nome TEXT)"));
             other.connection().close();
             ASSERT_TRUE(QFile::copy(other.settings().database, file));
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
        // Putting the good file in place before "Sim" lets the retry connect and offer a login.
        answerYes([this](int) { putRight(); });
        const int logins = player.logins();
        start();
        // Only a login beyond those counted before this case shows that the retry connected.
        ASSERT_TRUE(waitUntil([&] { return player.logins() > logins; }));
        ASSERT_EQ(questions.size(), 1);
        EXPECT_TRUE(reasons().first().contains(
            QStringLiteral("O ficheiro \"%1\" %2").arg(settings.database, QString::fromUtf8(c.reason))))
            << reasons().first().toStdString();
        // The single question came with the window in the failed state.
        EXPECT_EQ(failedState, QList<bool>{true});
        EXPECT_EQ(state(), QStringLiteral("LOK"));
        EXPECT_TRUE(player.messages.isEmpty());
        mainWindow.reset();
    }
}

TEST_F(EmbeddedDatabaseFile, AFileRemovedWhileTheProgramWorksIsSaidToBeGone)
{
    putRight();
    // The file goes just before the login writes its stamp.
    player.on<TFEntradaPassword>([this](TFEntradaPassword &w) {
        // The file goes during the first login only, before its stamp is written.
        if (player.logins() == 1)
            QFile::remove(settings.database);
        return logIn(w, QStringLiteral("Ana"), QStringLiteral("segredo"));
    });
    bool recreated = false;
    // recreated notes whether a file was at the path at any question. Only the second answer
    // restores it, so the first retry finds the path empty.
    answerYes([this, &recreated](int question) {
        recreated = recreated || QFile::exists(settings.database);
        if (question == 2)
            putRight();
    });
    start();
    ASSERT_TRUE(waitUntil([&] { return player.logins() == 2; }));
    const QString gone = QStringLiteral("O ficheiro da base de dados \"%1\" deixou de existir").arg(settings.database);
    ASSERT_EQ(player.messages.size(), 1);
    // The message carries the text HTML-escaped, hence the comparison with the escaped form.
    EXPECT_TRUE(player.messages.first().startsWith(gone.toHtmlEscaped())) << player.messages.first().toStdString();
    ASSERT_EQ(questions.size(), 2);
    // The first question says the file is gone; the second, after a retry on the empty path, says
    // it does not exist.
    EXPECT_TRUE(reasons()[0].startsWith(gone)) << reasons()[0].toStdString();
    EXPECT_TRUE(
        reasons()[1].startsWith(QStringLiteral("O ficheiro da base de dados \"%1\" não existe").arg(settings.database)))
        << reasons()[1].toStdString();
    EXPECT_EQ(failedState, (QList<bool>{true, true}));
    // No empty database was created at the path while the file was missing.
    EXPECT_FALSE(recreated);
    EXPECT_EQ(state(), QStringLiteral("LOK"));
}

// A restored copy put in place of the file while the program works in it:
// the next statement says so, and the retry question's "Sim" opens the file
// now at the path, on which the login then writes.
TEST_F(EmbeddedDatabaseFile, AFileReplacedWhileTheProgramWorksIsSaidSoAndTheNewOneOpened)
{
    putRight();
    const QString restored = folder.filePath(QStringLiteral("restaurado.db"));
    // The copy is made before start, so the handler only has to rename it into place.
    ASSERT_TRUE(QFile::copy(good, restored));
    // The copy goes in just before the login writes its stamp.
    player.on<TFEntradaPassword>([this, restored](TFEntradaPassword &w) {
        if (player.logins() == 1) {
            // rename puts the copy at the path in one step, over the file the program has open.
            EXPECT_EQ(
                ::rename(QFile::encodeName(restored).constData(), QFile::encodeName(settings.database).constData()), 0);
        }
        return logIn(w, QStringLiteral("Ana"), QStringLiteral("segredo"));
    });
    answerYes([](int) {});
    start();
    ASSERT_TRUE(waitUntil([&] { return player.logins() == 2; }));
    const QString replaced =
        QStringLiteral("O ficheiro da base de dados \"%1\" foi substituído por outro ficheiro").arg(settings.database);
    ASSERT_EQ(player.messages.size(), 1);
    EXPECT_TRUE(player.messages.first().startsWith(replaced.toHtmlEscaped())) << player.messages.first().toStdString();
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(reasons()[0].startsWith(replaced)) << reasons()[0].toStdString();
    EXPECT_EQ(failedState, QList<bool>{true});
    EXPECT_EQ(state(), QStringLiteral("LOK"));
    {
        // A connection of its own, under its own name, looks at the file now at the path.
        QSqlDatabase check = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("replaced-file"));
        check.setDatabaseName(settings.database);
        ASSERT_TRUE(check.open());
        QSqlQuery stamp(QStringLiteral("Select DataEntrada from Utilizadores"), check);
        ASSERT_TRUE(stamp.next());
        // The replacing file holds the stamp, so the login after "Sim" wrote to it.
        EXPECT_FALSE(stamp.isNull(0)) << "the login wrote to the file now at the path";
    }
    // Removed after the block, once check and stamp are destroyed, so the connection is no longer
    // in use.
    QSqlDatabase::removeDatabase(QStringLiteral("replaced-file"));
}

}   // namespace
