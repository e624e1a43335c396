// The users screen and its editor on both backends, in both scope modes: the
// list and its access rules, search, order, the editor's checks, and the
// writes of insert, alter and removal, whole or not at all.
#include "UsersFixture.h"

#include "admin/ParUtilizadoresEditar.h"
#include "logic/PasswordHash.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>

using namespace userstest;
using namespace testrows;

namespace {

// Tests that walk both scope modes run installation mode (false) first, then group mode (true). A
// later pass can therefore see what an earlier one wrote.
const bool kModes[] = {false, true};

// Types `text` into `edit` one key at a time, accented letters included.
void type(QLineEdit *edit, const QString &text)
{
    // Each character is sent as its own key press, with Qt::Key_unknown and the character as text.
    // The edit sees typed input one key at a time, so a search bound to it reruns per key, which
    // setText would not show.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &press);
    }
}

QString modeName(bool groupMode)
{
    return groupMode ? QStringLiteral("group") : QStringLiteral("installation");
}

// Fixture that adds a fixed staff of five and a reader of the grid's displayed text.
class UsersScreen : public UsersTest {
protected:
    // "Ana" administrates installation 1 and group 1; "bruno" serves in both,
    // out of service in the group; "Carla" only in installation 1, out of
    // service; "Duarte" in installation 2 and group 1; "Eva" in installation 2 only.
    void addStaff()
    {
        // A link is {group mode, scope id, state}. The tests below show state 2 as administrator,
        // 1 as in service and 0 as out of service.
        ana = addUser(connection(), QStringLiteral("Ana"), QStringLiteral("Ana1"), {{false, 1, 2}, {true, 1, 2}},
                      QStringLiteral("ana@quelvorn.pt"));
        bruno = addUser(connection(), QStringLiteral("bruno"), QStringLiteral("bruno"), {{false, 1, 1}, {true, 1, 0}});
        carla = addUser(connection(), QStringLiteral("Carla"), QStringLiteral("carla"), {{false, 1, 0}});
        duarte =
            addUser(connection(), QStringLiteral("Duarte"), QStringLiteral("duarte"), {{false, 2, 1}, {true, 1, 1}});
        // Eva has links only in installation 2, so she never appears in a list opened on
        // installation 1 or group 1.
        eva = addUser(connection(), QStringLiteral("Eva"), QStringLiteral("eva1"), {{false, 2, 1}});
    }

    static QString cell(const TFParUtilizadores &w, int row, int column)
    {
        // Reads the text the grid shows through its model, so the tests check labels and formats
        // rather than stored values.
        return w.DBGrid->model()->index(row, column).data().toString();
    }

    // These ids stay zero until addStaff fills them. Tests that do not call addStaff create their
    // own ids.
    qint32 ana = 0, bruno = 0, carla = 0, duarte = 0, eva = 0;
};

TEST_P(UsersScreen, ListsTheScopesUsersWithTheirStateThereForAnAdministratorAndOnlyHisOwnRowOtherwise)
{
    addStaff();
    struct Case {
        bool groupMode, administrator;
        qint32 *user;
        QStringList names, states;
    };
    // Installation 1 holds Ana, bruno and Carla, and group 1 holds Ana, bruno and Duarte, each
    // list by name. A non-administrator sees only his own row.
    const Case cases[] = {
        {false, true, &ana, {"Ana", "bruno", "Carla"}, {"admnistrador", "serviço", "fora serv."}},
        {true, true, &ana, {"Ana", "bruno", "Duarte"}, {"admnistrador", "fora serv.", "serviço"}},
        {false, false, &bruno, {"bruno"}, {"serviço"}},
        {true, false, &duarte, {"Duarte"}, {"serviço"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(modeName(c.groupMode).toStdString() + (c.administrator ? " administrator" : " user"));
        // Each case opens a new screen as its user. The state column (1) is then read for as many
        // rows as the case expects.
        TFParUtilizadores &w = open(contextFor(connection(), c.groupMode, c.administrator, *c.user));
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Parametrizar utilizadores"));
        EXPECT_EQ(names(w), c.names);
        QStringList states;
        for (int r = 0; r < int(c.names.size()); ++r)
            states << cell(w, r, 1);
        EXPECT_EQ(states, c.states);
        // Insert and remove follow the administrator flag, but alter stays enabled for everyone,
        // because a plain user may edit his own row.
        EXPECT_EQ(w.BtInserir->isEnabled(), c.administrator);
        EXPECT_EQ(w.BtRemover->isEnabled(), c.administrator);
        EXPECT_TRUE(w.BtAlterar->isEnabled());
        // The group label shows only in group mode. The installation label still names
        // installation 1 in both modes.
        EXPECT_EQ(!w.LbGrupo->isHidden(), c.groupMode);
        EXPECT_EQ(w.LbInstalacao->text(), QStringLiteral("Instalação 1"));
        EXPECT_EQ(w.cIdInstalacaoSel, 1);
        // No record is current right after opening; inserts and navigation set cIdRegActual later.
        EXPECT_EQ(w.cIdRegActual, 0);
    }
    // Columns and the last entry's format.
    TFParUtilizadores &w = open(contextFor(connection(), false, true, ana));
    QStringList captions;
    for (int c = 0; c < w.DBGrid->model()->columnCount(); ++c)
        captions << w.DBGrid->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(captions, (QStringList{"id.", "perfil", "nome", "registo de entrada", "email"}));
    EXPECT_EQ(cell(w, 0, 0), QString::number(ana));
    // Column 3 shows the last-entry stamp as day.month.year with a two-digit year and
    // hours:minutes without seconds.
    EXPECT_EQ(cell(w, 0, 3), QStringLiteral("04.03.25 09:30"));
    EXPECT_EQ(cell(w, 0, 4), QStringLiteral("ana@quelvorn.pt"));
}

TEST_P(UsersScreen, AStateOutsideTheCodesShowsNoTextAndAnAdministratorMustChooseOne)
{
    // State 7 matches none of the codes 0 to 2, so the state cell shows empty text.
    const qint32 id = addUser(connection(), QStringLiteral("Estranho"), QStringLiteral("abcd"), {{false, 1, 7}});
    TFParUtilizadores &w = open(contextFor(connection(), false, true, id));
    ASSERT_EQ(names(w), QStringList{"Estranho"});
    EXPECT_EQ(cell(w, 0, 1), QString());
    editor = [&](TFParUtilizadoresEditar &ed) {
        // An unknown state gives the editor no choice (-1). A save without a state is refused with
        // the prompt and answers 0; the retry with state 1 goes through.
        EXPECT_EQ(ed.state(), -1);
        EXPECT_EQ(save(ed, QStringLiteral("Estranho"), QString(), QString()), 0);
        EXPECT_EQ(messages, QStringList{"Escolha o perfil do utilizador..."});
        return save(ed, QStringLiteral("Estranho"), QString(), QString(), 1);
    };
    w.BtAlterar->click();
    // Both the stored state and the shown cell change, so the list is read again after an alter.
    EXPECT_EQ(state(id, false, 1), 1);
    EXPECT_EQ(cell(w, 0, 1), QStringLiteral("serviço"));
}

TEST_P(UsersScreen, SearchMatchesAnywhereInAnyCaseAtEveryKeystrokeWithPercentAndUnderscoreAsWildcards)
{
    // The names mix accents, case and the literal characters % and _, so the cases can tell
    // wildcards from literal matches.
    const char *all[] = {"Álvaro", "joão", "JOANA", "Gonçalo", "maria_1", "Ritax1", "Pedro%2", "Rui"};
    qint32 first = 0;
    for (const char *name : all) {
        const qint32 id =
            addUser(connection(), QString::fromUtf8(name), QStringLiteral("abcd"), {{false, 1, 1}, {true, 1, 1}});
        // The first id becomes the administrator who opens the screen. Every name is linked in
        // both scopes, so both modes list all eight.
        first = first ? first : id;
    }
    // Matching ignores case, also for accented letters ("Ç" finds Gonçalo), but does not fold
    // accents: "ã" finds only joão, and "a" misses joão. "_" stands for one character, so "a_1"
    // finds maria_1 and Ritax1 through "ax1". "%" stands for any run, so alone it finds all eight.
    const std::pair<const char *, QStringList> cases[] = {
        {"a", {"Álvaro", "Gonçalo", "JOANA", "maria_1", "Ritax1"}},
        {"A", {"Álvaro", "Gonçalo", "JOANA", "maria_1", "Ritax1"}},
        {"ã", {"joão"}},
        {"Ç", {"Gonçalo"}},
        {"á", {"Álvaro"}},
        {"r", {"Álvaro", "maria_1", "Pedro%2", "Ritax1", "Rui"}},
        {"%", {"Álvaro", "Gonçalo", "joão", "JOANA", "maria_1", "Pedro%2", "Ritax1", "Rui"}},
        {"a_1", {"maria_1", "Ritax1"}},
        {"o%2", {"Pedro%2"}},
        {"jo", {"joão", "JOANA"}},
        {"zz", {}},
    };
    for (const bool groupMode : kModes) {
        TFParUtilizadores &w = open(contextFor(connection(), groupMode, true, first));
        for (const auto &[text, expected] : cases) {
            SCOPED_TRACE(modeName(groupMode).toStdString() + " \"" + text + "\"");
            // Clearing before each case starts a new search. Both sides are sorted because only
            // which names appear is checked, not their order.
            w.EdProcuraUT->clear();
            type(w.EdProcuraUT, QString::fromUtf8(text));
            QStringList shown = names(w);
            shown.sort();
            QStringList wanted = expected;
            wanted.sort();
            EXPECT_EQ(shown, wanted);
        }
        // The clear button inside the edit brings every user back.
        w.EdProcuraUT->findChild<QAction *>(QStringLiteral("_q_qlineeditclearaction"))->trigger();
        EXPECT_EQ(names(w).size(), 8);
    }
}

TEST_P(UsersScreen, OrderAndDirectionRebuildTheList)
{
    // Ids follow creation order c, a, b while names sort ana, Bruno, carla, so ordering by id and
    // ordering by name give different lists.
    const qint32 c = addUser(connection(), QStringLiteral("carla"), QStringLiteral("abcd"), {{false, 1, 1}});
    const qint32 a = addUser(connection(), QStringLiteral("Bruno"), QStringLiteral("abcd"), {{false, 1, 1}});
    const qint32 b = addUser(connection(), QStringLiteral("ana"), QStringLiteral("abcd"), {{false, 1, 2}});
    TFParUtilizadores &w = open(contextFor(connection(), false, true, b));
    // The default order is by name, ascending, without regard to case.
    EXPECT_EQ(names(w), (QStringList{"ana", "Bruno", "carla"}));
    // Index 1 of the order box sorts by id.
    w.CBOrdenacao->setCurrentIndex(1);
    EXPECT_EQ(ids(w), (QList<qint64>{c, a, b}));
    // Index 1 of the direction box reverses the id order.
    w.CBAscDesc->setCurrentIndex(1);
    EXPECT_EQ(ids(w), (QList<qint64>{b, a, c}));
    // Switching back to name keeps the descending direction already chosen.
    w.CBOrdenacao->setCurrentIndex(0);
    EXPECT_EQ(names(w), (QStringList{"carla", "Bruno", "ana"}));
    // Navigation walks the list.
    w.BtNavUltimo->click();
    // Navigation moves the query's current row, which is read through its NomeUtilizador field.
    // The list at this point is carla, Bruno, ana.
    EXPECT_EQ(w.MSQueryUtilizadores.asString(QStringLiteral("NomeUtilizador")), QStringLiteral("ana"));
    w.BtNavAnterior->click();
    EXPECT_EQ(w.MSQueryUtilizadores.asString(QStringLiteral("NomeUtilizador")), QStringLiteral("Bruno"));
    // First then next lands on the second row.
    w.BtNavInicio->click();
    w.BtNavSeguinte->click();
    EXPECT_EQ(w.MSQueryUtilizadores.asString(QStringLiteral("NomeUtilizador")), QStringLiteral("Bruno"));
}

TEST_P(UsersScreen, TheEditorRefusesWithItsMessagesAndStaysOpenThenStoresTheNameAsTyped)
{
    const qint32 ana = addUser(connection(), QStringLiteral("Ana"), QStringLiteral("Ana1"), {{false, 1, 2}});
    TFParUtilizadores &w = open(contextFor(connection(), false, true, ana));
    struct Case {
        const char *name, *password;
        const char *message;   // nullptr: accepted
    };
    // Blank names are refused like empty ones, yet the accepted name keeps its leading spaces.
    // Length counts characters, not UTF-16 units: three emoji are six units but are still refused
    // as shorter than 4.
    const Case cases[] = {
        {"   ", "abcd", "Introduza o nome..."},
        {"", "abcd", "Introduza o nome..."},
        {"  Zé", "", "Introduza a palavra chave..."},
        {"  Zé", "abc", "Palavra passe inferior a 4 digitos..."},
        {"  Zé", "🔥🔥🔥", "Palavra passe inferior a 4 digitos..."},
        // Pasted past the limit: refused whole, never cut to what fits.
        {"  Zé", "abcdefghijk", "Palavra passe superior a 10 digitos..."},
        {"  Zé", "🔥🔥🔥🔥🔥🔥🔥🔥🔥🔥🔥", "Palavra passe superior a 10 digitos..."},
        {"  Zé", "abcd", nullptr},
    };
    editor = [&](TFParUtilizadoresEditar &ed) {
        EXPECT_EQ(ed.windowTitle(), QStringLiteral("gestão de utilizadores"));
        EXPECT_TRUE(ed.RGEstado->isEnabled());
        EXPECT_EQ(ed.state(), 1);
        EXPECT_TRUE(ed.EdNomeUtilizador->text().isEmpty());
        // Typed past the limit: every key stays in the edit.
        type(ed.EdPassword, QStringLiteral("abcdefghijkl"));
        EXPECT_EQ(ed.EdPassword->text(), QStringLiteral("abcdefghijkl"));
        for (const Case &c : cases) {
            SCOPED_TRACE(c.password);
            messages.clear();
            const int answer = save(ed, QString::fromUtf8(c.name), QString::fromUtf8(c.password), QString());
            // Each refusal answers 0 and shows exactly one message. Only the last case is
            // accepted.
            EXPECT_EQ(answer, c.message ? 0 : 6);
            EXPECT_EQ(messages, c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList());
        }
        // The screen acts on the editor's result, which is now the accepted save.
        return ed.result();
    };
    w.BtInserir->click();
    ASSERT_EQ(editorRuns, 1);
    // The new user lists before Ana because leading spaces sort ahead of letters.
    ASSERT_EQ(names(w), (QStringList{"  Zé", "Ana"}));
    EXPECT_EQ(stored(w.cIdRegActual).name, QStringLiteral("  Zé"));
}

TEST_P(UsersScreen, InsertWritesOneUserAndOneLinkInTheScopeWithTheChosenStateAndAHashOfThePassword)
{
    const qint32 ana =
        addUser(connection(), QStringLiteral("Ana"), QStringLiteral("Ana1"), {{false, 1, 2}, {true, 1, 2}});
    for (const bool groupMode : kModes) {
        SCOPED_TRACE(modeName(groupMode).toStdString());
        const QString name = QStringLiteral("Novo ") + modeName(groupMode);
        TFParUtilizadores &w = open(contextFor(connection(), groupMode, true, ana));
        const qint64 before = users();
        // The window is widened by one millisecond on each side, so a stamp written at either edge
        // of the click still falls inside.
        const QDateTime from = QDateTime::currentDateTime().addMSecs(-1);
        editor = [&](TFParUtilizadoresEditar &ed) { return save(ed, name, QStringLiteral("Chave7"), "n@q.pt", 0); };
        w.BtInserir->click();
        const QDateTime to = QDateTime::currentDateTime().addMSecs(1);
        EXPECT_EQ(users(), before + 1);
        const qint32 id = w.cIdRegActual;
        ASSERT_NE(id, 0);
        EXPECT_EQ(links(id), 1);
        // The chosen state 0 lands in the link of the scope the screen was opened in, scope id 1.
        EXPECT_EQ(state(id, groupMode, 1), 0);
        const Stored row = stored(id);
        EXPECT_EQ(row.name, name);
        EXPECT_EQ(row.email, QStringLiteral("n@q.pt"));
        EXPECT_TRUE(passwordhash::isHash(row.password));
        // Verification accepts the password in any case, but a different character still fails.
        for (const char *typed : {"Chave7", "CHAVE7", "chave7"})
            EXPECT_TRUE(passwordhash::verify(row.password, QString::fromLatin1(typed))) << typed;
        EXPECT_FALSE(passwordhash::verify(row.password, QStringLiteral("Chave8")));
        EXPECT_GE(row.lastEntry, from);
        EXPECT_LE(row.lastEntry, to);
        // The list shows the new user, current.
        EXPECT_EQ(w.MSQueryUtilizadores.asInt(QStringLiteral("IdRegUtiliz")), id);
        EXPECT_TRUE(messages.isEmpty());
    }
}

TEST_P(UsersScreen, ANewUserHiddenByTheSearchIsWrittenByItsIdAndNoOtherRowChanges)
{
    const qint32 ana =
        addUser(connection(), QStringLiteral("Ana"), QStringLiteral("Ana1"), {{false, 1, 2}}, "ana@q.pt");
    const qint32 rui =
        addUser(connection(), QStringLiteral("Rui"), QStringLiteral("rui1"), {{false, 1, 1}}, "rui@q.pt");
    const Stored anaBefore = stored(ana), ruiBefore = stored(rui);
    TFParUtilizadores &w = open(contextFor(connection(), false, true, ana));
    // The search hides every row but Rui's. The insert must still write by the new id and leave
    // the other users' fields alone.
    type(w.EdProcuraUT, QStringLiteral("ru"));
    ASSERT_EQ(names(w), QStringList{"Rui"});
    editor = [](TFParUtilizadoresEditar &ed) { return save(ed, QStringLiteral("Zita"), "zita", "z@q.pt"); };
    w.BtInserir->click();
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
    // Three users now exist: Ana, Rui and Zita.
    EXPECT_EQ(users(), 3);
    EXPECT_EQ(stored(w.cIdRegActual).name, QStringLiteral("Zita"));
    EXPECT_EQ(stored(ana).name, anaBefore.name);
    EXPECT_EQ(stored(ana).password, anaBefore.password);
    EXPECT_EQ(stored(rui).name, ruiBefore.name);
    EXPECT_EQ(stored(rui).password, ruiBefore.password);
    EXPECT_EQ(stored(rui).email, ruiBefore.email);
    // The list keeps the search filter after the insert, so Zita is written but not shown.
    EXPECT_EQ(names(w), QStringList{"Rui"});
}

TEST_P(UsersScreen, AlterRightAfterOpeningChangesTheCurrentUserAndHisStateInThisScopeOnly)
{
    addStaff();
    for (const bool groupMode : kModes) {
        SCOPED_TRACE(modeName(groupMode).toStdString());
        TFParUtilizadores &w = open(contextFor(connection(), groupMode, true, ana));
        // In both modes bruno is the second row, so one step forward makes him current.
        ASSERT_EQ(ids(w).value(1), bruno);
        w.BtNavSeguinte->click();
        const qint64 before = users();
        // bruno's state in the other scope is read beforehand and must survive the alter.
        const int otherState = state(bruno, !groupMode, 1);
        const QString name = QStringLiteral("Bruno ") + modeName(groupMode);
        editor = [&](TFParUtilizadoresEditar &ed) {
            // The stored password never reaches the editor.
            EXPECT_TRUE(ed.EdPassword->text().isEmpty());
            // The group-mode pass runs second and sees the name that the installation pass saved.
            EXPECT_EQ(ed.EdNomeUtilizador->text(), groupMode ? QStringLiteral("Bruno installation") : "bruno");
            // bruno's state is 1 in installation 1 and 0 in group 1, as addStaff set them.
            EXPECT_EQ(ed.state(), groupMode ? 0 : 1);
            return save(ed, name, QStringLiteral("nova1"), "b@q.pt", 2);
        };
        w.BtAlterar->click();
        EXPECT_EQ(users(), before);
        EXPECT_EQ(w.cIdRegActual, bruno);
        EXPECT_EQ(state(bruno, groupMode, 1), 2);
        EXPECT_EQ(state(bruno, !groupMode, 1), otherState);
        const Stored row = stored(bruno);
        EXPECT_EQ(row.name, name);
        EXPECT_EQ(row.email, QStringLiteral("b@q.pt"));
        // Checked in capitals; this passes because verification ignores case.
        EXPECT_TRUE(passwordhash::verify(row.password, QStringLiteral("NOVA1")));
        EXPECT_EQ(w.MSQueryUtilizadores.asInt(QStringLiteral("IdRegUtiliz")), bruno);
    }
    // An empty password keeps the stored hash, character for character.
    TFParUtilizadores &w = open(contextFor(connection(), false, true, ana));
    const QString hash = stored(ana).password;
    editor = [](TFParUtilizadoresEditar &ed) { return save(ed, QStringLiteral("Ana"), QString(), "outro@q.pt"); };
    w.BtAlterar->click();
    EXPECT_EQ(stored(ana).password, hash);
    EXPECT_EQ(stored(ana).email, QStringLiteral("outro@q.pt"));
    EXPECT_TRUE(messages.isEmpty());
}

TEST_P(UsersScreen, AUserWhoIsNotAnAdministratorAltersHisOwnDataButNotHisStateNorAnyoneElse)
{
    addStaff();
    for (const bool groupMode : kModes) {
        SCOPED_TRACE(modeName(groupMode).toStdString());
        TFParUtilizadores &w = open(contextFor(connection(), groupMode, false, bruno));
        const int ownState = state(bruno, groupMode, 1);
        editor = [&](TFParUtilizadoresEditar &ed) {
            EXPECT_FALSE(ed.RGEstado->isEnabled());
            // setState reaches the choice even though it is disabled. The write must still ignore
            // the new state for a non-administrator.
            ed.setState(2);   // even if the choice could be reached
            return save(ed, QStringLiteral("bruno"), QStringLiteral("meu1"), "eu@q.pt");
        };
        w.BtAlterar->click();
        EXPECT_EQ(state(bruno, groupMode, 1), ownState);
        EXPECT_TRUE(passwordhash::verify(stored(bruno).password, QStringLiteral("meu1")));
        EXPECT_EQ(stored(bruno).email, QStringLiteral("eu@q.pt"));
    }

    // The writes themselves refuse what the screen does not offer him.
    const users::Access plain{false, 1, 1, false, bruno};
    const Stored anaBefore = stored(ana);
    const users::UserValues values{QStringLiteral("Intruso"), QStringLiteral("abcd"), QString(), 2};
    EXPECT_THROW(users::alterUser(connection(), plain, ana, values), users::Refused);
    EXPECT_THROW(users::insertUser(connection(), plain, values), users::Refused);
    EXPECT_THROW(users::removeUser(connection(), plain, ana), users::Refused);
    EXPECT_EQ(stored(ana).name, anaBefore.name);
    EXPECT_EQ(stored(ana).password, anaBefore.password);
    // Ana's state and the count of addStaff's five users are unchanged.
    EXPECT_EQ(state(ana, false, 1), 2);
    EXPECT_EQ(users(), 5);

    // A screen whose current id was changed behind its back reports the refusal.
    TFParUtilizadores &w = open(contextFor(connection(), false, false, bruno));
    // The current id is pointed at Ana behind the screen. GravarUtilizador must throw Refused
    // instead of writing her row.
    w.cIdRegActual = ana;
    TFParUtilizadoresEditar ed(false, true);
    ed.EdNomeUtilizador->setText(QStringLiteral("Intruso"));
    EXPECT_THROW(w.GravarUtilizador(ed), users::Refused);
    EXPECT_EQ(stored(ana).name, QStringLiteral("Ana"));
}

TEST_P(UsersScreen, AlteringAUserNoLongerInTheScopeWritesNothing)
{
    addStaff();
    TFParUtilizadores &w = open(contextFor(connection(), false, true, ana));
    w.BtNavUltimo->click();
    // Carla sorts last in installation 1.
    ASSERT_EQ(w.MSQueryUtilizadores.asInt(QStringLiteral("IdRegUtiliz")), carla);
    // Her link is deleted directly, so the row the screen still shows is no longer in its scope.
    database().execute(QStringLiteral("Delete from UtilizInst where ApUtiliz = %1").arg(carla));
    editor = [](TFParUtilizadoresEditar &ed) { return save(ed, QStringLiteral("Carla"), "nova", "c@q.pt", 1); };
    w.BtAlterar->click();
    ASSERT_EQ(messages.size(), 1);
    // The refusal reaches the user as a single message instead of escaping the click.
    EXPECT_TRUE(messages.first().contains(QStringLiteral("já não pertence"))) << messages.first().toStdString();
    EXPECT_EQ(links(carla), 0);
    // Her email is still empty, so nothing was written for her.
    EXPECT_EQ(stored(carla).email, QString());
    // The list is read again: she is no longer in it.
    EXPECT_FALSE(ids(w).contains(carla));
    // The grid and the query agree on the number of rows, so the grid was refreshed together with
    // the query.
    EXPECT_EQ(w.DBGrid->model()->rowCount(), ids(w).size());
}

TEST_P(UsersScreen, RemovalTakesTheScopesLinkAndTheUserOnlyWithHisLastLink)
{
    struct Case {
        bool groupMode;
        std::vector<Link> links;
        bool userStays;
    };
    // A second link, either to another scope id or in the other mode, keeps the user row. Only a
    // sole link takes the user row with it.
    const Case cases[] = {
        {false, {{false, 1, 1}, {false, 2, 1}}, true},
        {false, {{false, 1, 1}, {true, 1, 1}}, true},
        {false, {{false, 1, 1}}, false},
        {true, {{true, 1, 1}, {true, 2, 1}}, true},
        {true, {{true, 1, 1}, {false, 2, 1}}, true},
        {true, {{true, 1, 1}}, false},
    };
    const qint32 ana =
        addUser(connection(), QStringLiteral("Ana"), QStringLiteral("Ana1"), {{false, 1, 2}, {true, 1, 2}});
    for (const Case &c : cases) {
        SCOPED_TRACE(modeName(c.groupMode).toStdString() + " links " + std::to_string(c.links.size()));
        // Each case adds a new Zé; the previous case's links were deleted at its end, so only Ana
        // remains in the list after removal.
        const qint32 id = addUser(connection(), QStringLiteral("Zé"), QStringLiteral("abcd"), c.links);
        TFParUtilizadores &w = open(contextFor(connection(), c.groupMode, true, ana));
        ASSERT_TRUE(w.MSQueryUtilizadores.locate(QStringLiteral("IdRegUtiliz"), id));
        w.BtRemover->click();
        EXPECT_TRUE(messages.isEmpty());
        EXPECT_EQ(w.cIdRegActual, id);
        // state() answering -1 means the user has no link in that scope.
        EXPECT_EQ(state(id, c.groupMode, 1), -1);
        EXPECT_EQ(links(id), qint64(c.links.size()) - 1);
        // An empty stored name means the user row is gone.
        EXPECT_EQ(stored(id).name.isEmpty(), !c.userStays);
        EXPECT_EQ(names(w), QStringList{"Ana"});
        EXPECT_EQ(state(ana, c.groupMode, 1), 2);
        // The leftover links are deleted so the next case's list starts with only Ana.
        database().execute(QStringLiteral("Delete from UtilizInst where ApUtiliz = %1").arg(id));
        database().execute(QStringLiteral("Delete from UtilizGrp where ApUtiliz = %1").arg(id));
    }
}

TEST_P(UsersScreen, AnEmptyListRefusesAlterAndRemove)
{
    // Ana is linked only to installation 2 while the screen opens on installation 1, so the list
    // is empty even though she is an administrator.
    const qint32 ana = addUser(connection(), QStringLiteral("Ana"), QStringLiteral("Ana1"), {{false, 2, 2}});
    TFParUtilizadores &w = open(contextFor(connection(), false, true, ana));
    ASSERT_TRUE(names(w).isEmpty());
    w.BtAlterar->click();
    w.BtRemover->click();
    // A double-click with an invalid index takes the alter path and gets the same refusal.
    emit w.DBGrid->doubleClicked(QModelIndex());
    EXPECT_EQ(messages,
              (QStringList{"Não tem registos para alterar...", "Não tem registos para remover...",
                           "Não tem registos para alterar..."}));
    EXPECT_EQ(editorRuns, 0);
    // No editor ran, and only Ana exists.
    EXPECT_EQ(users(), 1);
}

TEST_P(UsersScreen, AFailureHalfWayThroughInsertOrRemovalLeavesNothingHalfWritten)
{
    const qint32 ana =
        addUser(connection(), QStringLiteral("Ana"), QStringLiteral("Ana1"), {{false, 1, 2}, {true, 1, 2}});
    // Só aqui has only an installation link, so it is listed in installation mode and not in group
    // mode.
    const qint32 only = addUser(connection(), QStringLiteral("Só aqui"), QStringLiteral("abcd"), {{false, 1, 1}});
    for (const bool groupMode : kModes) {
        SCOPED_TRACE(modeName(groupMode).toStdString());
        // The next INSERT into the scope's link table fails. A user count still at 2 shows that
        // the new user row did not stay either.
        failNext("INSERT", groupMode ? QStringLiteral("UtilizGrp") : QStringLiteral("UtilizInst"));
        TFParUtilizadores &w = open(contextFor(connection(), groupMode, true, ana));
        messages.clear();
        editor = [](TFParUtilizadoresEditar &ed) { return save(ed, QStringLiteral("Meio"), "abcd", QString()); };
        w.BtInserir->click();
        EXPECT_EQ(messages.size(), 1);
        EXPECT_EQ(users(), 2);
        // No user becomes current after the failed insert.
        EXPECT_EQ(w.cIdRegActual, 0);
        EXPECT_EQ(names(w), (groupMode ? QStringList{"Ana"} : QStringList{"Ana", "Só aqui"}));
    }

    // Só aqui has a single link, so its removal also deletes the user row. When that delete fails,
    // the link deletion must be undone too.
    failNext("DELETE", QStringLiteral("Utilizadores"));
    TFParUtilizadores &w = open(contextFor(connection(), false, true, ana));
    ASSERT_TRUE(w.MSQueryUtilizadores.locate(QStringLiteral("IdRegUtiliz"), only));
    messages.clear();
    w.BtRemover->click();
    EXPECT_EQ(messages.size(), 1);
    EXPECT_EQ(state(only, false, 1), 1);
    EXPECT_EQ(stored(only).name, QStringLiteral("Só aqui"));
    EXPECT_EQ(names(w), (QStringList{"Ana", "Só aqui"}));
}

}   // namespace

// Runs every UsersScreen test once per database backend.
TARNELO_INSTANTIATE_BACKENDS(UsersScreen);
