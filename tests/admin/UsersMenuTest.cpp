// The users screen as the program opens it: menu code 50 of the main window's
// dispatcher (the panel shows no button for it), in both scope modes; a user
// the screen creates logs in with his password typed in any case. Pictures of
// the screen and of the editor go to the build tree's screenshots folder.
#include "UsersFixture.h"

#include "admin/ParUtilizadoresEditar.h"
#include "admin/RegisterUsers.h"
#include "app/AmbienteTrabalho.h"
#include "app/EntradaPassword.h"
#include "app/Main.h"
#include "tests/app/ShellTestKit.h"
#include "tests/support/MenuCodeGuard.h"

#include <QApplication>
#include <QMdiArea>
#include <QPushButton>
#include <QToolButton>

using namespace shelltest;
using namespace userstest;

namespace {

class UsersMenu : public testsupport::DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        testrows::buildReferenceDatabase(connection());
        // The users windows are registered so the main window's dispatcher can open them.
        registerUsersWindows();
    }

    // Starts the main window on the workstation's scope; `login` answers the login window.
    void start(bool groupMode, std::function<int(TFEntradaPassword &)> login)
    {
        // The old main window is destroyed before its workstation is replaced, since it was
        // pointed at that workstation's settings.
        main.reset();
        workstation = std::make_unique<Workstation>(database().settings(), groupMode, 1);
        player.on<TFEntradaPassword>(std::move(login));
        main = std::make_unique<TFMain>();
        main->setSettings(&workstation->settings());
        main->show();
        // The connection check leads to the login window. The loop then waits until the player has
        // answered one more login than before.
        main->VerificarLigacaoServidorBD();
        const int before = player.logins();
        ASSERT_TRUE(waitUntil([&] { return player.logins() > before; }));
    }

    TFParUtilizadores *screen() const
    {
        const QList<TFParUtilizadores *> all = main->findChildren<TFParUtilizadores *>();
        // The last screen found is taken as the one the latest menu press opened.
        return all.isEmpty() ? nullptr : all.last();
    }

    void logout()
    {
        main->findChild<QPushButton *>(QStringLiteral("BtSairSessao"))->click();
        // Logging out is finished once every MDI subwindow has closed.
        ASSERT_TRUE(waitUntil([&] { return main->findChild<QMdiArea *>()->subWindowList().isEmpty(); }));
    }

    testsupport::MenuCodesGuard codes;   // registered here, given back afterwards
    Player player;
    std::unique_ptr<Workstation> workstation;
    std::unique_ptr<TFMain> main;
};

TEST_P(UsersMenu, MenuCodeFiftyOpensTheScreenWhoseNewUserLogsInWithHisPasswordInAnyCase)
{
    // The manager has an installation 1 link and a group 1 link, both with state 2, so he can log
    // in under either scope mode.
    const qint32 manager =
        addUser(connection(), QStringLiteral("Gestor"), QStringLiteral("Gestor9"), {{false, 1, 2}, {true, 1, 2}});
    const std::string backend = testsupport::backendName(GetParam());
    for (const bool groupMode : {false, true}) {
        SCOPED_TRACE(groupMode ? "group" : "installation");
        const QString newUser = groupMode ? QStringLiteral("Nova do grupo") : QStringLiteral("Nova");
        // He types "gestor9" while the stored password is "Gestor9"; the login does not depend on
        // case.
        start(groupMode, [](TFEntradaPassword &w) { return logIn(w, QStringLiteral("Gestor"), "gestor9"); });
        ASSERT_EQ(main->session().userId, manager);
        auto *panel = main->findChild<TFAmbienteTrabalho *>();
        ASSERT_TRUE(panel);
        // The panel hides the users button, so menu code 50 is the only way in.
        EXPECT_TRUE(panel->findChild<QToolButton *>(QStringLiteral("BtUtilizadores"))->isHidden());

        main->BotaoMenuPressionado(50);
        TFParUtilizadores *w = screen();
        ASSERT_TRUE(w);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Parametrizar utilizadores"));
        // The group label is visible only in group mode.
        EXPECT_EQ(!w->LbGrupo->isHidden(), groupMode);
        EXPECT_TRUE(w->BtInserir->isEnabled());
        const int users = w->MSQueryUtilizadores.recordCount();

        // The editor picture is taken only in installation mode, giving one editor picture per
        // backend.
        player.on<TFParUtilizadoresEditar>([&](TFParUtilizadoresEditar &ed) {
            if (!groupMode) {
                ed.EdNomeUtilizador->setText(newUser);
                ed.EdPassword->setText(QStringLiteral("Chave7"));
                ed.show();
                QApplication::processEvents();
                savePicture(ed, QStringLiteral("users-editor-%1").arg(QString::fromStdString(backend)));
            }
            // Saves with state 1, the state the new user later logs in with.
            return save(ed, newUser, QStringLiteral("Chave7"), QStringLiteral("nova@quelvorn.pt"), 1);
        });
        w->BtInserir->click();
        // No message box appeared while saving.
        EXPECT_TRUE(player.messages.isEmpty()) << player.messages.join(QLatin1Char('|')).toStdString();
        ASSERT_EQ(w->MSQueryUtilizadores.recordCount(), users + 1);
        // The id the screen gave the new row, compared later with the id of the session that logs
        // in.
        const qint32 created = w->cIdRegActual;
        // A fixed window size keeps the pictures the same size between runs.
        main->resize(1122, 660);
        savePicture(*main,
                    QStringLiteral("users-%1-%2")
                        .arg(QLatin1String(groupMode ? "group" : "installation"), QString::fromStdString(backend)));

        // The new user, in service, logs in with his password in another case.
        logout();
        // "cHAVE7" differs in case from the saved "Chave7".
        player.on<TFEntradaPassword>([&](TFEntradaPassword &login) { return logIn(login, newUser, "cHAVE7"); });
        main->findChild<QPushButton *>(QStringLiteral("BtInicioSessao"))->click();
        ASSERT_EQ(main->session().userId, created);
        EXPECT_FALSE(main->session().administrator);
        main->BotaoMenuPressionado(50);
        w = screen();
        ASSERT_TRUE(w);
        // Not being an administrator, he sees only himself and can neither insert nor remove
        // users.
        ASSERT_EQ(w->MSQueryUtilizadores.recordCount(), 1);
        EXPECT_EQ(w->MSQueryUtilizadores.asString(QStringLiteral("NomeUtilizador")), newUser);
        EXPECT_FALSE(w->BtInserir->isEnabled());
        EXPECT_FALSE(w->BtRemover->isEnabled());
        logout();
    }
}

}   // namespace

// Runs the menu test once per backend.
TARNELO_INSTANTIATE_BACKENDS(UsersMenu);
