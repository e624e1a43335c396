/*
 * Helpers for the shell's window tests. Player answers prompts with defaults that tests replace,
 * logIn types a name and a password into the login window, and Workstation writes connection
 * settings into a temporary INI file. Row helpers build SQL text with quoted literals and run it
 * through a script. PrivateServer runs a PostgreSQL cluster through bash as the postgres user: the
 * constructor creates and starts it, stop and start may follow in any order, and the destructor
 * stops it and deletes its folder.
 */
#include "tests/app/ShellTestKit.h"

#include "app/EntradaPassword.h"
#include "db/Script.h"
#include "logic/PasswordHash.h"
#include "widgets/JanelaPerguntaSimNao.h"
#include "widgets/Modal.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <stdexcept>

namespace shelltest {

Player::Player()
{
    // These are only defaults; tests replace them with on<...>.
    on<TFEntradaPassword>([](TFEntradaPassword &) { return modal::Cancel; });
    on<TFJanelaPerguntaSimNao>([](TFJanelaPerguntaSimNao &) { return modal::No; });
}

int Player::logins() const
{
    // Counts the login windows shown, whatever the answer.
    return shown<TFEntradaPassword>();
}

int Player::retries() const
{
    return shown<TFJanelaPerguntaSimNao>();
}

int logIn(TFEntradaPassword &mainWindow, const QString &name, const QString &password)
{
    mainWindow.show();
    auto *user = mainWindow.findChild<QComboBox *>(QStringLiteral("CBNomeUtiliz"));
    auto *passwordEdit = mainWindow.findChild<QLineEdit *>(QStringLiteral("EdPassword"));
    // An exact, case-sensitive match; an unknown name gives index -1, which leaves the box with no
    // selection.
    user->setCurrentIndex(user->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive));
    // Cleared, so the typed password is not appended to earlier text.
    passwordEdit->clear();
    QTest::keyClicks(passwordEdit, password);
    QTest::keyClick(passwordEdit, Qt::Key_Return);
    // Return submits the form; an accepted login has already set the result to Yes.
    if (mainWindow.result() == modal::Yes)
        return modal::Yes;
    // Otherwise the window is cancelled so that the modal ends, and its result is returned.
    mainWindow.findChild<QPushButton *>(QStringLiteral("BtCancelar"))->click();
    return mainWindow.result();
}

Workstation::Workstation(const db::ConnectionSettings &connectionSettings, bool groupMode, qint32 id)
    : m_settings(std::make_unique<Settings>(m_folder.filePath(QStringLiteral("tarnelo.ini")), m_folder.path()))
{
    Settings &s = *m_settings;
    s.setDriver(connectionSettings.driver);
    s.setServer(connectionSettings.server);
    s.setPort(connectionSettings.port);
    s.setDatabaseName(connectionSettings.database);
    s.setUser(connectionSettings.user);
    s.setPassword(connectionSettings.password);
    s.setScope({groupMode, id});
    s.setServicePassword(kServicePassword);
    // Written to disk before any window reads the settings.
    s.sync();
}

namespace {

QString text(const QString &value)
{
    // Doubles each single quote: O'Neil becomes 'O''Neil'.
    return QLatin1Char('\'') + QString(value).replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
}

void execute(db::Connection &c, const QString &statement)
{
    db::Script script(&c);
    script.setSql(statement);
    script.execute();
}

}   // namespace

void insertGroupRow(db::Connection &c, qint32 id, const QString &name)
{
    execute(c, QStringLiteral("INSERT INTO Grupo (IdRegGrp, NomeGrupo) VALUES (%1, %2)").arg(id).arg(text(name)));
}

void insertInstallationRow(db::Connection &c, qint32 id, const QString &name, qint32 group)
{
    execute(
        c,
        QStringLiteral("INSERT INTO Instalacao (IdRegInst, NomeInstalacao) VALUES (%1, %2)").arg(id).arg(text(name)));
    if (group > 0)
        execute(c, QStringLiteral("INSERT INTO GrpInst (ApGrp, ApInst) VALUES (%1, %2)").arg(group).arg(id));
}

void insertUserRow(db::Connection &c, qint32 id, const QString &name, const QString &password, int state, qint32 group,
                   qint32 installation)
{
    // Hashing is slow on purpose: each password is hashed once per run.
    static QHash<QString, QString> hashes;
    if (!hashes.contains(password))
        hashes.insert(password, passwordhash::hash(password));
    execute(c,
            QStringLiteral("INSERT INTO Utilizadores (IdRegUtiliz, NomeUtilizador, Password) VALUES (%1, %2, %3)")
                .arg(id)
                .arg(text(name), text(hashes.value(password))));
    // The state is written into the group link and into the installation link alike.
    if (group > 0)
        execute(c,
                QStringLiteral("INSERT INTO UtilizGrp (ApUtiliz, ApGrp, Estado) VALUES (%1, %2, %3)")
                    .arg(id)
                    .arg(group)
                    .arg(state));
    if (installation > 0)
        execute(c,
                QStringLiteral("INSERT INTO UtilizInst (ApUtiliz, ApInst, Estado) VALUES (%1, %2, %3)")
                    .arg(id)
                    .arg(installation)
                    .arg(state));
}

PrivateServer::PrivateServer()
{
    QDir versions(QStringLiteral("/usr/lib/postgresql"));
    const QStringList installed = versions.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    if (installed.isEmpty())
        throw std::runtime_error("PostgreSQL is not installed");
    // The last version directory in name order.
    m_bin = versions.filePath(installed.last() + QStringLiteral("/bin"));
    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/tarnelo-pg-privado.XXXXXX"));
    // The folder must outlive this local object; the destructor deletes it.
    folder.setAutoRemove(false);
    m_folder = folder.path();
    // A random 64-bit number in base 36, handed to initdb through the pw file.
    m_password = QString::number(QRandomGenerator::global()->generate64(), 36);
    QFile pw(m_folder + QStringLiteral("/pw"));
    if (!pw.open(QIODevice::WriteOnly) || pw.write(m_password.toUtf8()) < 0)
        throw std::runtime_error("cannot write the cluster's password file");
    pw.close();
    run(QStringLiteral("chown -R postgres: %1 && runuser -u postgres -- %2/initdb -D %1/data -U tarnelo "
                       "--pwfile=%1/pw -E UTF8 --locale=C.UTF-8 --no-sync --auth-local=trust "
                       "--auth-host=scram-sha-256 >/dev/null")
            .arg(m_folder, m_bin));
    // A random high port, so that clusters of tests running side by side rarely meet.
    for (int attemptNo = 0; attemptNo < 5; ++attemptNo) {
        // Ports from 56000 to 63999.
        m_port = 56000 + int(QRandomGenerator::global()->bounded(8000));
        // A failed start, for example on a port already in use, tries another port, up to five
        // times.
        if (tryStart())
            return;
    }
    throw std::runtime_error("cannot start the private PostgreSQL cluster");
}

PrivateServer::~PrivateServer()
{
    // Stops immediately and ignores errors, then deletes the cluster; nothing here throws.
    QProcess::execute(
        QStringLiteral("bash"),
        {QStringLiteral("-c"),
         QStringLiteral("runuser -u postgres -- %2/pg_ctl -D %1/data -m immediate stop >/dev/null 2>&1; rm -rf %1")
             .arg(m_folder, m_bin)});
}

void PrivateServer::run(const QString &command)
{
    // A non-zero exit status throws, naming the command.
    if (QProcess::execute(QStringLiteral("bash"), {QStringLiteral("-c"), command}) != 0)
        throw std::runtime_error("failed: " + command.toStdString());
}

bool PrivateServer::tryStart(const QString &serverOptions)
{
    // -w waits for the start to finish; the socket goes into the cluster folder, listening is on
    // loopback only, and the extra options are appended inside the -o string.
    return QProcess::execute(
               QStringLiteral("bash"),
               {QStringLiteral("-c"),
                QStringLiteral("runuser -u postgres -- %2/pg_ctl -D %1/data -l %1/log -w -o "
                               "\"-p %3 -k %1 -c listen_addresses=127.0.0.1 -c fsync=off %4\" start >/dev/null")
                    .arg(m_folder, m_bin)
                    .arg(m_port)
                    .arg(serverOptions)})
        == 0;
}

void PrivateServer::stop()
{
    // Fast mode disconnects the open sessions; -w waits until the server is down.
    run(QStringLiteral("runuser -u postgres -- %2/pg_ctl -D %1/data -m fast -w stop >/dev/null").arg(m_folder, m_bin));
}

void PrivateServer::start(const QString &serverOptions)
{
    // Uses the same port as the first start, so the saved connection settings still match.
    if (!tryStart(serverOptions))
        throw std::runtime_error("cannot start the private PostgreSQL cluster again");
}

db::ConnectionSettings PrivateServer::connectionSettings() const
{
    db::ConnectionSettings c;
    c.driver = db::Driver::PostgreSQL;
    c.server = QStringLiteral("127.0.0.1");
    c.port = m_port;
    c.database = QStringLiteral("postgres");
    c.user = QStringLiteral("tarnelo");
    c.password = m_password;
    return c;
}

bool waitUntil(const std::function<bool()> &done, int ms)
{
    // Processes events until done holds, returning its last value after ms.
    return QTest::qWaitFor(done, ms);
}

QString savePicture(QWidget &widget, const QString &name)
{
    return savePicture(widget.grab().toImage(), name);
}

QString savePicture(const QImage &image, const QString &name)
{
    const QString folder = QStringLiteral(TARNELO_TEST_SCREENSHOTS_DIR);
    QDir().mkpath(folder);
    const QString path = QDir(folder).absoluteFilePath(name + QStringLiteral(".png"));
    // A failed save is recorded as a test failure, and the path is still returned.
    EXPECT_TRUE(image.save(path)) << path.toStdString();
    return path;
}

}   // namespace shelltest
