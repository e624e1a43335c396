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

Jogador::Jogador()
{
    on<TFEntradaPassword>([](TFEntradaPassword &) { return modal::Cancel; });
    on<TFJanelaPerguntaSimNao>([](TFJanelaPerguntaSimNao &) { return modal::No; });
}

int Jogador::logins() const
{
    return shown<TFEntradaPassword>();
}

int Jogador::repeticoes() const
{
    return shown<TFJanelaPerguntaSimNao>();
}

int entrar(TFEntradaPassword &janela, const QString &name, const QString &password)
{
    janela.show();
    auto *utilizador = janela.findChild<QComboBox *>(QStringLiteral("CBNomeUtiliz"));
    auto *edicao = janela.findChild<QLineEdit *>(QStringLiteral("EdPassword"));
    utilizador->setCurrentIndex(utilizador->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive));
    edicao->clear();
    QTest::keyClicks(edicao, password);
    QTest::keyClick(edicao, Qt::Key_Return);
    if (janela.result() == modal::Yes)
        return modal::Yes;
    janela.findChild<QPushButton *>(QStringLiteral("BtCancelar"))->click();
    return janela.result();
}

Posto::Posto(const db::ConnectionSettings &ligacao, bool modoGrupo, qint32 id)
    : m_settings(std::make_unique<Settings>(m_folder.filePath(QStringLiteral("tarnelo.ini")), m_folder.path()))
{
    Settings &s = *m_settings;
    s.setDriver(ligacao.driver);
    s.setServer(ligacao.server);
    s.setPort(ligacao.port);
    s.setDatabaseName(ligacao.database);
    s.setUser(ligacao.user);
    s.setPassword(ligacao.password);
    s.setScope({modoGrupo, id});
    s.setServicePassword(kServicePassword);
    s.sync();
}

namespace {

QString texto(const QString &value)
{
    return QLatin1Char('\'') + QString(value).replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
}

void executar(db::Connection &c, const QString &statement)
{
    db::Script script(&c);
    script.setSql(statement);
    script.execute();
}

}   // namespace

void inserirGrupo(db::Connection &c, qint32 id, const QString &name)
{
    executar(c, QStringLiteral("INSERT INTO Grupo (IdRegGrp, NomeGrupo) VALUES (%1, %2)").arg(id).arg(texto(name)));
}

void inserirInstalacao(db::Connection &c, qint32 id, const QString &name, qint32 grupo)
{
    executar(
        c,
        QStringLiteral("INSERT INTO Instalacao (IdRegInst, NomeInstalacao) VALUES (%1, %2)").arg(id).arg(texto(name)));
    if (grupo > 0)
        executar(c, QStringLiteral("INSERT INTO GrpInst (ApGrp, ApInst) VALUES (%1, %2)").arg(grupo).arg(id));
}

void inserirUtilizador(db::Connection &c, qint32 id, const QString &name, const QString &password, int state,
                       qint32 grupo, qint32 instalacao)
{
    // Hashing is slow on purpose: each password is hashed once per run.
    static QHash<QString, QString> hashes;
    if (!hashes.contains(password))
        hashes.insert(password, passwordhash::hash(password));
    executar(c,
             QStringLiteral("INSERT INTO Utilizadores (IdRegUtiliz, NomeUtilizador, Password) VALUES (%1, %2, %3)")
                 .arg(id)
                 .arg(texto(name), texto(hashes.value(password))));
    if (grupo > 0)
        executar(c,
                 QStringLiteral("INSERT INTO UtilizGrp (ApUtiliz, ApGrp, Estado) VALUES (%1, %2, %3)")
                     .arg(id)
                     .arg(grupo)
                     .arg(state));
    if (instalacao > 0)
        executar(c,
                 QStringLiteral("INSERT INTO UtilizInst (ApUtiliz, ApInst, Estado) VALUES (%1, %2, %3)")
                     .arg(id)
                     .arg(instalacao)
                     .arg(state));
}

ServidorPrivado::ServidorPrivado()
{
    QDir versoes(QStringLiteral("/usr/lib/postgresql"));
    const QStringList instaladas = versoes.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    if (instaladas.isEmpty())
        throw std::runtime_error("PostgreSQL is not installed");
    m_bin = versoes.filePath(instaladas.last() + QStringLiteral("/bin"));
    QTemporaryDir pasta(QDir::tempPath() + QStringLiteral("/tarnelo-pg-privado.XXXXXX"));
    pasta.setAutoRemove(false);
    m_pasta = pasta.path();
    m_password = QString::number(QRandomGenerator::global()->generate64(), 36);
    QFile pw(m_pasta + QStringLiteral("/pw"));
    if (!pw.open(QIODevice::WriteOnly) || pw.write(m_password.toUtf8()) < 0)
        throw std::runtime_error("cannot write the cluster's password file");
    pw.close();
    correr(QStringLiteral("chown -R postgres: %1 && runuser -u postgres -- %2/initdb -D %1/data -U tarnelo "
                          "--pwfile=%1/pw -E UTF8 --locale=C.UTF-8 --no-sync --auth-local=trust "
                          "--auth-host=scram-sha-256 >/dev/null")
               .arg(m_pasta, m_bin));
    // A random high port, so that clusters of tests running side by side rarely meet.
    for (int tentativa = 0; tentativa < 5; ++tentativa) {
        m_porta = 56000 + int(QRandomGenerator::global()->bounded(8000));
        if (tentarArrancar())
            return;
    }
    throw std::runtime_error("cannot start the private PostgreSQL cluster");
}

ServidorPrivado::~ServidorPrivado()
{
    QProcess::execute(
        QStringLiteral("bash"),
        {QStringLiteral("-c"),
         QStringLiteral("runuser -u postgres -- %2/pg_ctl -D %1/data -m immediate stop >/dev/null 2>&1; rm -rf %1")
             .arg(m_pasta, m_bin)});
}

void ServidorPrivado::correr(const QString &comando)
{
    if (QProcess::execute(QStringLiteral("bash"), {QStringLiteral("-c"), comando}) != 0)
        throw std::runtime_error("failed: " + comando.toStdString());
}

bool ServidorPrivado::tentarArrancar(const QString &serverOptions)
{
    return QProcess::execute(
               QStringLiteral("bash"),
               {QStringLiteral("-c"),
                QStringLiteral("runuser -u postgres -- %2/pg_ctl -D %1/data -l %1/log -w -o "
                               "\"-p %3 -k %1 -c listen_addresses=127.0.0.1 -c fsync=off %4\" start >/dev/null")
                    .arg(m_pasta, m_bin)
                    .arg(m_porta)
                    .arg(serverOptions)})
        == 0;
}

void ServidorPrivado::parar()
{
    correr(
        QStringLiteral("runuser -u postgres -- %2/pg_ctl -D %1/data -m fast -w stop >/dev/null").arg(m_pasta, m_bin));
}

void ServidorPrivado::arrancar(const QString &serverOptions)
{
    if (!tentarArrancar(serverOptions))
        throw std::runtime_error("cannot start the private PostgreSQL cluster again");
}

db::ConnectionSettings ServidorPrivado::ligacao() const
{
    db::ConnectionSettings c;
    c.driver = db::Driver::PostgreSQL;
    c.server = QStringLiteral("127.0.0.1");
    c.port = m_porta;
    c.database = QStringLiteral("postgres");
    c.user = QStringLiteral("tarnelo");
    c.password = m_password;
    return c;
}

bool esperar(const std::function<bool()> &done, int ms)
{
    return QTest::qWaitFor(done, ms);
}

QString guardarImagem(QWidget &widget, const QString &name)
{
    return guardarImagem(widget.grab().toImage(), name);
}

QString guardarImagem(const QImage &imagem, const QString &name)
{
    const QString pasta = QStringLiteral(TARNELO_TEST_SCREENSHOTS_DIR);
    QDir().mkpath(pasta);
    const QString ficheiro = QDir(pasta).absoluteFilePath(name + QStringLiteral(".png"));
    EXPECT_TRUE(imagem.save(ficheiro)) << ficheiro.toStdString();
    return ficheiro;
}

}   // namespace shelltest
