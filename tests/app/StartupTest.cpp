// The program's first start on its embedded default: the database is created
// from the sample data beside the program, with its sample site, and a sample
// user logs in and finds equipment in the lists.

#include "app/AmbienteTrabalho.h"
#include "app/BotaoMenu.h"
#include "app/EntradaPassword.h"
#include "app/FirstAdministrator.h"
#include "app/Main.h"
#include "app/MissingDatabase.h"
#include "app/SeparadorRolante.h"
#include "db/Query.h"
#include "equipment/Extintores.h"
#include "equipment/Register.h"
#include "logic/DatabaseSetup.h"
#include "logic/PasswordHash.h"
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

qint64 countRows(const Settings &settings, const QString &sql)
{
    db::Connection connection;
    connection.setSchema(&tarneloSchema());
    connection.setSettings(connectionSettings(settings));
    connection.open();
    db::Query q(&connection);
    q.addSql(sql);
    q.open();
    return q.asInt(QStringLiteral("N"));
}

// The controls of a tab's window that the user cannot reach: outside the
// window's own area, clipped by a container, or beyond what the tab scrolls to.
QStringList outOfReach(QMdiSubWindow *tab)
{
    QStringList unreachable;
    QWidget *mainWindow = windowOfTab(tab);
    auto *scrollArea = qobject_cast<QScrollArea *>(tab->widget());
    const QRect area = tab->mdiArea()->viewport()->rect();
    if (!area.contains(tab->geometry()))
        unreachable << QStringLiteral("o separador sai da área");
    if (scrollArea) {
        const QSize missing = mainWindow->size() - scrollArea->viewport()->size();
        if (scrollArea->horizontalScrollBar()->maximum() < missing.width()
            || scrollArea->verticalScrollBar()->maximum() < missing.height())
            unreachable << QStringLiteral("a janela não rola até ao fim");
    } else if (mainWindow->width() > area.width() || mainWindow->height() > area.height()) {
        unreachable << QStringLiteral("a janela é maior do que a área");
    }
    return unreachable + testsupport::clippedControls(*mainWindow);
}

// Every page of every tab widget of the tab's window, in turn.
QStringList outOfReachOnEveryPage(QMdiSubWindow *tab)
{
    tab->mdiArea()->setActiveSubWindow(tab);
    QCoreApplication::processEvents();
    QStringList unreachable = outOfReach(tab);
    for (QTabWidget *pages : windowOfTab(tab)->findChildren<QTabWidget *>())
        for (int i = 0; i < pages->count(); ++i) {
            pages->setCurrentIndex(i);
            QCoreApplication::processEvents();
            for (const QString &f : outOfReach(tab))
                unreachable << pages->tabText(i) + QStringLiteral(": ") + f;
        }
    return unreachable;
}

// The sample beside the program, as the build puts it there.
void copySample(const QTemporaryDir &programFolder)
{
    ASSERT_TRUE(QFile::copy(QStringLiteral(TARNELO_TEST_SOURCE_DIR "/tools/sample-data.ini"),
                            programFolder.filePath(QStringLiteral("sample-data.ini"))));
}

// The site's own description beside the program: its group, installation and users.
void writeSite(const QTemporaryDir &programFolder)
{
    QFile site(programFolder.filePath(QStringLiteral("site-data.ini")));
    ASSERT_TRUE(site.open(QIODevice::WriteOnly));
    site.write("[Grupo]\nNome=Grupo Brasa\n[Instalacao]\nNome=Armaz\xc3\xa9m Norte\n[Utilizadores]\nsize=2\n"
               "1\\Nome=Chefe\n1\\Password=Brasa#77\n1\\Estado=2\n2\\Nome=Ana\n2\\Password=Cinza-3\n2\\Estado=1\n");
}

class ProgramStart : public ::testing::Test {
protected:
    void create(setup::Content contentsOf, const setup::FillDatabase &fill)
    {
        copySample(programFolder);
        ASSERT_TRUE(setup::ensureEmbeddedDatabase(settings, contentsOf, {}, fill));
    }

    // Creates the database without a sample data file, giving `answers` to
    // the first administrator's questions in turn; returns the questions asked.
    QStringList createAskingForAdministrator(const QStringList &answers)
    {
        QStringList questions;
        modal::setPlayer([&](const modal::Prompt &p) -> QVariant {
            auto *dialog = qobject_cast<QInputDialog *>(p.dialog);
            if (!dialog || questions.size() >= answers.size())
                return int(QDialog::Rejected);
            dialog->setTextValue(answers[questions.size()]);
            questions << dialog->labelText();
            return int(QDialog::Accepted);
        });
        EXPECT_TRUE(setup::ensureEmbeddedDatabase(settings, setup::Content::Sample, {askFirstAdministrator(), {}}));
        modal::setPlayer({});
        return questions;
    }

    QTemporaryDir programFolder;
    Settings settings{programFolder.filePath(QStringLiteral("tarnelo.ini")), programFolder.path()};
};

// What a real site starts with ("--sem-exemplo"): the reference data and the
// group, installation and users of its own file, beside the sample; no equipment.
TEST_F(ProgramStart, WithoutTheSampleOnlyTheReferenceDataAndTheSitesOwnUsers)
{
    writeSite(programFolder);
    create(setup::Content::Site, sitebuilder::buildSample);
    EXPECT_EQ(countRows(settings, QStringLiteral("Select Count(*) AS N from Equip")), 0);
    EXPECT_EQ(countRows(settings, QStringLiteral("Select Count(*) AS N from Instalacao")), 1);
    EXPECT_EQ(countRows(settings, QStringLiteral("Select Count(*) AS N from Grupo Where NomeGrupo = 'Grupo Brasa'")),
              1);
    EXPECT_EQ(countRows(settings, QStringLiteral("Select Count(*) AS N from Utilizadores")), 2);
}

// A database that the settings name and that is missing (moved, mistyped, on
// a share that is not mounted) is replaced only when the user agrees, told
// which file it is, and then by an empty database, never the sample site.
// Only the default database's first start asks nothing.
TEST_F(ProgramStart, AMissingDatabaseIsCreatedOnlyWhenTheUserAgrees)
{
    struct StartCase {
        const char *what;
        QString name;   // Database/Name; empty: the default
        int answer;     // to the question, when asked
        bool asked;
        bool created;
        QString reason;   // a part of the reason it was not created
    };
    const StartCase cases[] = {
        {"a base por omissão", QString(), modal::Cancel, false, true, QString()},
        {"sim", QStringLiteral("dados/movida.db"), modal::Yes, true, true, QString()},
        {"não", QStringLiteral("dados/movida.db"), modal::Cancel, true, false,
         QStringLiteral("/dados/movida.db não existe e não foi criada.")},
        {"a pasta também falta", QStringLiteral("partilha/TarneloV5.db"), modal::Yes, false, false,
         QStringLiteral("/partilha/TarneloV5.db não existe, nem a pasta ")},
    };
    for (const StartCase &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir folder;
        ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("dados")));
        copySample(folder);
        writeSite(folder);
        Settings workstation(folder.filePath(QStringLiteral("tarnelo.ini")), folder.path());
        if (!c.name.isEmpty())
            workstation.setDatabaseName(c.name);
        Player player;
        player.questionAnswer = c.answer;
        QString error;
        try {
            setup::ensureEmbeddedDatabase(workstation, setup::Content::Sample,
                                          {askFirstAdministrator(), askCreateMissingDatabase},
                                          sitebuilder::buildSample);
        } catch (const std::runtime_error &e) {
            error = QString::fromUtf8(e.what());
        }
        ASSERT_EQ(player.questions.size(), c.asked ? 1 : 0);
        if (c.asked) {   // naming the file
            EXPECT_TRUE(player.questions[0].contains(QStringLiteral("<b>%1</b>").arg(workstation.databaseName())))
                << player.questions[0].toStdString();
        }
        EXPECT_EQ(QFile::exists(workstation.databaseName()), c.created) << error.toStdString();
        if (!c.created) {
            EXPECT_TRUE(error.contains(c.reason)) << error.toStdString();
            continue;
        }
        // The default database shows the sample site; one in place of a
        // missing file holds the site's own users and no equipment.
        const bool exemplo = c.name.isEmpty();
        EXPECT_EQ(countRows(workstation, QStringLiteral("Select Count(*) AS N from Equip")) > 0, exemplo);
        EXPECT_EQ(countRows(workstation,
                            QStringLiteral("Select Count(*) AS N from Utilizadores Where NomeUtilizador = "
                                           "'Administrador'")),
                  exemplo ? 1 : 0);
        EXPECT_EQ(countRows(workstation,
                            QStringLiteral("Select Count(*) AS N from Utilizadores Where NomeUtilizador = 'Chefe'")),
                  exemplo ? 0 : 1);
    }
}

// Without the sample data file the person starting the program names the first
// administrator; an empty name, and a short password, are asked for again, with the reason.
TEST_F(ProgramStart, TheFirstAdministratorIsAskedAgainForAShortPassword)
{
    const QStringList answers = {QStringLiteral(""),    QStringLiteral("Chefe"), QStringLiteral("abc"),
                                 QStringLiteral("abc"), QStringLiteral("abcd"),  QStringLiteral("abcd")};
    const QStringList questions = createAskingForAdministrator(answers);

    ASSERT_EQ(questions.size(), 6);
    EXPECT_EQ(questions[0], QStringLiteral("Nome do primeiro administrador:"));
    EXPECT_TRUE(questions[1].startsWith(QStringLiteral("O nome não pode ficar vazio."))) << questions[1].toStdString();
    EXPECT_EQ(questions[2], QStringLiteral("Password do administrador (de 4 a 20 caracteres):"));
    EXPECT_EQ(questions[3], QStringLiteral("Repita a password do administrador:"));
    EXPECT_TRUE(
        questions[4].startsWith(QStringLiteral("A password escrita tem 3 caracteres; são precisos pelo menos 4.")))
        << questions[4].toStdString();
    EXPECT_EQ(
        countRows(settings, QStringLiteral("Select Count(*) AS N from Utilizadores Where NomeUtilizador = 'Chefe'")),
        1);
}

TEST_F(ProgramStart, StartsOnTheEmbeddedSampleDatabaseAndASampleUserLogsIn)
{
    create(setup::Content::Sample, sitebuilder::buildSample);
    // The sample site: equipment of every type, validity records, forms,
    // routes, works and inspections with answers and photographs.
    EXPECT_EQ(countRows(settings, QStringLiteral("Select Count(Distinct ApTpEq) AS N from Equip")), 10);
    for (const char *table : {"EquipProcVal", "VistForm", "Roteiro", "EquipRot", "Obras", "Historial", "FotosVst",
                              "HistorialObr", "FotosObr"})
        EXPECT_GT(countRows(settings, QStringLiteral("Select Count(*) AS N from %1").arg(QLatin1String(table))), 0)
            << table;
    registerEquipmentWindows();
    registerValidityWindows();

    Player player;
    QStringList users;
    QString clock;
    player.on<TFEntradaPassword>([&](TFEntradaPassword &w) {
        auto *cb = w.findChild<QComboBox *>(QStringLiteral("CBNomeUtiliz"));
        for (int i = 0; i < cb->count(); ++i)
            users << cb->itemText(i);
        clock = w.findChild<QLabel *>(QStringLiteral("LbHoraData"))->text();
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
    TFMain mainWindow;
    mainWindow.setSettings(&settings);
    mainWindow.resize(1122, 660);
    mainWindow.show();
    mainWindow.VerificarLigacaoServidorBD();
    ASSERT_TRUE(waitUntil([&] { return player.logins() == 1; }));

    EXPECT_TRUE(QDateTime::fromString(clock, QStringLiteral("dd.MM.yyyy hh:mm:ss")).isValid()) << clock.toStdString();
    EXPECT_EQ(mainWindow.currentInstallationName(), QStringLiteral("Centro Comercial Vale do Sol"));
    EXPECT_EQ(mainWindow.StGrupo->text(), QStringLiteral("Grupo Quelvorn"));
    EXPECT_FALSE(users.contains(QStringLiteral("Carlos Mendes")));   // out of service
    EXPECT_TRUE(users.contains(QStringLiteral("Ana Ferreira")));
    EXPECT_TRUE(mainWindow.session().administrator);
    const QList<QMdiSubWindow *> tabTitles = mainWindow.findChild<QMdiArea *>()->subWindowList();
    ASSERT_EQ(tabTitles.size(), 1);
    EXPECT_NE(qobject_cast<TFAmbienteTrabalho *>(windowOfTab(tabTitles.first())), nullptr);
    EXPECT_TRUE(player.messages.isEmpty());
    savePicture(mainWindow, QStringLiteral("main-embedded"));

    // Each button of the panel shows its own picture.
    QSet<QByteArray> images;
    const auto buttons = windowOfTab(tabTitles.first())->findChildren<TBotaoMenu *>();
    for (TBotaoMenu *button : buttons) {
        const QImage image = button->icon().pixmap(48, 48).toImage();
        EXPECT_FALSE(image.isNull()) << button->objectName().toStdString();
        images.insert(QByteArray(reinterpret_cast<const char *>(image.constBits()), image.sizeInBytes()));
    }
    EXPECT_EQ(images.size(), buttons.size());

    // The extinguishers of the first installation are listed at once.
    mainWindow.BotaoMenuPressionado(4);
    auto *extintores = qobject_cast<TFExtintores *>(windowOfTab(mainWindow.findChild<QMdiArea *>()->activeSubWindow()));
    ASSERT_NE(extintores, nullptr);
    EXPECT_GT(extintores->MSEquip.recordCount(), 0);
    savePicture(mainWindow, QStringLiteral("main-sample-extinguishers"));

    // At the main window's design size every control of every child window
    // can be reached: the panel, the equipment window, the validity window.
    auto *area = mainWindow.findChild<QMdiArea *>();
    const auto lastTab = [&] { return area->subWindowList(QMdiArea::CreationOrder).last(); };
    EXPECT_EQ(outOfReachOnEveryPage(tabTitles.first()), QStringList()) << "painel";
    EXPECT_EQ(outOfReachOnEveryPage(lastTab()), QStringList()) << "extintores";
    extintores->Pagina->setCurrentIndex(TFExtintores::PageList);
    auto *scrollArea = qobject_cast<QScrollArea *>(lastTab()->widget());
    scrollArea->horizontalScrollBar()->setValue(scrollArea->horizontalScrollBar()->maximum());
    savePicture(mainWindow, QStringLiteral("main-sample-extinguishers-scrolled"));
    mainWindow.BotaoMenuPressionado(2);
    EXPECT_EQ(outOfReachOnEveryPage(lastTab()), QStringList()) << "equipamento com validade";
    savePicture(mainWindow, QStringLiteral("main-sample-validity"));

    // Closing a child with its own buttons leaves the others maximised.
    for (const char *button : {"BtPainelCancelar", "BtFechar"}) {
        SCOPED_TRACE(button);
        mainWindow.BotaoMenuPressionado(5);
        const int before = int(area->subWindowList().size());
        windowOfTab(lastTab())->findChild<QAbstractButton *>(QLatin1String(button))->click();
        ASSERT_TRUE(waitUntil([&] { return int(area->subWindowList().size()) == before - 1; }));
        QCoreApplication::processEvents();
        QMdiSubWindow *shown = area->currentSubWindow();
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(shown->isMaximized()) << shown->windowTitle().toStdString();
        EXPECT_EQ(shown->geometry(), area->viewport()->rect()) << shown->windowTitle().toStdString();
    }
    savePicture(mainWindow, QStringLiteral("main-after-closing-children"));
}

// The password's length is counted in characters: an emoji is one.
TEST_F(ProgramStart, TheFirstAdministratorsPasswordIsCountedInCharacters)
{
    const QString fogo = QString::fromUtf8("\xF0\x9F\x94\xA5");   // U+1F525, two UTF-16 units
    const QStringList answers = {QStringLiteral("Chefe"), fogo.repeated(2), fogo.repeated(2), fogo.repeated(3),
                                 fogo.repeated(3),        fogo.repeated(4), fogo.repeated(4)};
    const QStringList questions = createAskingForAdministrator(answers);

    ASSERT_EQ(questions.size(), 7);
    for (const int characterCount : {2, 3})
        EXPECT_TRUE(questions[2 * characterCount - 1].startsWith(
            QStringLiteral("A password escrita tem %1 caracteres; são precisos pelo menos 4.").arg(characterCount)))
            << questions[2 * characterCount - 1].toStdString();
    EXPECT_EQ(
        countRows(settings, QStringLiteral("Select Count(*) AS N from Utilizadores Where NomeUtilizador = 'Chefe'")),
        1);
}

// The administrator's password is typed unseen, so twice; a slip, or a
// password that the login window cannot take (20 places, two for an emoji),
// is refused and the password alone is asked again.
TEST_F(ProgramStart, TheFirstAdministratorsPasswordIsTypedTwiceAndFitsTheLogin)
{
    const QString fogo = QString::fromUtf8("\xF0\x9F\x94\xA5");
    const QString tooLong = QStringLiteral("Brasa#77-Cinza-3-Fumo");
    const QStringList answers = {QStringLiteral("Chefe"),
                                 QStringLiteral("Fogo2024"),
                                 QStringLiteral("Fogo2025"),
                                 tooLong,
                                 tooLong,
                                 fogo.repeated(11),
                                 fogo.repeated(11),
                                 QStringLiteral("Fogo2024"),
                                 QStringLiteral("Fogo2024")};
    const QStringList questions = createAskingForAdministrator(answers);

    ASSERT_EQ(questions.size(), answers.size()) << questions.join(u'|').toStdString();
    const QString prompt = QStringLiteral("Password do administrador (de 4 a 20 caracteres):");
    const QString again = QStringLiteral("Repita a password do administrador:");
    const QString expected[] = {
        QStringLiteral("Nome do primeiro administrador:"),
        prompt,
        again,
        QStringLiteral("As duas passwords escritas não são iguais.\n\n") + prompt,
        again,
        QStringLiteral("A password escrita tem 21 caracteres; a janela de entrada aceita no máximo 20.\n\n") + prompt,
        again,
        QStringLiteral(
            "A password escrita ocupa 22 lugares no campo da janela de entrada, que tem 20 (cada emoji ocupa "
            "2).\n\n")
            + prompt,
        again,
    };
    for (qsizetype i = 0; i < questions.size(); ++i)
        EXPECT_EQ(questions[i], expected[i]) << i;

    db::Connection connection;
    connection.setSchema(&tarneloSchema());
    connection.setSettings(connectionSettings(settings));
    connection.open();
    db::Query q(&connection);
    q.addSql(QStringLiteral("Select Password from Utilizadores Where NomeUtilizador = 'Chefe'"));
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_TRUE(passwordhash::verify(q.value(0, QStringLiteral("Password")).toString(), QStringLiteral("FOGO2024")));
}

}   // namespace
