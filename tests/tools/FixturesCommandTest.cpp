// The fixture command as a site runs it for a real site's database
// ("--reference-only"): the site's own group, installation and users, never a
// user with a password of the published sample.

#include "db/Query.h"
#include "logic/SchemaDescription.h"
#include "tests/support/ListColumn.h"
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

namespace {

using testrows::column;
using testsupport::Backend;
using testsupport::DatabaseTest;

// Each backend runs the fixture program against this test's own database settings and then reads
// back the users it wrote.
class FixturesCommandTest : public DatabaseTest {
protected:
    // The command on this test's database (SQLite: a new file beside it);
    // its status and what it wrote on its error output.
    std::pair<int, QString> run(const QString &description)
    {
        // The server, port and user go in as arguments, but the password goes in through the
        // TARNELO_DB_PASSWORD variable. That variable is added to a copy of the system
        // environment, because setProcessEnvironment replaces the child's whole environment.
        const db::ConnectionSettings &target = database().settings();
        QStringList arguments{QStringLiteral("--database"), databaseName(), QStringLiteral("--sample-data"),
                              description, QStringLiteral("--reference-only")};
        QProcess command;
        if (target.driver == db::Driver::PostgreSQL) {
            arguments << QStringLiteral("--driver") << QStringLiteral("postgresql") << QStringLiteral("--server")
                      << target.server << QStringLiteral("--port") << QString::number(target.port)
                      << QStringLiteral("--user") << target.user;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("TARNELO_DB_PASSWORD"), target.password);
            command.setProcessEnvironment(environment);
        }
        command.start(qEnvironmentVariable("TARNELO_BIN_DIR") + QStringLiteral("/tarnelo-fixtures"), arguments);
        // This is EXPECT, not ASSERT, so a time-out is recorded and run still returns whatever
        // status and error text QProcess holds.
        EXPECT_TRUE(command.waitForFinished(120000));
        // Only standard error is kept; tests match the command's messages in it.
        return {command.exitCode(), QString::fromLocal8Bit(command.readAllStandardError())};
    }

    QString databaseName()
    {
        const QString name = database().settings().database;
        // Under SQLite the command gets a new file, site.db, in the folder of the test's database
        // (/tmp/x/test.db gives /tmp/x/site.db), so the test's own file is not written. Under
        // PostgreSQL it gets the test's database name.
        return GetParam() == Backend::SQLite ? QFileInfo(name).dir().filePath(QStringLiteral("site.db")) : name;
    }

    // The users the command wrote; empty when it wrote no table.
    QStringList users()
    {
        // If no site.db exists, the command wrote nothing, and the result is empty without any
        // connection being opened.
        if (GetParam() == Backend::SQLite && !QFileInfo::exists(databaseName()))
            return {};
        // SQLite is read through a separate connection to site.db. PostgreSQL is read through the
        // test's own connection, because the command wrote into that same database.
        db::Connection &connection = GetParam() == Backend::SQLite ? sqlite() : database().connection();
        // A count of "0" tables means nothing was written, so an empty list is returned instead of
        // querying a Utilizadores table that isn't there.
        if (column(connection,
                   GetParam() == Backend::SQLite
                       ? QStringLiteral("Select Count(*) AS n from sqlite_master Where type = 'table'")
                       : QStringLiteral("Select Count(*) AS n from pg_tables Where schemaname = 'public'"))
            == QStringList{QStringLiteral("0")})
            return {};
        // Rows come in key order, which is the order the expected lists use.
        return column(connection, QStringLiteral("Select NomeUtilizador from Utilizadores Order By IdRegUtiliz"));
    }

private:
    // Each call replaces m_site with a freshly opened connection to site.db, so every users() call
    // sees the file as the latest run left it.
    db::Connection &sqlite()
    {
        m_site = std::make_unique<db::Connection>();
        db::ConnectionSettings settings = database().settings();
        settings.database = databaseName();
        m_site->setSettings(settings);
        m_site->open();
        return *m_site;
    }

    // Holds the SQLite site connection until the next sqlite() call or the fixture's end.
    std::unique_ptr<db::Connection> m_site;
};

TEST_P(FixturesCommandTest, ARealSiteGetsNoPublishedPassword)
{
    QTemporaryDir dir;
    const QString site = dir.filePath(QStringLiteral("site-data.ini"));
    {
        QFile f(site);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // This site description has two users, each with a password, in the order the accepted
        // case expects them back.
        f.write("[Utilizadores]\nsize=2\n1\\Nome=Chefe\n1\\Password=Brasa#77\n1\\Estado=2\n"
                "2\\Nome=Ana\n2\\Password=Cinza-3\n2\\Estado=1\n");
    }
    struct Case {
        QString description;
        int status;
        const char *said;
        QStringList users;
    };
    // The refused case comes first, so the empty user list it expects cannot come from tables an
    // earlier run wrote into the same database.
    const Case cases[] = {
        // The sample as the repository ships it: refused, nothing written.
        {QStringLiteral(TARNELO_SAMPLE_DATA),
         1,
         "dá a Administrador, Ana Ferreira, Rui Costa, Carlos Mendes passwords do exemplo publicado",
         {}},
        {site, 0, "", {QStringLiteral("Chefe"), QStringLiteral("Ana")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.description.toStdString());
        const auto [status, said] = run(c.description);
        EXPECT_EQ(status, c.status) << said.toStdString();
        // An empty expected message matches any output, because QString::contains with an empty
        // string is true.
        EXPECT_TRUE(said.contains(QString::fromUtf8(c.said))) << said.toStdString();
        // The users are read after every run, so the refused sample is checked for writing
        // nothing, not only for its status.
        EXPECT_EQ(users(), c.users);
    }
}

TARNELO_INSTANTIATE_BACKENDS(FixturesCommandTest);

// --check reads the site's description as the filling run would, and
// touches no database: a set-up script runs it before changing anything.
TEST(FixturesCommandCheck, ReadsTheDescriptionAndTouchesNoDatabase)
{
    QTemporaryDir dir;
    const QString site = dir.filePath(QStringLiteral("site-data.ini"));
    // This path must never exist: every case checks that --check created no database here.
    const QString database = dir.filePath(QStringLiteral("site.db"));
    struct Case {
        QByteArray users;
        int status;
        const char *said;
    };
    // There are four cases: a valid administrator is accepted; an unknown state is named with its
    // line; a password from the published sample is refused; a site whose only user has state 1 is
    // refused for lacking an administrator. The line number is 7 because the written file reads
    // [Grupo], Nome, [Utilizadores], size=1, then the user's Nome, Password and Estado.
    const Case cases[] = {
        {"1\\Nome=Chefe\n1\\Password=Brasa#77\n1\\Estado=2\n", 0, ""},
        {"1\\Nome=Chefe\n1\\Password=Brasa#77\n1\\Estado=administrador\n", 1,
         "site-data.ini, linha 7: o estado \"administrador\" de Chefe não existe"},
        {"1\\Nome=Chefe\n1\\Password=Vale2015\n1\\Estado=2\n", 1, "dá a Chefe passwords do exemplo publicado"},
        {"1\\Nome=Chefe\n1\\Password=Brasa#77\n1\\Estado=1\n", 1, "com um administrador"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.users.toStdString());
        {
            QFile f(site);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // Truncate makes each case start from a new file: one group section plus the case's
            // single user.
            f.write("[Grupo]\nNome=Grupo Brasa\n[Utilizadores]\nsize=1\n" + c.users);
        }
        QProcess command;
        command.start(qEnvironmentVariable("TARNELO_BIN_DIR") + QStringLiteral("/tarnelo-fixtures"),
                      {QStringLiteral("--check"), QStringLiteral("--reference-only"), QStringLiteral("--sample-data"),
                       site, QStringLiteral("--database"), database});
        ASSERT_TRUE(command.waitForFinished(60000));
        const QString said = QString::fromLocal8Bit(command.readAllStandardError());
        EXPECT_EQ(command.exitCode(), c.status) << said.toStdString();
        EXPECT_TRUE(said.contains(QString::fromUtf8(c.said))) << said.toStdString();
        // This is checked on failing cases too, so a refused description also leaves no database
        // file behind.
        EXPECT_FALSE(QFileInfo::exists(database));
    }
}

}   // namespace
