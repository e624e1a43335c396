// The program's first start on its embedded default: the database is created
// from the sample data beside the program, with its sample site, and a sample
// user logs in and finds equipment in the lists.

#include "app/AmbienteTrabalho.h"
#include "app/BotaoMenu.h"
#include "app/EntradaPassword.h"
#include "app/Main.h"
#include "app/MissingDatabase.h"
#include "app/PrimeiroAdministrador.h"
#include "app/SeparadorRolante.h"
#include "db/Query.h"
#include "equipment/Extintores.h"
#include "equipment/Register.h"
#include "logic/DatabaseSetup.h"
#include "logic/SchemaDescription.h"
#include "logic/Settings.h"
#include "sitebuilder/SiteBuilder.h"
#include "tests/app/ShellTestKit.h"
#include "tests/support/Screenshot.h"
#include "widgets/Modal.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "tests/support/QtPrinters.h"

using namespace shelltest;

namespace {

qint64 contar(const Settings &settings, const QString &sql)
{
    db::Connection ligacao;
    ligacao.setSchema(&tarneloSchema());
    ligacao.setSettings(connectionSettings(settings));
    ligacao.open();
    db::Query q(&ligacao);
    q.addSql(sql);
    q.open();
    return q.asInt(QStringLiteral("N"));
}

// The controls of a tab's window that the user cannot reach: outside the
// window's own area, clipped by a container, or beyond what the tab scrolls to.
QStringList foraDeAlcance(QMdiSubWindow *separador)
{
    QStringList fora;
    QWidget *janela = windowOfTab(separador);
    auto *rolante = qobject_cast<QScrollArea *>(separador->widget());
    const QRect area = separador->mdiArea()->viewport()->rect();
    if (!area.contains(separador->geometry()))
        fora << QStringLiteral("o separador sai da área");
    if (rolante) {
        const QSize falta = janela->size() - rolante->viewport()->size();
        if (rolante->horizontalScrollBar()->maximum() < falta.width()
            || rolante->verticalScrollBar()->maximum() < falta.height())
            fora << QStringLiteral("a janela não rola até ao fim");
    } else if (janela->width() > area.width() || janela->height() > area.height()) {
        fora << QStringLiteral("a janela é maior do que a área");
    }
    return fora + testsupport::clippedControls(*janela);
}

// Every page of every tab widget of the tab's window, in turn.
QStringList foraDeAlcanceEmCadaPagina(QMdiSubWindow *separador)
{
    separador->mdiArea()->setActiveSubWindow(separador);
    QCoreApplication::processEvents();
    QStringList fora = foraDeAlcance(separador);
    for (QTabWidget *paginas : windowOfTab(separador)->findChildren<QTabWidget *>())
        for (int i = 0; i < paginas->count(); ++i) {
            paginas->setCurrentIndex(i);
            QCoreApplication::processEvents();
            for (const QString &f : foraDeAlcance(separador))
                fora << paginas->tabText(i) + QStringLiteral(": ") + f;
        }
    return fora;
}

// The sample beside the program, as the build puts it there.
void copiarExemplo(const QTemporaryDir &programa)
{
    ASSERT_TRUE(QFile::copy(QStringLiteral(TARNELO_TEST_SOURCE_DIR "/tools/sample-data.ini"),
                            programa.filePath(QStringLiteral("sample-data.ini"))));
}

// The site's own description beside the program: its group, installation and users.
void escreverSite(const QTemporaryDir &programa)
{
    QFile site(programa.filePath(QStringLiteral("site-data.ini")));
    ASSERT_TRUE(site.open(QIODevice::WriteOnly));
    site.write("[Grupo]\nNome=Grupo Brasa\n[Instalacao]\nNome=Armaz\xc3\xa9m Norte\n[Utilizadores]\nsize=2\n"
               "1\\Nome=Chefe\n1\\Password=Brasa#77\n1\\Estado=2\n2\\Nome=Ana\n2\\Password=Cinza-3\n2\\Estado=1\n");
}

class Arranque : public ::testing::Test {
protected:
    void criar(setup::Content conteudo, const setup::FillDatabase &preencher)
    {
        copiarExemplo(programa);
        ASSERT_TRUE(setup::ensureEmbeddedDatabase(settings, conteudo, {}, preencher));
    }

    // Creates the database without a sample data file, giving `respostas` to
    // the first administrator's questions in turn; returns the questions asked.
    QStringList criarPerguntandoOAdministrador(const QStringList &respostas)
    {
        QStringList perguntas;
        modal::setPlayer([&](const modal::Prompt &p) -> QVariant {
            auto *dialogo = qobject_cast<QInputDialog *>(p.dialog);
            if (!dialogo || perguntas.size() >= respostas.size())
                return int(QDialog::Rejected);
            dialogo->setTextValue(respostas[perguntas.size()]);
            perguntas << dialogo->labelText();
            return int(QDialog::Accepted);
        });
        EXPECT_TRUE(
            setup::ensureEmbeddedDatabase(settings, setup::Content::Sample, {askFirstAdministrator, {}}));
        modal::setPlayer({});
        return perguntas;
    }

    QTemporaryDir programa;
    Settings settings{programa.filePath(QStringLiteral("tarnelo.ini")), programa.path()};
};

// What a real site starts with ("--sem-exemplo"): the reference data and the
// group, installation and users of its own file, beside the sample; no equipment.
TEST_F(Arranque, WithoutTheSampleOnlyTheReferenceDataAndTheSitesOwnUsers)
{
    escreverSite(programa);
    criar(setup::Content::Site, sitebuilder::buildSample);
    EXPECT_EQ(contar(settings, QStringLiteral("Select Count(*) AS N from Equip")), 0);
    EXPECT_EQ(contar(settings, QStringLiteral("Select Count(*) AS N from Instalacao")), 1);
    EXPECT_EQ(contar(settings, QStringLiteral("Select Count(*) AS N from Grupo Where NomeGrupo = 'Grupo Brasa'")), 1);
    EXPECT_EQ(contar(settings, QStringLiteral("Select Count(*) AS N from Utilizadores")), 2);
}

// A database that the settings name and that is missing (moved, mistyped, on
// a share that is not mounted) is replaced only when the user agrees, told
// which file it is, and then by an empty database, never the sample site.
// Only the default database's first start asks nothing.
TEST_F(Arranque, AMissingDatabaseIsCreatedOnlyWhenTheUserAgrees)
{
    struct Caso {
        const char *oque;
        QString name;   // Database/Name; empty: the default
        int resposta;   // to the question, when asked
        bool perguntado;
        bool criada;
        QString porque;   // a part of the reason it was not created
    };
    const Caso casos[] = {
        {"a base por omissão", QString(), modal::Cancel, false, true, QString()},
        {"sim", QStringLiteral("dados/movida.db"), modal::Yes, true, true, QString()},
        {"não", QStringLiteral("dados/movida.db"), modal::Cancel, true, false,
         QStringLiteral("/dados/movida.db não existe e não foi criada.")},
        {"a pasta também falta", QStringLiteral("partilha/TarneloV5.db"), modal::Yes, false, false,
         QStringLiteral("/partilha/TarneloV5.db não existe, nem a pasta ")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.oque);
        QTemporaryDir pasta;
        ASSERT_TRUE(QDir(pasta.path()).mkdir(QStringLiteral("dados")));
        copiarExemplo(pasta);
        escreverSite(pasta);
        Settings posto(pasta.filePath(QStringLiteral("tarnelo.ini")), pasta.path());
        if (!c.name.isEmpty())
            posto.setDatabaseName(c.name);
        Jogador jogador;
        jogador.questionAnswer = c.resposta;
        QString erro;
        try {
            setup::ensureEmbeddedDatabase(posto, setup::Content::Sample,
                                          {askFirstAdministrator, askCreateMissingDatabase},
                                          sitebuilder::buildSample);
        } catch (const std::runtime_error &e) {
            erro = QString::fromUtf8(e.what());
        }
        ASSERT_EQ(jogador.questions.size(), c.perguntado ? 1 : 0);
        if (c.perguntado) {   // naming the file
            EXPECT_TRUE(jogador.questions[0].contains(QStringLiteral("<b>%1</b>").arg(posto.databaseName())))
                << jogador.questions[0].toStdString();
        }
        EXPECT_EQ(QFile::exists(posto.databaseName()), c.criada) << erro.toStdString();
        if (!c.criada) {
            EXPECT_TRUE(erro.contains(c.porque)) << erro.toStdString();
            continue;
        }
        // The default database shows the sample site; one in place of a
        // missing file holds the site's own users and no equipment.
        const bool exemplo = c.name.isEmpty();
        EXPECT_EQ(contar(posto, QStringLiteral("Select Count(*) AS N from Equip")) > 0, exemplo);
        EXPECT_EQ(contar(posto,
                         QStringLiteral("Select Count(*) AS N from Utilizadores Where NomeUtilizador = "
                                        "'Administrador'")),
                  exemplo ? 1 : 0);
        EXPECT_EQ(
            contar(posto, QStringLiteral("Select Count(*) AS N from Utilizadores Where NomeUtilizador = 'Chefe'")),
            exemplo ? 0 : 1);
    }
}

// Without the sample data file the person starting the program names the first
// administrator; a short password is asked for again, with the reason.
TEST_F(Arranque, TheFirstAdministratorIsAskedAgainForAShortPassword)
{
    const QStringList respostas = {QStringLiteral(""), QStringLiteral("Chefe"), QStringLiteral("abc"),
                                   QStringLiteral("abcd")};
    const QStringList perguntas = criarPerguntandoOAdministrador(respostas);

    ASSERT_EQ(perguntas.size(), 4);
    EXPECT_EQ(perguntas[0], QStringLiteral("Nome do primeiro administrador:"));
    EXPECT_TRUE(perguntas[1].startsWith(QStringLiteral("O nome não pode ficar vazio."))) << perguntas[1].toStdString();
    EXPECT_EQ(perguntas[2], QStringLiteral("Password do administrador (pelo menos 4 caracteres):"));
    EXPECT_TRUE(
        perguntas[3].startsWith(QStringLiteral("A password escrita tem 3 caracteres; são precisos pelo menos 4.")))
        << perguntas[3].toStdString();
    EXPECT_EQ(contar(settings, QStringLiteral("Select Count(*) AS N from Utilizadores Where NomeUtilizador = 'Chefe'")),
              1);
}

TEST_F(Arranque, StartsOnTheEmbeddedSampleDatabaseAndASampleUserLogsIn)
{
    criar(setup::Content::Sample, sitebuilder::buildSample);
    // The sample site: equipment of every type, validity records, forms,
    // routes, works and inspections with answers and photographs.
    EXPECT_EQ(contar(settings, QStringLiteral("Select Count(Distinct ApTpEq) AS N from Equip")), 10);
    for (const char *tabela : {"EquipProcVal", "VistForm", "Roteiro", "EquipRot", "Obras", "Historial", "FotosVst",
                               "HistorialObr", "FotosObr"})
        EXPECT_GT(contar(settings, QStringLiteral("Select Count(*) AS N from %1").arg(QLatin1String(tabela))), 0)
            << tabela;
    registerEquipmentWindows();
    registerValidityWindows();

    Jogador jogador;
    QStringList utilizadores;
    QString relogio;
    jogador.on<TFEntradaPassword>([&](TFEntradaPassword &w) {
        auto *cb = w.findChild<QComboBox *>(QStringLiteral("CBNomeUtiliz"));
        for (int i = 0; i < cb->count(); ++i)
            utilizadores << cb->itemText(i);
        relogio = w.findChild<QLabel *>(QStringLiteral("LbHoraData"))->text();
        // The user picks a name and types the password without clicking into it.
        w.show();
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &w; }));
        EXPECT_EQ(QApplication::focusWidget(), w.findChild<QLineEdit *>(QStringLiteral("EdPassword")));
        // Choosing a name with the keyboard hands the typing back to the password.
        cb->setFocus();
        QTest::keyClick(cb, Qt::Key_Down);
        QTest::keyClick(cb, Qt::Key_Up);
        EXPECT_EQ(cb->currentText(), QStringLiteral("Administrador"));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("vale2015"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        return w.result();
    });
    TFMain janela;
    janela.setSettings(&settings);
    janela.resize(1122, 660);
    janela.show();
    janela.VerificarLigacaoServidorBD();
    ASSERT_TRUE(esperar([&] { return jogador.logins() == 1; }));

    EXPECT_TRUE(QDateTime::fromString(relogio, QStringLiteral("dd.MM.yyyy hh:mm:ss")).isValid())
        << relogio.toStdString();
    EXPECT_EQ(janela.currentInstallationName(), QStringLiteral("Centro Comercial Vale do Sol"));
    EXPECT_EQ(janela.StGrupo->text(), QStringLiteral("Grupo Quelvorn"));
    EXPECT_FALSE(utilizadores.contains(QStringLiteral("Carlos Mendes")));   // out of service
    EXPECT_TRUE(utilizadores.contains(QStringLiteral("Ana Ferreira")));
    EXPECT_TRUE(janela.session().administrator);
    const QList<QMdiSubWindow *> separadores = janela.findChild<QMdiArea *>()->subWindowList();
    ASSERT_EQ(separadores.size(), 1);
    EXPECT_NE(qobject_cast<TFAmbienteTrabalho *>(windowOfTab(separadores.first())), nullptr);
    EXPECT_TRUE(jogador.messages.isEmpty());
    guardarImagem(janela, QStringLiteral("main-embedded"));

    // Each button of the panel shows its own picture.
    QSet<QByteArray> imagens;
    const auto botoes = windowOfTab(separadores.first())->findChildren<TBotaoMenu *>();
    for (TBotaoMenu *botao : botoes) {
        const QImage imagem = botao->icon().pixmap(48, 48).toImage();
        EXPECT_FALSE(imagem.isNull()) << botao->objectName().toStdString();
        imagens.insert(QByteArray(reinterpret_cast<const char *>(imagem.constBits()), imagem.sizeInBytes()));
    }
    EXPECT_EQ(imagens.size(), botoes.size());

    // The extinguishers of the first installation are listed at once.
    janela.BotaoMenuPressionado(4);
    auto *extintores =
        qobject_cast<TFExtintores *>(windowOfTab(janela.findChild<QMdiArea *>()->activeSubWindow()));
    ASSERT_NE(extintores, nullptr);
    EXPECT_GT(extintores->MSEquip.recordCount(), 0);
    guardarImagem(janela, QStringLiteral("main-sample-extinguishers"));

    // At the main window's design size every control of every child window
    // can be reached: the panel, the equipment window, the validity window.
    auto *area = janela.findChild<QMdiArea *>();
    const auto ultimo = [&] { return area->subWindowList(QMdiArea::CreationOrder).last(); };
    EXPECT_EQ(foraDeAlcanceEmCadaPagina(separadores.first()), QStringList()) << "painel";
    EXPECT_EQ(foraDeAlcanceEmCadaPagina(ultimo()), QStringList()) << "extintores";
    extintores->Pagina->setCurrentIndex(TFExtintores::PageList);
    auto *rolante = qobject_cast<QScrollArea *>(ultimo()->widget());
    rolante->horizontalScrollBar()->setValue(rolante->horizontalScrollBar()->maximum());
    guardarImagem(janela, QStringLiteral("main-sample-extinguishers-scrolled"));
    janela.BotaoMenuPressionado(2);
    EXPECT_EQ(foraDeAlcanceEmCadaPagina(ultimo()), QStringList()) << "equipamento com validade";
    guardarImagem(janela, QStringLiteral("main-sample-validity"));

    // Closing a child with its own buttons leaves the others maximised.
    for (const char *botao : {"BtPainelCancelar", "BtFechar"}) {
        SCOPED_TRACE(botao);
        janela.BotaoMenuPressionado(5);
        const int antes = int(area->subWindowList().size());
        windowOfTab(ultimo())->findChild<QAbstractButton *>(QLatin1String(botao))->click();
        ASSERT_TRUE(esperar([&] { return int(area->subWindowList().size()) == antes - 1; }));
        QCoreApplication::processEvents();
        QMdiSubWindow *mostrado = area->currentSubWindow();
        ASSERT_NE(mostrado, nullptr);
        EXPECT_TRUE(mostrado->isMaximized()) << mostrado->windowTitle().toStdString();
        EXPECT_EQ(mostrado->geometry(), area->viewport()->rect()) << mostrado->windowTitle().toStdString();
    }
    guardarImagem(janela, QStringLiteral("main-after-closing-children"));
}

// The password's length is counted in characters: an emoji is one.
TEST_F(Arranque, TheFirstAdministratorsPasswordIsCountedInCharacters)
{
    const QString fogo = QString::fromUtf8("\xF0\x9F\x94\xA5");   // U+1F525, two UTF-16 units
    const QStringList respostas = {QStringLiteral("Chefe"), fogo.repeated(2), fogo.repeated(3), fogo.repeated(4)};
    const QStringList perguntas = criarPerguntandoOAdministrador(respostas);

    ASSERT_EQ(perguntas.size(), 4);
    for (const int caracteres : {2, 3})
        EXPECT_TRUE(perguntas[caracteres].startsWith(
            QStringLiteral("A password escrita tem %1 caracteres; são precisos pelo menos 4.").arg(caracteres)))
            << perguntas[caracteres].toStdString();
    EXPECT_EQ(contar(settings, QStringLiteral("Select Count(*) AS N from Utilizadores Where NomeUtilizador = 'Chefe'")),
              1);
}

}   // namespace
