/*
 * Tests that Settings reads its ini file exactly as written, gives defaults without creating the
 * file, and keeps the database password where others cannot read it. It also checks that the
 * service password is kept only as a hash and that a line it cannot read is reported with the file
 * and line named. The SettingsTest fixture gives each test a fresh temporary folder that holds the
 * file and stands for the program's folder. FolderEvents watches that folder with inotify, so a
 * test can replay the order in which content arrived and permissions changed. Several tests run
 * the built program to set the service password and then compare the file byte for byte; one test
 * needs a PostgreSQL test server.
 */
#include "logic/Settings.h"
#include "db/Query.h"
#include "logic/PasswordHash.h"
#include "tests/support/TestDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "tests/support/QtPrinters.h"

#include <sys/inotify.h>
#include <unistd.h>

namespace {

// The events a folder saw for one file name, in order, as inotify reports them.
class FolderEvents {
public:
    // The descriptor is non-blocking, so of() reads the queued events and stops when read returns
    // -1 instead of waiting for more.
    explicit FolderEvents(const QString &folder) : m_fd(inotify_init1(IN_NONBLOCK))
    {
        // IN_ATTRIB is watched because a permission change shows up only as an attribute event.
        // The other three masks cover every way content can arrive under a name: created, closed
        // after writing, or renamed into the folder. The watch covers the whole folder, so of()
        // filters by name.
        inotify_add_watch(m_fd, QFile::encodeName(folder).constData(),
                          IN_CREATE | IN_CLOSE_WRITE | IN_MOVED_TO | IN_ATTRIB);
    }
    // Closing the inotify descriptor also removes the watch it holds.
    ~FolderEvents() { close(m_fd); }

    // The masks of the events of `name` since the watch began.
    std::vector<uint32_t> of(const QString &name)
    {
        std::vector<uint32_t> masks;
        // One read may return several records; the buffer is aligned for inotify_event so each
        // record can be viewed in place.
        alignas(inotify_event) char buffer[65536];
        ssize_t n;
        while ((n = read(m_fd, buffer, sizeof buffer)) > 0)
            for (char *p = buffer; p < buffer + n;) {
                const auto *event = reinterpret_cast<const inotify_event *>(p);
                // Events on the folder itself carry no name (len 0) and are skipped.
                if (event->len > 0 && QFile::decodeName(event->name) == name)
                    masks.push_back(event->mask);
                // Each record is the fixed header followed by len bytes of name, padding included,
                // so the next record starts that far on.
                p += sizeof(inotify_event) + event->len;
            }
        return masks;
    }

private:
    int m_fd;
};

// True when the file's permissions changed after content last arrived under
// its name: then it was readable by others for a while with the password in it.
bool narrowedAfterWriting(const std::vector<uint32_t> &masks)
{
    bool written = false;
    bool narrowedAfter = false;
    // Each arrival of content clears the flag, so only a permission change after the last write
    // counts. For example, close-write then attrib gives true; create, attrib, close-write gives
    // false, because IN_CREATE is not counted as content.
    for (uint32_t mask : masks) {
        if (mask & (IN_MOVED_TO | IN_CLOSE_WRITE)) {
            written = true;
            narrowedAfter = false;
        } else if ((mask & IN_ATTRIB) && written) {
            narrowedAfter = true;
        }
    }
    return narrowedAfter;
}

// Each test gets its own empty temporary folder, removed with the fixture, so file() does not
// exist when a test starts.
class SettingsTest : public ::testing::Test {
protected:
    QString file() const { return m_dir.filePath(QStringLiteral("tarnelo.ini")); }
    QString programDir() const { return m_dir.path(); }
    QByteArray fileBytes() const
    {
        QFile f(file());
        // A missing or unreadable file reads as an empty array, so comparisons against it simply
        // fail.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void writeFile(const QByteArray &bytes) const
    {
        QFile f(file());
        // ASSERT here returns from writeFile only; the calling test goes on after the failure is
        // recorded.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // Runs "tarnelo --definir-senha-servico" on the file, typing `typed`;
    // its status and what it said.
    std::pair<int, QString> setServicePassword(const QByteArray &typed) const
    {
        // TARNELO_BIN_DIR must name the folder of the built program.
        const QString program = qEnvironmentVariable("TARNELO_BIN_DIR") + QStringLiteral("/tarnelo");
        QProcess run;
        run.start(program, {QStringLiteral("--config"), file(), QStringLiteral("--definir-senha-servico")});
        // EXPECT is used instead of ASSERT because gtest's ASSERT cannot return from a function
        // that returns a value.
        EXPECT_TRUE(run.waitForStarted()) << program.toStdString();
        run.write(typed);
        // Closing standard input lets the program, which reads the password twice, reach the end
        // of input rather than wait for more.
        run.closeWriteChannel();
        EXPECT_TRUE(run.waitForFinished());
        // Only standard error is returned; the tests look for the program's messages there.
        return {run.exitCode(), QString::fromLocal8Bit(run.readAllStandardError())};
    }

private:
    QTemporaryDir m_dir;
};

TEST_F(SettingsTest, WithoutAFileTheEmbeddedDatabaseAndGroupOne)
{
    {
        // The inner scope destroys the Settings object before the existence check, so any write it
        // made on destruction would already show.
        Settings s(file(), programDir());
        EXPECT_EQ(s.driver(), db::Driver::SQLite);
        EXPECT_EQ(s.databaseName(), QDir(programDir()).filePath(QStringLiteral("TarneloV5.db")));
        EXPECT_TRUE(s.scope().groupMode);
        EXPECT_EQ(s.scope().id, 1);
        EXPECT_FALSE(s.spreadsheetProgram().isEmpty());
        const db::ConnectionSettings c = connectionSettings(s);
        EXPECT_EQ(c.driver, db::Driver::SQLite);
        EXPECT_EQ(c.database, s.databaseName());
        EXPECT_EQ(c.connectTimeoutSeconds, 50);
    }
    EXPECT_FALSE(QFile::exists(file())) << "reading the defaults must not write a file";
}

TEST_F(SettingsTest, SqlServerDriverHasTheSiteDefaults)
{
    Settings s(file(), programDir());
    s.setDriver(db::Driver::SqlServer);
    // With the SQL Server driver and nothing stored, the server defaults to a host, port 49351 and
    // the SQLEXPRESS instance. The next check makes sure the host part before the comma is not
    // empty.
    EXPECT_TRUE(s.server().endsWith(QStringLiteral(",49351\\SQLEXPRESS"))) << s.server().toStdString();
    EXPECT_FALSE(s.server().startsWith(QLatin1Char(',')));
    EXPECT_EQ(s.databaseName(), QStringLiteral("TarneloV5"));
    EXPECT_EQ(s.user(), QStringLiteral("sa"));
    // The lookahead requires exactly 14 characters from lowercase letters, digits and '#'; the
    // rest of the pattern allows exactly one '#'.
    const QRegularExpression fourteen(QStringLiteral("^(?=[a-z0-9#]{14}$)[a-z0-9]*#[a-z0-9]*$"));
    EXPECT_TRUE(fourteen.match(s.password()).hasMatch());
    EXPECT_EQ(connectionSettings(s).driver, db::Driver::SqlServer);
}

TEST_F(SettingsTest, ValuesSurviveTheFile)
{
    {
        // This object only writes; the second object below reads everything back from the file,
        // which proves the values were stored.
        Settings s(file(), programDir());
        s.setDriver(db::Driver::PostgreSQL);
        s.setServer(QStringLiteral("db.quelvorn.pt"));
        s.setPort(5433);
        s.setDatabaseName(QStringLiteral("TarneloV5"));
        s.setUser(QStringLiteral("gestor"));
        // The password mixes '#', ';', '=' and a backslash to show that none of them is lost on
        // the way through the file.
        s.setPassword(QStringLiteral("p#ss;w=rd\\x"));
        s.setScope({false, 11});
        s.setSpreadsheetProgram(QStringLiteral("/opt/calc"));
    }
    Settings s(file(), programDir());
    const db::ConnectionSettings c = connectionSettings(s);
    EXPECT_EQ(c.driver, db::Driver::PostgreSQL);
    EXPECT_EQ(c.server, QStringLiteral("db.quelvorn.pt"));
    EXPECT_EQ(c.port, 5433);
    EXPECT_EQ(c.database, QStringLiteral("TarneloV5"));
    EXPECT_EQ(c.user, QStringLiteral("gestor"));
    EXPECT_EQ(c.password, QStringLiteral("p#ss;w=rd\\x"));
    EXPECT_FALSE(s.scope().groupMode);
    EXPECT_EQ(s.scope().id, 11);
    EXPECT_EQ(s.spreadsheetProgram(), QStringLiteral("/opt/calc"));
    EXPECT_EQ(QFile::permissions(file()) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0)
        << "the file holds the database password";

    // A scope set on an object that was read from the file takes effect at once.
    s.setScope({true, 3});
    EXPECT_TRUE(s.scope().groupMode);
    EXPECT_EQ(s.scope().id, 3);
}

// A new file, and one left readable by others, are owner-only before the password is written into them.
TEST_F(SettingsTest, TheFileIsNeverReadableByOthersWithThePasswordInIt)
{
    for (const bool existed : {false, true}) {
        SCOPED_TRACE(existed ? "a file readable by others" : "a new file");
        // This removes the file left by the previous pass, so the new-file case really starts
        // without one.
        QFile::remove(file());
        if (existed) {
            QFile f(file());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("[Database]\nDriver=SQLite\n");
            f.close();
            // Read permission for others is added so the existing-file case starts too open.
            ASSERT_TRUE(QFile::setPermissions(file(), QFile::permissions(file()) | QFileDevice::ReadOther));
        }
        // The watch starts after the setup, so the setup's own writes and permission change are
        // not among the events.
        FolderEvents events(programDir());
        Settings s(file(), programDir());
        s.setPassword(QStringLiteral("segredo da base"));
        // sync forces the write now, so the events and permissions checked below already include
        // the password.
        s.sync();
        EXPECT_FALSE(narrowedAfterWriting(events.of(QStringLiteral("tarnelo.ini"))));
        EXPECT_EQ(QFile::permissions(file()) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
        EXPECT_TRUE(fileBytes().contains("segredo da base"));
    }
}

TEST_F(SettingsTest, RelativeSqliteFileIsBesideTheProgram)
{
    Settings s(file(), programDir());
    s.setDatabaseName(QStringLiteral("dados/outra.db"));
    EXPECT_EQ(s.databaseName(), QDir(programDir()).filePath(QStringLiteral("dados/outra.db")));
}

TEST_F(SettingsTest, ServicePasswordIsKeptOnlyAsAHash)
{
    {
        Settings s(file(), programDir());
        // Before any hash is stored, no password verifies.
        EXPECT_FALSE(s.verifyServicePassword(QStringLiteral("NOVA_CHAVE")));
        s.setServicePassword(QStringLiteral("Nova_Chave"));
    }
    const QByteArray bytes = fileBytes();
    EXPECT_TRUE(bytes.contains("$argon2id$"));
    // The comparison is made in upper case, so the clear text must be absent in any casing.
    EXPECT_FALSE(bytes.toUpper().contains("NOVA_CHAVE"));

    Settings s(file(), programDir());
    // Verification ignores case: all three casings of the password pass. A missing character, a
    // missing underscore or an empty string fail.
    for (const char *typed : {"Nova_Chave", "NOVA_CHAVE", "nova_chave"})
        EXPECT_TRUE(s.verifyServicePassword(QString::fromLatin1(typed))) << typed;
    for (const char *typed : {"Nova_Chav", "NovaChave", ""})
        EXPECT_FALSE(s.verifyServicePassword(QString::fromLatin1(typed))) << typed;
}

// A hash written by hand as the README shows it, unquoted: QSettings would
// split it at its commas.
TEST_F(SettingsTest, AServiceHashWrittenByHandIsReadAsWritten)
{
    const QString hash = passwordhash::hash(QStringLiteral("Chave_De_Servico"));
    {
        QFile f(file());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Service]\nPasswordHash=" + hash.toLatin1() + "\n");
    }
    // This assertion keeps the case meaningful: without a comma in the hash, the splitting would
    // not be tested.
    ASSERT_TRUE(hash.contains(u','));
    Settings s(file(), programDir());
    EXPECT_EQ(s.servicePasswordHash(), hash);
    EXPECT_TRUE(s.verifyServicePassword(QStringLiteral("chave_de_servico")));
    EXPECT_TRUE(s.problems().isEmpty());
}

TEST_F(SettingsTest, AMalformedServiceHashIsRefusedAtStart)
{
    const QString hash = passwordhash::hash(QStringLiteral("Chave_De_Servico"));
    // Each broken value must give exactly one problem that names the key and the file and points
    // to the command that fixes it.
    const QByteArray broken[] = {
        "Chave_De_Servico",                         // clear text
        hash.left(hash.size() - 5).toLatin1(),      // cut short
        hash.toLatin1().replace("m=", "memory="),   // not libsodium's format
    };
    for (const QByteArray &value : broken) {
        {
            QFile f(file());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("[Service]\nPasswordHash=" + value + "\n");
        }
        Settings s(file(), programDir());
        const QStringList problems = s.problems();
        ASSERT_EQ(problems.size(), 1) << value.toStdString();
        EXPECT_TRUE(problems[0].startsWith(QStringLiteral("A password de serviço (Service/PasswordHash em ")))
            << problems[0].toStdString();
        EXPECT_TRUE(problems[0].contains(QStringLiteral("tarnelo --definir-senha-servico")));
    }
}

// The users that the service tools create get the file's initial password:
// one the login window can take, or the program does not start.
TEST_F(SettingsTest, TheNewUsersPasswordFitsTheLogin)
{
    const QString fogo = QString::fromUtf8("\xF0\x9F\x94\xA5");
    struct Case {
        QString password;
        QString refusal;
    };
    // The first three cases break a limit, the fourth does not. 3 characters is below the minimum
    // of 4, 21 is above the maximum of 20, and the 11 repeats count as 22 places, two each.
    // "2580,1" is accepted with its comma.
    const Case cases[] = {
        {QStringLiteral("258"), QStringLiteral("tem 3 caracteres; são precisos pelo menos 4")},
        {QStringLiteral("2580-Brasa#77-Cinza-3"),
         QStringLiteral("tem 21 caracteres; a janela de entrada aceita no máximo 20")},
        {fogo.repeated(11),
         QStringLiteral("ocupa 22 lugares no campo da janela de entrada, que tem 20 (cada emoji ocupa 2)")},
        {QStringLiteral("2580,1"), QString()},
    };
    for (const Case &c : cases) {
        writeFile("[Service]\nNewUserPassword=" + c.password.toUtf8() + "\n");
        const Settings s(file(), programDir());
        // The value is read back as written even when it is refused; the refusal comes only
        // through problems().
        EXPECT_EQ(s.newUserPassword(), c.password);
        const QString expected =
            QStringLiteral("A password inicial dos utilizadores criados pelas ferramentas de serviço "
                           "(Service/NewUserPassword em %1) %2.")
                .arg(file(), c.refusal);
        // A refused password gives exactly this one message and an accepted one gives none.
        EXPECT_EQ(s.problems(), c.refusal.isEmpty() ? QStringList() : QStringList{expected})
            << c.password.toStdString();
    }
}

// A value is all that follows the '=', commas, semicolons and backslashes
// included; a value in quotes, as Qt writes one, loses them.
TEST_F(SettingsTest, ValuesAreReadAsWritten)
{
    struct Case {
        QByteArray line;
        // A pointer to a const getter lets one table of cases check different keys.
        QString (Settings::*read)() const;
        QString expected;
    };
    // Spaces around '=' and the trailing carriage return are dropped, and a '#' or ';' inside the
    // value stays in it. In the quoted case the file holds two backslashes and escaped quotes,
    // which read back as one backslash and plain quotes.
    const Case cases[] = {
        {"Password=Seg,redo15", &Settings::password, QStringLiteral("Seg,redo15")},
        {"Password=Seg;redo15", &Settings::password, QStringLiteral("Seg;redo15")},
        {"Password=C:\\temp\\x26", &Settings::password, QStringLiteral("C:\\temp\\x26")},
        {"Password = #Fogo=1 ; 2\r", &Settings::password, QStringLiteral("#Fogo=1 ; 2")},
        {"Password=\"Seg,redo \\\\ \\\"15\\\"\"", &Settings::password, QStringLiteral("Seg,redo \\ \"15\"")},
        {"Server=tarnelo-srv,49351\\SQLEXPRESS", &Settings::server, QStringLiteral("tarnelo-srv,49351\\SQLEXPRESS")},
        {"User=Jo\xC3\xA3o Brás", &Settings::user, QStringLiteral("João Brás")},
    };
    for (const Case &c : cases) {
        writeFile("[Database]\nDriver=PostgreSQL\n" + c.line + "\n");
        const Settings s(file(), programDir());
        EXPECT_EQ((s.*c.read)(), c.expected) << c.line.toStdString();
        // None of these values may be reported as a problem.
        EXPECT_TRUE(s.problems().isEmpty()) << c.line.toStdString();
    }
}

// The password that the file gives logs in to the server as it is written there.
TEST_F(SettingsTest, APasswordWithSeparatorsLogsInToTheServer)
{
    testsupport::TestDatabase server(testsupport::Backend::PostgreSQL);
    const db::ConnectionSettings &admin = server.settings();
    // The process id makes the role name unique to this run of the test.
    const QString role = QStringLiteral("tarnelo_ini_%1").arg(QCoreApplication::applicationPid());
    for (const QString &password :
         {QStringLiteral("Seg,redo15"), QStringLiteral("Seg;redo15"), QStringLiteral("C:\\temp\\x26")}) {
        SCOPED_TRACE(password.toStdString());
        server.execute(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2'").arg(role, password));
        writeFile(QStringLiteral("[Database]\nDriver=PostgreSQL\nServer=%1\nPort=%2\nName=%3\nUser=%4\nPassword=%5\n")
                      .arg(admin.server)
                      .arg(admin.port)
                      .arg(admin.database, role, password)
                      .toUtf8());
        {
            // The connection closes at the end of this scope, before the role it used is dropped.
            db::Connection connection;
            connection.setSettings(connectionSettings(Settings(file(), programDir())));
            EXPECT_NO_THROW(connection.open());
        }
        server.execute(QStringLiteral("DROP ROLE %1").arg(role));
    }
}

// A line that cannot be read stops the program, naming the file and the line,
// and nothing writes over the file.
TEST_F(SettingsTest, AFileThatCannotBeReadIsNamedWithItsLine)
{
    struct Case {
        QByteArray text;
        const char *said;
    };
    const Case cases[] = {
        {"[Database]\nDriver=PostgreSQL\nUser=Jo\xE3o\n", "linha 3: o texto não está em UTF-8"},
        {"[Database]\r\nDriver=PostgreSQL\r\nPassword Seg\r\n", "linha 3: a linha não é uma secção"},
        {"[Database\nDriver=PostgreSQL\n", "linha 1: falta o ']'"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.said);
        writeFile(c.text);
        {
            Settings s(file(), programDir());
            const QStringList problems = s.problems();
            ASSERT_EQ(problems.size(), 1);
            // The message starts with the file's path and a comma, so the user knows which file to
            // open.
            EXPECT_TRUE(problems[0].startsWith(file() + QStringLiteral(", "))) << problems[0].toStdString();
            EXPECT_TRUE(problems[0].contains(QString::fromUtf8(c.said))) << problems[0].toStdString();
            // Setting a value after a failed read must not write the file; the byte comparison
            // below checks this.
            s.setPassword(QStringLiteral("outra"));
        }
        // The program must refuse the same file with status 1 and the same line message, and leave
        // it unchanged too.
        const auto [status, said] = setServicePassword("Nova_Chave_1\nNova_Chave_1\n");
        EXPECT_EQ(status, 1);
        EXPECT_TRUE(said.contains(QString::fromUtf8(c.said))) << said.toStdString();
        EXPECT_EQ(fileBytes(), c.text);
    }
}

// Setting the service password rewrites its own line; every other line of
// the file stays as it was, comments and line ends included.
TEST_F(SettingsTest, WritingKeepsTheRestOfTheFile)
{
    // The file mixes a comment, CRLF line ends, blank lines, a value with a comma and a value with
    // "; ". Any of these could be lost if the file were rewritten as a whole.
    const QByteArray before = "; Posto da portaria\r\n[Database]\r\nDriver=PostgreSQL\r\nPassword=Seg,redo15\r\n\r\n"
                              "[Service]\r\nPasswordHash="
        + passwordhash::hash(QStringLiteral("Antiga_Chave")).toLatin1()
        + "\r\n\r\n[Programs]\r\nSpreadsheet=/opt/calc; --norestore\r\n";
    writeFile(before);
    const auto [status, said] = setServicePassword("Nova_Chave_1\nNova_Chave_1\n");
    // ASSERT stops the test here, because the byte comparison below means nothing if the program
    // failed.
    ASSERT_EQ(status, 0) << said.toStdString();
    const Settings s(file(), programDir());
    EXPECT_TRUE(s.verifyServicePassword(QStringLiteral("Nova_Chave_1")));
    const QByteArray hashLine = "PasswordHash=" + s.servicePasswordHash().toLatin1();
    QByteArray expected = before;
    const qsizetype at = expected.indexOf("PasswordHash=");
    // The hash line is replaced up to its '\r', keeping its CRLF. Only that line may differ from
    // the original bytes.
    expected.replace(at, expected.indexOf('\r', at) - at, hashLine);
    EXPECT_EQ(fileBytes(), expected);
    EXPECT_EQ(s.password(), QStringLiteral("Seg,redo15"));
    EXPECT_EQ(s.spreadsheetProgram(), QStringLiteral("/opt/calc; --norestore"));
}

// The service password is set with the program itself, typed twice on the
// terminal; the hash it writes is read back, and a program that is running
// already takes it at its next login.
TEST_F(SettingsTest, TheProgramSetsTheServicePassword)
{
    // This object is read before any command runs and is not rebuilt. Checking it after each case
    // shows whether a settings object that is already running sees the new hash.
    const Settings running(file(), programDir());
    struct Case {
        QByteArray typed;
        int status;
        const char *said;
        bool written;
    };
    // The cases run in order on the same file, and only the last one writes. So verification fails
    // after each earlier case and succeeds only after the last. The second case is refused
    // although it has 8 UTF-16 units, so the minimum counts characters, not units.
    const Case cases[] = {
        {"curta\ncurta\n", 1, "pelo menos 8 caracteres", false},
        // Four characters, eight UTF-16 units.
        {"\xF0\x9F\x94\xA5\xF0\x9F\x94\xA5\xF0\x9F\x94\xA5\xF0\x9F\x94\xA5\n"
         "\xF0\x9F\x94\xA5\xF0\x9F\x94\xA5\xF0\x9F\x94\xA5\xF0\x9F\x94\xA5\n",
         1, "pelo menos 8 caracteres", false},
        {"Nova_Chave_1\nNova_Chave_2\n", 1, "não são iguais", false},
        {"Nova_Chave_1\nNova_Chave_1\n", 0, "Password de serviço gravada em", true},
    };
    for (const Case &c : cases) {
        const auto [status, said] = setServicePassword(c.typed);
        EXPECT_EQ(status, c.status) << c.typed.toStdString();
        EXPECT_TRUE(said.contains(QString::fromUtf8(c.said))) << c.typed.toStdString() << said.toStdString();
        // The settings read before the command wrote the file see what it wrote.
        EXPECT_EQ(running.verifyServicePassword(QStringLiteral("nova_chave_1")), c.written) << c.typed.toStdString();
        Settings s(file(), programDir());
        EXPECT_EQ(s.verifyServicePassword(QStringLiteral("nova_chave_1")), c.written) << c.typed.toStdString();
        // A successful run must leave a file that reads with no problems.
        EXPECT_TRUE(s.problems().isEmpty());
    }
    EXPECT_FALSE(fileBytes().toUpper().contains("NOVA_CHAVE"));
}

TEST(SettingsFile, ChosenOnTheCommandLine)
{
    struct Case {
        QStringList arguments;
        QString expected;
    };
    const QString dir = QStringLiteral("/opt/tarnelo");
    // A relative path after "--config=" is returned as given, not resolved against the folder. A
    // bare "--config" with nothing after it falls back to the file beside the program.
    const Case cases[] = {
        {{QStringLiteral("tarnelo")}, QStringLiteral("/opt/tarnelo/tarnelo.ini")},
        {{QStringLiteral("tarnelo"), QStringLiteral("--config"), QStringLiteral("/etc/posto.ini")},
         QStringLiteral("/etc/posto.ini")},
        {{QStringLiteral("tarnelo"), QStringLiteral("--config=posto.ini")}, QStringLiteral("posto.ini")},
        {{QStringLiteral("tarnelo"), QStringLiteral("--config")}, QStringLiteral("/opt/tarnelo/tarnelo.ini")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Settings::fileFromArguments(c.arguments, dir), c.expected) << c.arguments.join(u' ').toStdString();
}

}   // namespace
