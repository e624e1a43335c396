// Every window of the program on a laptop's screen (1366 × 768) over the
// sample site of a first start: the main window maximised, in service mode;
// each window of the menu in its tab, on every page; the editors and small
// windows they open. Each fits without scrolling and shows its texts whole,
// and a picture of each is saved (screenshots/laptop-*.png) to be looked at.

#include "admin/ParUtilizadores.h"
#include "admin/ParUtilizadoresEditar.h"
#include "admin/RegisterService.h"
#include "admin/RegisterUsers.h"
#include "app/EntradaPassword.h"
#include "app/Main.h"
#include "app/SeparadorRolante.h"
#include "equipment/EscolhaEquip.h"
#include "equipment/Extintores.h"
#include "equipment/InsAltDatasVal.h"
#include "equipment/InsAltEquip.h"
#include "equipment/PaginaProcValidade.h"
#include "equipment/Register.h"
#include "logic/DatabaseSetup.h"
#include "logic/Settings.h"
#include "reports/Register.h"
#include "sitebuilder/SiteBuilder.h"
#include "tests/app/ShellTestKit.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/Screenshot.h"
#include "widgets/JanelaAguProcess.h"
#include "widgets/JanelaCancelarProcesso.h"
#include "widgets/JanelaIdBombeiro.h"
#include "widgets/JanelaPerguntaSimNao.h"
#include "widgets/PaginaFotos.h"
#include "widgets/PhotoBox.h"
#include "widgets/TextLimit.h"
#include "widgets/VisualizarImg.h"
#include "works/ConfObrasPage.h"
#include "works/ConfVistorias.h"
#include "works/InsAltObras.h"
#include "works/InsAltRot.h"
#include "works/InsAltVist.h"
#include "works/Obras.h"
#include "works/Register.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

using namespace shelltest;
using testsupport::kLaptopMaximised;

namespace {

// What a user cannot read or reach in `window` as shown: the window larger
// than `room`, texts cut, controls clipped, lists not at their left edge.
QStringList faults(const QWidget &window, const QSize &room)
{
    QStringList found;
    if (window.width() > room.width() || window.height() > room.height())
        found << QStringLiteral("%1 × %2 não cabe").arg(window.width()).arg(window.height());
    for (const QString &list : testsupport::scrolledLists(window))
        found << list + QStringLiteral(": lista fora da margem esquerda");
    return found + testsupport::cutTexts(window) + testsupport::clippedControls(window);
}

// Shows a modal window as the seam would and checks it on the laptop's screen.
void checkDialog(QWidget &dialog, const QString &name)
{
    dialog.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(faults(dialog, kLaptopMaximised), QStringList()) << name.toStdString();
    EXPECT_FALSE(testsupport::saveShown(dialog, QStringLiteral("laptop-") + name).isEmpty()) << name.toStdString();
}

// One first start on the sample site for the whole suite, and its main window
// maximised on the laptop, logged in with the service password.
class LaptopScreen : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_program = new QTemporaryDir;
        ASSERT_TRUE(QFile::copy(QStringLiteral(TARNELO_TEST_SOURCE_DIR "/tools/sample-data.ini"),
                                s_program->filePath(QStringLiteral("sample-data.ini"))));
        s_settings = new Settings(s_program->filePath(QStringLiteral("tarnelo.ini")), s_program->path());
        ASSERT_TRUE(setup::ensureEmbeddedDatabase(*s_settings, setup::Content::Sample, {}, sitebuilder::buildSample));
        s_settings->setServicePassword(kServicePassword);
        s_settings->sync();
        registerEquipmentWindows();
        registerValidityWindows();
        registerWorksWindows();
        registerReportsWindows();
        registerUsersWindows();
        registerServiceWindows(*s_settings);
    }
    static void TearDownTestSuite()
    {
        delete s_settings;
        delete s_program;
    }

    // Starts the main window and logs in as the sample's administrator with
    // `password`: the service password gives service mode, where the windows
    // show the most controls; the administrator's own gives the editors.
    void start(const QString &password)
    {
        user.on<TFEntradaPassword>([password](TFEntradaPassword &w) {
            checkDialog(w, QStringLiteral("EntradaPassword"));
            return logIn(w, QStringLiteral("Administrador"), password);
        });
        main.setSettings(s_settings);
        main.resize(kLaptopMaximised);
        main.show();
        main.VerificarLigacaoServidorBD();
        ASSERT_TRUE(waitUntil([&] { return user.logins() == 1 && !main.findChildren<QMdiSubWindow *>().isEmpty(); }));
    }

    // Opens the window of a menu code in a new tab and returns it.
    template<typename Window = QWidget>
    Window &open(quint16 code)
    {
        main.BotaoMenuPressionado(code);
        QCoreApplication::processEvents();
        auto *window = qobject_cast<Window *>(windowOfTab(area().currentSubWindow()));
        EXPECT_NE(window, nullptr) << code;
        return *window;
    }

    // Every page of the window in the active tab: fits the tab and shows its texts whole.
    void checkPages(const QString &name)
    {
        QMdiSubWindow *tab = area().currentSubWindow();
        QWidget &window = *windowOfTab(tab);
        const auto check = [&](const QString &page) {
            QCoreApplication::processEvents();
            const QSize room = qobject_cast<QScrollArea *>(tab->widget())->viewport()->size();
            EXPECT_EQ(faults(window, room), QStringList()) << page.toStdString();
            EXPECT_FALSE(testsupport::saveShown(main, QStringLiteral("laptop-") + page).isEmpty());
        };
        check(name);
        for (QTabWidget *pages : window.findChildren<QTabWidget *>())
            for (int i = 1; i < pages->count(); ++i) {
                pages->setCurrentIndex(i);
                check(QStringLiteral("%1-%2").arg(name).arg(i));
            }
    }

    QMdiArea &area() { return *main.findChild<QMdiArea *>(); }

    static QTemporaryDir *s_program;
    static Settings *s_settings;
    Player user;
    TFMain main;
};

QTemporaryDir *LaptopScreen::s_program = nullptr;
Settings *LaptopScreen::s_settings = nullptr;

TEST_F(LaptopScreen, EveryWindowOfTheMenuFitsOnEveryPage)
{
    const std::pair<quint16, const char *> windows[] = {
        {1, "configuracao"}, {2, "validade"},    {4, "extintores"},    {5, "hidrantes"},
        {6, "botoeiras"},    {7, "sensores"},    {8, "central"},       {9, "sprinklers"},
        {10, "portas-cf"},   {11, "obras"},      {12, "chave-fluxo"},  {13, "valvula-recalque"},
        {14, "hidr-urbano"}, {40, "relatorios"}, {50, "utilizadores"}, {60, "parametrizacao"},
    };
    start(kServicePassword);
    ASSERT_TRUE(main.session().serviceMode);
    checkPages(QStringLiteral("painel"));
    for (const auto &[code, name] : windows) {
        SCOPED_TRACE(name);
        open(code);
        checkPages(QString::fromLatin1(name));
        area().currentSubWindow()->close();
    }
}

TEST_F(LaptopScreen, EveryEditorAndSmallWindowFits)
{
    // Each editor opens on a record of the sample and is cancelled.
    QStringList seen;
    const auto cancel = [&seen](QDialog &dialog, const QString &name) {
        checkDialog(dialog, name);
        seen << name;
        return int(modal::Cancel);
    };
    user.on<TFInsAltEquip>([&](TFInsAltEquip &d) { return cancel(d, QStringLiteral("InsAltEquip")); });
    user.on<TFInsAltDatasVal>([&](TFInsAltDatasVal &d) { return cancel(d, QStringLiteral("InsAltDatasVal")); });
    user.on<TFEscolhaEquip>([&](TFEscolhaEquip &d) { return cancel(d, QStringLiteral("EscolhaEquip")); });
    user.on<TFIdBombeiro>([&](TFIdBombeiro &d) { return cancel(d, QStringLiteral("IdBombeiro")); });
    user.on<TFVisualizarImg>([&](TFVisualizarImg &d) { return cancel(d, QStringLiteral("VisualizarImg")); });
    user.on<TFInsAltVist>([&](TFInsAltVist &d) { return cancel(d, QStringLiteral("InsAltVist")); });
    user.on<TFInsAltRot>([&](TFInsAltRot &d) { return cancel(d, QStringLiteral("InsAltRot")); });
    user.on<TFInsAltObras>([&](TFInsAltObras &d) { return cancel(d, QStringLiteral("InsAltObras")); });
    user.on<TFParUtilizadoresEditar>(
        [&](TFParUtilizadoresEditar &d) { return cancel(d, QStringLiteral("ParUtilizadoresEditar")); });

    start(QStringLiteral("Vale2015"));
    ASSERT_TRUE(main.session().administrator);
    auto &extinguishers = open<TFExtintores>(4);
    extinguishers.BtAlterarEquip->click();
    const AnswerSheet &answers = extinguishers.SGQuestoes->sheet();
    for (int row = 1; row < answers.rowCount(); ++row)
        if (answers.isAnswered(row)) {
            extinguishers.SGQuestoes->openDetail(row);
            break;
        }
    extinguishers.Pagina->setCurrentIndex(TFExtintores::PageValidity);
    extinguishers.validityPage->BtAlterarValid->click();
    extinguishers.validityPage->BtInserirValid->click();
    // The first extinguisher with photographs, on the photos page and in the viewer.
    TPaginaFotos &photos = *extinguishers.photosPage;
    photos.CBVisTdsFotos->setChecked(true);
    for (int record = 0; record < 40; ++record) {
        extinguishers.Pagina->setCurrentIndex(TFExtintores::PagePhotos);
        if (!photos.MSFotosVst.isEmpty())
            break;
        extinguishers.Pagina->setCurrentIndex(TFExtintores::PageList);
        extinguishers.BtSeguinteEquip->click();
    }
    ASSERT_FALSE(photos.MSFotosVst.isEmpty());
    testsupport::saveShown(main, QStringLiteral("laptop-extintores-fotografia"));
    emit photos.FotoCtrl->doubleClicked();

    // The configuration window also with the equipment that can still go on a
    // route, which only an administrator manages.
    auto &configuration = open<TFConfVistorias>(1);
    configuration.CBGestaoEqVist->click();
    ASSERT_TRUE(configuration.CBGestaoEqVist->isChecked());
    checkPages(QStringLiteral("configuracao-equipamento-disponivel"));
    configuration.Pagina->setCurrentIndex(TFConfVistorias::PageRounds);
    configuration.BtAlterarVist->click();
    configuration.BtAlterarRot->click();
    configuration.Pagina->setCurrentIndex(TFConfVistorias::PageWorks);
    configuration.worksPage->BtAlterarObr->click();

    // The users screen lists the group's users to an administrator.
    auto &users = open<TFParUtilizadores>(50);
    checkPages(QStringLiteral("utilizadores-administrador"));
    users.BtAlterar->click();

    EXPECT_EQ(seen,
              (QStringList{QStringLiteral("InsAltEquip"), QStringLiteral("IdBombeiro"),
                           QStringLiteral("InsAltDatasVal"), QStringLiteral("EscolhaEquip"),
                           QStringLiteral("VisualizarImg"), QStringLiteral("InsAltVist"), QStringLiteral("InsAltRot"),
                           QStringLiteral("InsAltObras"), QStringLiteral("ParUtilizadoresEditar")}));

    // The small shared windows, as their callers fill them (the main window frees them).
    auto *question = new TFJanelaPerguntaSimNao(&main);
    question->Msg->appendPlainText(QStringLiteral("Erro na ligação ao servidor...."));
    question->Msg->appendPlainText(QStringLiteral("Tentar nova ligação (S/N) ?"));
    checkDialog(*question, QStringLiteral("JanelaPerguntaSimNao"));
    auto *progress = new TFJanelaCancelarProcesso(*main.windowContext().longRuns, &main);
    progress->LbIndex->setText(QStringLiteral("Análise do mês:12"));
    checkDialog(*progress, QStringLiteral("JanelaCancelarProcesso"));
    checkDialog(*new TFJanelaAguProcess(&main), QStringLiteral("JanelaAguProcess"));
}

// A text as long as `edit` takes.
QString longest(const QLineEdit *edit)
{
    return textlimit::cut(QStringLiteral("Designação muito comprida ").repeated(20), textlimit::maximum(edit));
}

// The editor's longest text in `edit`, saved.
template<typename Editor>
int saveLongest(Editor &editor, QLineEdit *edit)
{
    edit->setText(longest(edit));
    editor.BtGravar->click();
    return editor.result();
}

// A click on the current row of every list of `window`, in its last column,
// as a user picks the record saved; a list scrolls to a clicked cell once the
// time of a double click has passed.
void clickCurrentRows(QWidget &window)
{
    for (QTableView *list : window.findChildren<QTableView *>()) {
        const QAbstractItemModel *rows = list->model();
        if (!list->isVisibleTo(&window) || !rows || rows->rowCount() == 0)
            continue;
        const QModelIndex last = rows->index(std::max(list->currentIndex().row(), 0), rows->columnCount() - 1);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          (list->visualRect(last) & list->viewport()->rect()).center());
    }
    QTest::qWait(QApplication::doubleClickInterval() + 100);
}

// Texts as long as the editors take, saved through each window: the list
// shows every column whole, a long text cut with "…" and given whole by its
// tooltip, and stays at its left edge when the saved record is clicked; so do
// the other lists that show the text.
TEST_F(LaptopScreen, ListsShowLongTextsAfterASave)
{
    user.on<TFInsAltEquip>([](TFInsAltEquip &d) { return saveLongest(d, d.EdDesigEq); });
    user.on<TFInsAltVist>([](TFInsAltVist &d) { return saveLongest(d, d.EdDesigVst); });
    user.on<TFInsAltRot>([](TFInsAltRot &d) { return saveLongest(d, d.EdDesigRot); });
    user.on<TFInsAltObras>([](TFInsAltObras &d) { return saveLongest(d, d.EdNomeObr); });
    user.on<TFParUtilizadoresEditar>([](TFParUtilizadoresEditar &d) { return saveLongest(d, d.EdEmail); });
    const struct {
        const char *name;
        quint16 code;
        std::function<void(QWidget &)> save;   // nothing: the window shows what an earlier case saved
    } cases[] = {
        {"extintores-longo", 4, [](QWidget &w) { qobject_cast<TFExtintores *>(&w)->BtAlterarEquip->click(); }},
        {"validade-longo", 2, {}},
        {"configuracao-vistoria-longa", 1,
         [](QWidget &w) { qobject_cast<TFConfVistorias *>(&w)->BtAlterarVist->click(); }},
        {"configuracao-roteiro-longo", 1,
         [](QWidget &w) {
             auto &configuration = *qobject_cast<TFConfVistorias *>(&w);
             configuration.BtAlterarRot->click();
             configuration.CBGestaoEqVist->click();
         }},
        {"configuracao-obra-longa", 1,
         [](QWidget &w) {
             auto &configuration = *qobject_cast<TFConfVistorias *>(&w);
             configuration.Pagina->setCurrentIndex(TFConfVistorias::PageWorks);
             configuration.worksPage->BtAlterarObr->click();
         }},
        {"obras-longo", 11, {}},
        {"utilizadores-longo", 50, [](QWidget &w) { qobject_cast<TFParUtilizadores *>(&w)->BtAlterar->click(); }},
    };
    start(QStringLiteral("Vale2015"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QWidget &window = open(c.code);
        if (c.save)
            c.save(window);
        clickCurrentRows(window);
        checkPages(QString::fromLatin1(c.name));
        area().currentSubWindow()->close();
    }
    EXPECT_TRUE(user.messages.isEmpty()) << user.messages.join(u'\n').toStdString();
}

}   // namespace
