/*
 * Makes each backend refuse real operations, such as over-long text, duplicate keys, locks,
 * read-only files and failed logins, and checks that the error shown to the user is in Portuguese
 * and names the table, column or file involved. The fixture seeds one Equip row. Each Refusal
 * provokes one failure, then check runs it under errors::guard as a window handler would, with a
 * ScriptedUser catching the prompt, and afterwards undoes the change and reopens the connection.
 * Refusals run one after another on the same database, so each undo must leave things as the next
 * refusal expects. A second test passes raw driver messages straight to explainFailure.
 */
#include "db/FailureText.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "tests/db/Faults.h"
#include "tests/db/SmallSchema.h"
#include "tests/support/Portuguese.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestDatabase.h"
#include "widgets/ErrorReport.h"

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <functional>
#include <unistd.h>

namespace {

using testsupport::Backend;

// A refusal provoked for real, and words its Portuguese report must hold.
struct Refusal {
    // Label used in failure output only.
    const char *what;
    // Must throw db::DbError; if it returns normally, check records a failure.
    std::function<void()> provoke;
    // Fragments that must all appear in the DbError text.
    QStringList expected;
    // Runs after the refusal, whether or not it threw, so the next refusal starts from a usable
    // database; by default it does nothing.
    std::function<void()> undo = [] {};
};

class FailureTextTest : public testsupport::DatabaseTest {
protected:
    // Equip and the other tables used below come from smallSchema, which explainFailure in the
    // last test also gets.
    const db::Schema *schema() const override { return &smallSchema(); }

    void SetUp() override
    {
        DatabaseTest::SetUp();
        // The seeded row has IdRegEq 1 when the key starts from 1, which is what the duplicate-key
        // case inserts again.
        connection().run(QStringLiteral("INSERT INTO Equip (ApIdInstEq, CodEquip) VALUES (1, 'E1')"));
    }

    // Saves one new row of Equip with these values through a query, as a window does.
    void save(const std::vector<std::pair<QString, QVariant>> &values)
    {
        // The row goes through a Query rather than plain SQL, so refusals surface through the same
        // append and post path a window uses.
        db::Query q(&connection());
        q.addSql(QStringLiteral("Select * from Equip"));
        q.open();
        q.append();
        // Values are set by column name; columns not listed are left as append leaves them, which
        // the "missing value" case relies on to leave ApIdInstEq empty.
        for (const auto &[name, value] : values)
            q.setValue(name, value);
        q.post();
    }

    // Opens a second Connection from a changed copy of the test settings, leaving the fixture's
    // connection as it was. When a failure shows only once something is read, the optional
    // statement is run right after open.
    void connectWith(const std::function<void(db::ConnectionSettings &)> &change, const QString &statement = {})
    {
        db::ConnectionSettings settings = database().settings();
        change(settings);
        db::Connection other;
        other.setSettings(settings);
        other.open();
        if (!statement.isEmpty())
            other.run(statement);
    }

    // The test's database file as the system leaves it: writable or not (root
    // writes whatever the permissions say, unless the file is immutable).
    void setWritable(bool writable)
    {
        const QString file = database().settings().database;
        // The connection is closed first and reopened last, so the new file state is in force when
        // it opens again.
        connection().close();
        if (geteuid() == 0) {
            // For root the chattr call sets or clears the immutable flag; the ASSERT returns from
            // this function at once if chattr fails.
            ASSERT_EQ(QProcess::execute(QStringLiteral("chattr"),
                                        {writable ? QStringLiteral("-i") : QStringLiteral("+i"), file}),
                      0);
        }
        // Read-only means owner read only; writable restores owner read and write.
        QFile::setPermissions(file, writable ? QFile::ReadOwner | QFile::WriteOwner : QFile::ReadOwner);
        connection().open();
    }

    // Provokes the refusal under the program's error report, as a window's
    // handler runs, and reads what the user is shown.
    void check(const Refusal &refusal)
    {
        // Records whatever errors::guard puts in front of the user during this refusal.
        testsupport::ScriptedUser user;
        // A null parent, as no window exists here. The lambda rethrows after checking the words,
        // so guard sees the error and reports it just as it would in a handler.
        errors::guard(nullptr, [&] {
            try {
                refusal.provoke();
                ADD_FAILURE() << refusal.what << ": nothing was refused";
            } catch (const db::DbError &e) {
                for (const QString &word : refusal.expected)
                    EXPECT_TRUE(e.text().contains(word)) << refusal.what << ": " << e.text().toStdString();
                throw;
            }
        });
        // The prompt is checked only when exactly one was shown; with none or several, only the
        // exception text above was checked.
        if (user.prompts.size() == 1) {
            EXPECT_TRUE(testsupport::readsPortuguese(user.prompts[0].text)) << refusal.what;
            // The database's own words are kept for the report's technical part.
            EXPECT_FALSE(user.prompts[0].details.isEmpty()) << refusal.what;
        }
        refusal.undo();
        // Several refusals, such as read-only file and terminated session, can leave the fixture's
        // connection closed, and the next refusal needs it open.
        if (!connection().isOpen())
            connection().open();
    }
};

// Name of the Equip column that most saves fill so that only the intended rule is broken.
const QString kOne = QStringLiteral("ApIdInstEq");

TEST_P(FailureTextTest, RefusalsOfTheDatabaseComeInPortuguese)
{
    // Declared outside the vector because the "locked" provoke creates the other station and its
    // undo must release the same one.
    std::unique_ptr<OtherStation> other;
    const bool sqlite = GetParam() == Backend::SQLite;
    // Cases every backend shares; backend-specific ones are appended below. On SQLite the
    // over-long text message must also name the column.
    std::vector<Refusal> refusals = {
        {"over-long text",
         [&] {
             save({{kOne, 1}, {QStringLiteral("CodEquip"), QStringLiteral("EXT-0123456789-ABCDEF")}});
         },
         sqlite ? QStringList{QStringLiteral("CodEquip"), QStringLiteral("20 caracteres")}
                : QStringList{QStringLiteral("20 caracteres")}},
        {"missing value",
         [&] {
             save({{QStringLiteral("CodEquip"), QStringLiteral("E9")}});
         },
         {QStringLiteral("ApIdInstEq da tabela Equip"), QStringLiteral("preenchido")}},
        {"duplicate key",
         [&] { connection().run(QStringLiteral("INSERT INTO Equip (IdRegEq, ApIdInstEq) VALUES (1, 1)")); },
         {QStringLiteral("IdRegEq"), QStringLiteral("Já existe")}},
        {"locked",
         [&] {
             // Stops waiting for locks before the other station takes one, so the save is refused
             // instead of blocking.
             stopWaitingForLocks(database());
             other = std::make_unique<OtherStation>(database().settings());
             other->lock(QStringLiteral("Equip"));
             save({{kOne, 1}});
         },
         {QStringLiteral("ocupada por outro posto")},
         [&] {
             other->release();
             other.reset();
         }},
        {"database that cannot be reached",
         [&] {
             // Server, port and file path are all bad at once, so the same lambda fails on a file
             // backend and on a server backend.
             connectWith([](db::ConnectionSettings &s) {
                 s.server = QStringLiteral("127.0.0.1");
                 s.port = 1;
                 s.database = QStringLiteral("/no/such/folder/x.db");
             });
         },
         {sqlite ? QStringLiteral("Não foi possível abrir o ficheiro") : QStringLiteral("Não foi possível ligar")}},
    };
    // These locals are captured by reference and used only when the loop runs, so they must be
    // declared before it and outlive it.
    QTemporaryDir folder;
    const QString file = database().settings().database;
    const QString noise = folder.filePath(QStringLiteral("ruido.db"));
    const QString kept = folder.filePath(QStringLiteral("guardado.db"));
    // A random suffix keeps the role name from clashing with one left on the server by an earlier
    // run.
    const QString role = QStringLiteral("sem_ligacoes_%1").arg(QRandomGenerator::global()->bounded(1 << 30));
    if (sqlite) {
        refusals.push_back({"file that is not a database",
                            [&] {
                                QFile bytes(noise);
                                ASSERT_TRUE(bytes.open(QIODevice::WriteOnly));
                                // 8192 bytes filled from a generator with a fixed seed, as 8192 /
                                // 4 = 2048 quint32 values, so the bytes are the same on every run.
                                QByteArray random(8192, Qt::Uninitialized);
                                QRandomGenerator(7).fillRange(reinterpret_cast<quint32 *>(random.data()),
                                                              random.size() / 4);
                                bytes.write(random);
                                bytes.close();
                                connectWith([&](db::ConnectionSettings &s) { s.database = noise; },
                                            QStringLiteral("Select * from Equip"));
                            },
                            {QStringLiteral("\"%1\" não é uma base de dados deste programa").arg(noise)}});
        refusals.push_back({"read-only database file",
                            [&] {
                                setWritable(false);
                                save({{kOne, 1}});
                            },
                            {QStringLiteral("só permite leitura")},
                            [&] { setWritable(true); }});
        refusals.push_back({"database file removed while working",
                            [&] {
                                // A copy is made before the file is removed so the undo can rename
                                // it back into place.
                                ASSERT_TRUE(QFile::copy(file, kept));
                                ASSERT_TRUE(QFile::remove(file));
                                save({{kOne, 1}});
                            },
                            {QStringLiteral("\"%1\" deixou de existir").arg(file), QStringLiteral("nada foi gravado")},
                            [&] { ASSERT_TRUE(QFile::rename(kept, file)); }});
        refusals.push_back({"check rule",
                            [&] {
                                // The table is created through database() with the rule already in
                                // it, and the insert through the fixture's connection must hit it;
                                // the message must quote the condition.
                                database().execute(QStringLiteral("CREATE TABLE Regra (N INTEGER CHECK (N > 0))"));
                                connection().run(QStringLiteral("INSERT INTO Regra (N) VALUES (0)"));
                            },
                            {QStringLiteral("\"N > 0\"")}});
        refusals.push_back({"read-only",
                            [&] {
                                database().execute(QStringLiteral("PRAGMA query_only = 1"));
                                save({{kOne, 1}});
                            },
                            {QStringLiteral("só permite leitura")},
                            [&] { database().execute(QStringLiteral("PRAGMA query_only = 0")); }});
        refusals.push_back({"disk full",
                            [&] {
                                // Limits the file to one page, so a 20000-character Obs cannot fit
                                // and the save fails as it would on a full disk.
                                database().execute(QStringLiteral("PRAGMA max_page_count = 1"));
                                save({{kOne, 1}, {QStringLiteral("Obs"), QString(20000, u'x')}});
                            },
                            {QStringLiteral("disco da base de dados está cheio")},
                            [&] { database().execute(QStringLiteral("PRAGMA max_page_count = 1073741823")); }});
    } else {
        refusals.push_back({"check rule",
                            [&] {
                                // Named without quotes, so PostgreSQL folds it to lower case and
                                // the expected text quotes "pisovalido".
                                database().execute(
                                    QStringLiteral("ALTER TABLE Equip ADD CONSTRAINT PisoValido CHECK (Piso <> 'X')"));
                                save({{kOne, 1}, {QStringLiteral("Piso"), QStringLiteral("X")}});
                            },
                            {QStringLiteral("\"pisovalido\" da tabela Equip")}});
        refusals.push_back({"read-only",
                            [&] {
                                database().execute(QStringLiteral("SET default_transaction_read_only = on"));
                                save({{kOne, 1}});
                            },
                            {QStringLiteral("só permite leitura")},
                            [&] { database().execute(QStringLiteral("SET default_transaction_read_only = off")); }});
        refusals.push_back({"session ended by the administrator",
                            [&] {
                                // Ends the fixture's session on the server, so the next save is
                                // refused; check reopens the connection afterwards if it is left
                                // closed.
                                database().terminateSessions();
                                save({{kOne, 1}});
                            },
                            {QStringLiteral("terminou esta ligação")}});
        refusals.push_back(
            {"wrong password",
             [&] { connectWith([](db::ConnectionSettings &s) { s.password = QStringLiteral("errada"); }); },
             {QStringLiteral("utilizador ou a palavra-passe")}});
        refusals.push_back(
            {"missing database",
             [&] { connectWith([](db::ConnectionSettings &s) { s.database = QStringLiteral("nao_existe"); }); },
             {QStringLiteral("\"nao_existe\" não existe")}});
        // Every connection the server lets this login have is taken.
        refusals.push_back({"no free connection",
                            [&] {
                                // CONNECTION LIMIT 0 lets the role log in but leaves it no
                                // connection, so connectWith fails at open.
                                database().execute(
                                    QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD 'x' CONNECTION LIMIT 0").arg(role));
                                connectWith([&](db::ConnectionSettings &s) {
                                    s.user = role;
                                    s.password = QStringLiteral("x");
                                });
                            },
                            {QStringLiteral("não tem nenhuma ligação livre")},
                            [&] { database().execute(QStringLiteral("DROP ROLE %1").arg(role)); }});
    }
    // Each refusal is provoked, checked and undone before the next begins.
    for (const Refusal &refusal : refusals)
        check(refusal);
}

TARNELO_INSTANTIATE_BACKENDS(FailureTextTest);

// Messages that cannot be provoked here: no SQL Server, no failing disk, and
// libpq's own words for a server that vanished without a word.
TEST(FailureText, MessagesOfOtherCircumstances)
{
    // A raw driver message, its code as text (empty where the message alone must decide), and a
    // fragment the Portuguese explanation must contain.
    struct Case {
        const char *message;
        const char *code;
        const char *expected;
    };
    // Two cases carry server text in another language with a code, so their explanation cannot
    // come from English wording. In the SQL Server cases, table and column are taken from the
    // message, with the database and schema prefix dropped. The last case must fall back to the
    // generic refusal text.
    const Case cases[] = {
        {"disk I/O error", "10", "erro de leitura ou escrita no disco"},
        {"server closed the connection unexpectedly\n\tThis probably means the server terminated abnormally\n", "",
         "A ligação ao servidor da base de dados perdeu-se"},
        {"could not connect to server: Connection refused\n\tIs the server running on host", "",
         "Não foi possível ligar ao servidor"},
        {"ERROR:  o valor é muito longo para o tipo character varying(20)", "22001", "20 caracteres"},
        {"ERRO:  registo duplicado", "23505", "Já existe um registo com o mesmo valor."},
        {"[FreeTDS][SQL Server]String or binary data would be truncated in table 'TarneloV5.dbo.Equip', column "
         "'Piso'. Truncated value: 'onze letra'.",
         "2628", "O texto do campo Piso da tabela Equip"},
        {"[FreeTDS][SQL Server]Cannot insert the value NULL into column 'ApIdInstEq', table 'TarneloV5.dbo.Equip'; "
         "column does not allow nulls. INSERT fails.",
         "515", "O campo ApIdInstEq da tabela Equip tem de ser preenchido"},
        {"[FreeTDS][SQL Server]Violation of PRIMARY KEY constraint 'PK__Equip'. Cannot insert duplicate key in "
         "object 'dbo.Equip'. The duplicate key value is (1).",
         "2627", "Já existe na tabela Equip"},
        {"[FreeTDS][SQL Server]Login failed for user 'sa'.", "18456", "utilizador ou a palavra-passe"},
        {"[FreeTDS][SQL Server]Unable to connect to data source", "08001", "Não foi possível ligar ao servidor"},
        {"something nobody expected", "", "A base de dados recusou a operação."},
    };
    for (const Case &c : cases) {
        const db::Failure failure =
            db::explainFailure(QString::fromUtf8(c.message), QString::fromUtf8(c.code), &smallSchema());
        EXPECT_TRUE(failure.text.contains(QString::fromUtf8(c.expected)))
            << c.message << " -> " << failure.text.toStdString();
        // The detail is the message trimmed, so the trailing newline in the second case is gone.
        EXPECT_EQ(failure.detail, QString::fromUtf8(c.message).trimmed());
    }
}

}   // namespace
