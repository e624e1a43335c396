/*
 * Builds the users screen tests on the reference database, holding one screen window per test.
 * SetUp registers a handler for the user editor dialog: it counts each opening and passes the
 * dialog to the test's `editor` script. Users are written with hashed passwords and their group or
 * installation links through the data layer, and read back as stored rows, link states and link
 * counts. failNext installs a database trigger so that writes to a table raise an error, and save
 * drives the editor the way a user would.
 */
#include "UsersFixture.h"

#include "admin/ParUtilizadoresEditar.h"
#include "db/Query.h"
#include "logic/PasswordHash.h"
#include "tests/support/ListColumn.h"
#include "tests/support/TestContext.h"

#include <QHash>

namespace userstest {

using namespace testrows;

void UsersTest::SetUp()
{
    DatabaseTest::SetUp();
    buildReferenceDatabase(connection());
    on<TFParUtilizadoresEditar>([this](TFParUtilizadoresEditar &ed) {
        // editorRuns counts each time the dialog opens, whether or not a script answers it.
        ++editorRuns;
        // With no script set, the handler returns 7 as the dialog's result.
        return editor ? editor(ed) : 7;
    });
}

void UsersTest::TearDown()
{
    // The window may already be gone, leaving the QPointer null. It is deleted before the base
    // fixture's teardown runs.
    delete window.data();
    DatabaseTest::TearDown();
}

qint32 addUser(db::Connection &connection, const QString &name, const QString &password, const std::vector<Link> &links,
               const QString &email)
{
    // Hashing is slow on purpose: each password is hashed once per run.
    static QHash<QString, QString> hashes;
    // The cache is static, so it lasts across tests in the process. Users given the same password
    // store the identical hash string.
    if (!hashes.contains(password))
        hashes.insert(password, passwordhash::hash(password));
    // The last entry is fixed, so tests can compare it exactly.
    const auto id = qint32(addRow(connection, QStringLiteral("Utilizadores"),
                                  {{QStringLiteral("NomeUtilizador"), name},
                                   {QStringLiteral("DataEntrada"), at(2025, 3, 4, 9, 30)},
                                   {QStringLiteral("Password"), hashes.value(password)},
                                   {QStringLiteral("EMail"), email}}));
    // A group link goes to UtilizGrp under ApGrp, any other to UtilizInst under ApInst. For
    // example, {true, 1, 2} writes the UtilizGrp row ApUtiliz = id, ApGrp = 1, Estado = 2.
    for (const Link &link : links)
        addRow(connection, link.group ? QStringLiteral("UtilizGrp") : QStringLiteral("UtilizInst"),
               {{QStringLiteral("ApUtiliz"), id},
                {link.group ? QStringLiteral("ApGrp") : QStringLiteral("ApInst"), link.scope},
                {QStringLiteral("Estado"), link.state}});
    return id;
}

WindowContext UsersTest::contextFor(db::Connection &connection, bool groupMode, bool administrator, qint32 userId)
{
    WindowContext context = testsupport::testContext(connection);
    // The group name and id are set to "Grupo Quelvorn" and 1 in both modes; only groupMode
    // decides which scope the screen uses.
    context.groupMode = groupMode;
    context.groupName = QStringLiteral("Grupo Quelvorn");
    context.groupId = 1;
    context.administrator = administrator;
    context.userId = userId;
    return context;
}

TFParUtilizadores &UsersTest::open(const WindowContext &context)
{
    // Opening again deletes the previous screen, so at most one exists at a time.
    delete window.data();
    window = new TFParUtilizadores(context);
    return *window;
}

QStringList UsersTest::names(const TFParUtilizadores &w)
{
    return column(w.MSQueryUtilizadores, QStringLiteral("NomeUtilizador"));
}

QList<qint64> UsersTest::ids(const TFParUtilizadores &w)
{
    return column<qint64>(w.MSQueryUtilizadores, QStringLiteral("IdRegUtiliz"));
}

Stored UsersTest::stored(qint32 id)
{
    db::Query q(&connection());
    q.addSql(QStringLiteral("Select * from Utilizadores Where IdRegUtiliz = %1").arg(id));
    q.open();
    // No row gives a default Stored: empty strings and a null date.
    if (q.isEmpty())
        return {};
    return {q.asString(QStringLiteral("NomeUtilizador")), q.asString(QStringLiteral("Password")),
            q.asString(QStringLiteral("EMail")), q.asDateTime(QStringLiteral("DataEntrada"))};
}

qint64 UsersTest::users()
{
    return count(connection(), QStringLiteral("Select Count(*) from Utilizadores"));
}

int UsersTest::state(qint32 id, bool group, qint32 scope)
{
    db::Query q(&connection());
    q.addSql(
        group ? QStringLiteral("Select Estado from UtilizGrp Where ApUtiliz = %1 AND ApGrp = %2").arg(id).arg(scope)
              : QStringLiteral("Select Estado from UtilizInst Where ApUtiliz = %1 AND ApInst = %2").arg(id).arg(scope));
    q.open();
    // A duplicate link is reported as a test failure, but the first row's state is still returned.
    if (q.recordCount() > 1)
        ADD_FAILURE() << "more than one link of user " << id;
    return q.isEmpty() ? -1 : int(q.asInt(QStringLiteral("Estado")));
}

qint64 UsersTest::links(qint32 id)
{
    // The sum of both link tables, whichever mode the user was linked in.
    return count(connection(), QStringLiteral("Select Count(*) from UtilizInst Where ApUtiliz = %1").arg(id))
        + count(connection(), QStringLiteral("Select Count(*) from UtilizGrp Where ApUtiliz = %1").arg(id));
}

void UsersTest::failNext(const char *operation, const QString &table)
{
    const QString when = QString::fromLatin1(operation);
    // On SQLite the trigger raises with RAISE(ABORT). failNext("INSERT", "UtilizInst") creates
    // FalhaUtilizInst BEFORE INSERT ON UtilizInst. The trigger stays in place after it fires.
    if (database().backend() == testsupport::Backend::SQLite) {
        database().execute(QStringLiteral("CREATE TRIGGER Falha%2 BEFORE %1 ON %2 "
                                          "BEGIN SELECT RAISE(ABORT, 'falha injectada'); END")
                               .arg(when, table));
        return;
    }
    // On the other backend a plpgsql function raises. CREATE OR REPLACE lets failNext be called
    // more than once in a test, and a per-row trigger calls that function.
    database().execute(QStringLiteral("CREATE OR REPLACE FUNCTION falha() RETURNS trigger AS $$ "
                                      "BEGIN RAISE EXCEPTION 'falha injectada'; END $$ LANGUAGE plpgsql"));
    database().execute(QStringLiteral("CREATE TRIGGER Falha%2 BEFORE %1 ON %2 FOR EACH ROW EXECUTE FUNCTION falha()")
                           .arg(when, table));
}

int save(TFParUtilizadoresEditar &editor, const QString &name, const QString &password, const QString &email, int state)
{
    editor.EdNomeUtilizador->setText(name);
    editor.EdPassword->setText(password);
    editor.EdEmail->setText(email);
    // A negative state leaves the editor's own state untouched.
    if (state >= 0)
        editor.setState(state);
    editor.BtGravar->click();
    // The dialog's result after "Gravar", which is what the editor handler returns.
    return editor.result();
}

}   // namespace userstest
