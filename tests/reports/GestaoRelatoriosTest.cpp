// The reports window and the protocol its workbook reports share, on a real
// database: the menu code that opens it, its header, the installation of the
// moment against the one of its titles, the save dialog, a failed run that
// leaves the user's old workbook alone, and a run that keeps its window open
// and the program's other reports waiting.

#include "tests/reports/ReportsFixture.h"

#include "tests/support/MenuCodeGuard.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestContext.h"
#include "tests/support/WhenProgressShows.h"

#include "reports/GestaoRelatorios.h"
#include "reports/Register.h"
#include "widgets/ExportFrame.h"
#include "widgets/FifteenDayChart.h"
#include "widgets/JanelaCancelarProcesso.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <QToolButton>

using namespace testrows;
using namespace reportstest;

namespace {

// Report-window fixture. It adds two helpers: one sets up the data of two installations, and one
// records and reads back the workbook at the chosen path.
class ReportsWindowTest : public ReportsTest {
protected:
    // An item of each installation, active, with an open problem of its last
    // inspection, on a route of an active form of its own installation.
    void itemsOfBothInstallations()
    {
        // A single question serves the open answers of both installations.
        const qint64 question = addQuestion(connection(), QStringLiteral("Extintor no local?"));
        // Installation 1 gets EXT-A and installation 2 gets EXT-B, so each report's cells show
        // which installation's data it read.
        for (const auto &[installation, code] : {std::pair{1, QStringLiteral("EXT-A")}, {2, QStringLiteral("EXT-B")}}) {
            EquipRow row = equipRow(code, 1, 1, installation);
            row.designation = QStringLiteral("Designação ") + code;
            row.lastInspection = at(2026, 3, 2, 10, 15);
            const qint64 item = addEquip(connection(), row);
            addAnswer(connection(),
                      {.equipment = item,
                       .question = qint32(question),
                       .when = at(2026, 3, 2, 10, 15),
                       .code = 1,
                       .open = 1,
                       .installation = installation});
            const qint64 form = addForm(connection(), QStringLiteral("Ronda ") + code, 1, 1, installation);
            // The route is created inline and gets the item at position 1, all in the item's own
            // installation.
            addRouteEntry(connection(), form,
                          addRoute(connection(), form, QStringLiteral("Piso 0 ") + code, 1, 1, installation), item, 1,
                          installation);
        }
    }

    // These marker bytes let later checks tell whether a run replaced or touched the file. The
    // ASSERT returns only from this helper, not from the test.
    void writeOldWorkbook() const
    {
        QFile old(chosen);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("o livro de ontem");
    }
    // A missing file reads as an empty array, the same as an empty file.
    QByteArray chosenContents() const
    {
        QFile file(chosen);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_P(ReportsWindowTest, MenuCode40OpensANewIndependentWindowAtEveryPress)
{
    const testsupport::MenuCodesGuard keep;
    registerReportsWindows();
    // The window is reached through menu code 40, and the factory must exist after registration.
    const windows::Factory open = windows::factoryFor(40);
    ASSERT_TRUE(open);
    WindowContext context = testsupport::testContext(connection());
    // Two windows are opened from the same context, and each is owned by its own unique_ptr.
    const std::unique_ptr<QWidget> first(open(context));
    const std::unique_ptr<QWidget> second(open(context));
    auto *a = qobject_cast<TFGestaoRelatorios *>(first.get());
    auto *b = qobject_cast<TFGestaoRelatorios *>(second.get());
    ASSERT_TRUE(a && b);
    // Separate query objects show that the two windows share no state.
    EXPECT_NE(&a->queries.MSEquip, &b->queries.MSEquip);
    EXPECT_EQ(a->windowTitle(), QStringLiteral("Relatórios"));
    EXPECT_TRUE(a->testAttribute(Qt::WA_DeleteOnClose));
    // Nothing is loaded when the window opens.
    for (db::Query *q : {&a->queries.MSGraf, &a->queries.MSQuest, &a->queries.MSVistorias, &a->queries.MSRoteiros,
                         &a->queries.MSEquip})
        EXPECT_FALSE(q->isActive());
    EXPECT_EQ(a->Grafico->LbTituloVist->text(), QStringLiteral("equipamentos vistoriados"));
    // Eight buttons and their captions. The picture test below covers seven of them and leaves out
    // BtVerifVist.
    const std::pair<QAbstractButton *, const char *> badges[] = {
        {a->BtAnaliseSemanalEst, "Obras"},         {a->BtAnaliseSeguranca, "Segurança"},
        {a->BtRelatVistorias, "Vistorias"},        {a->BtVistoriasCProb, "Prob nas Vistorias"},
        {a->BtListDefRot, "Lst definir roteiros"}, {a->BtEquipamentos, "Estado Instalação"},
        {a->BtSegMensal, "vistorias últ 31 dias"}, {a->BtVerifVist, "Consulta rápida"},
    };
    for (const auto &[button, text] : badges)
        EXPECT_EQ(button->text(), QString::fromUtf8(text));
}

// Each report's button shows a picture of its own where the white face above
// its caption's band would otherwise be blank.
TEST_P(ReportsWindowTest, EveryReportButtonShowsAPictureOfItsOwn)
{
    auto w = window();
    w->resize(1100, 600);
    w->show();
    QCoreApplication::processEvents();
    QSet<QByteArray> pictures;
    for (QAbstractButton *button : {w->BtAnaliseSemanalEst, w->BtAnaliseSeguranca, w->BtRelatVistorias,
                                    w->BtVistoriasCProb, w->BtListDefRot, w->BtEquipamentos, w->BtSegMensal}) {
        const QImage shown = button->grab().toImage();
        // The face skips a 4-pixel border and keeps the top 60% of the height, which lies above
        // the caption band.
        const QImage face = shown.copy(4, 4, shown.width() - 8, shown.height() * 6 / 10);
        int drawn = 0;
        for (int y = 0; y < face.height(); ++y)
            for (int x = 0; x < face.width(); ++x)
                drawn += qGray(face.pixel(x, y)) < 200;
        // More than 2% of the face must be drawn. For example, a 100×60 face needs more than 120
        // drawn pixels.
        EXPECT_GT(drawn, face.width() * face.height() / 50) << button->objectName().toStdString();
        // The raw bytes of each face are used as a set key, so identical pictures would collapse
        // into one entry.
        pictures.insert(QByteArray(reinterpret_cast<const char *>(face.constBits()), face.sizeInBytes()));
    }
    // Seven distinct keys mean that no two of the seven buttons show the same picture.
    EXPECT_EQ(pictures.size(), 7);
}

TEST_P(ReportsWindowTest, TheHeaderNamesTheGroupOrTheInstallation)
{
    for (const bool group : {false, true}) {
        SCOPED_TRACE(group ? "group mode" : "one installation");
        auto w = window(group);
        w->show();
        // Exactly one of the two labels is visible, depending on the mode.
        EXPECT_EQ(w->LbGrupo->isVisible(), group);
        EXPECT_EQ(w->LbInstalacao->isVisible(), !group);
        if (group) {
            EXPECT_EQ(w->LbGrupo->text(), QStringLiteral("Grupo Atlântico"));
        }
        // The installation name stays the same in both modes.
        EXPECT_EQ(w->installationLabel(), QStringLiteral("Centro Comercial Sol"));
    }
}

// Every report reads the chooser when it binds its queries, and names in its
// title the installation of the window's opening, in both modes.
TEST_P(ReportsWindowTest, ReportsReadTheChooserOfTheMomentAndTitleTheInstallationOfTheOpening)
{
    itemsOfBothInstallations();
    struct Case {
        const char *what;
        QToolButton *Ui::GestaoRelatorios::*button;
        // 1-based column of the title and date. It is converted with -1 below.
        int titleCol;
        const char *title;
        const char *prefix;
    };
    const Case cases[] = {
        {"forms and routes", &Ui::GestaoRelatorios::BtRelatVistorias, 8, "VISTORIAS E ROTEIROS - ", "RelatVistorias_"},
        {"route definition", &Ui::GestaoRelatorios::BtListDefRot, 2, "DEFINIÇÃO DE ROTEIROS - ", "RelatDefRot_"},
        {"open problems", &Ui::GestaoRelatorios::BtVistoriasCProb, 2, "EQUIP./PROB VST - ", "RelatEqProbVst_"},
        {"installation state", &Ui::GestaoRelatorios::BtEquipamentos, 1, "ESTADO DA INSTALAÇÃO - ", "RelatDefEquip_"},
    };
    for (const bool group : {false, true}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.what) + (group ? ", group mode" : ""));
            // The chooser names installation 1 when the window opens and installation 2 when the
            // report runs. The title must name installation 1 while the data come from
            // installation 2.
            chooser = {1, QStringLiteral("Centro Comercial Sol")};
            auto w = window(group);
            chooser = {2, QStringLiteral("Armazém Norte")};
            QFile::remove(chosen);
            testsupport::ScriptedUser user;
            user.saveAs = chosen;
            ((*w).*(c.button))->click();
            EXPECT_TRUE(user.messages.isEmpty()) << user.messages.join(QLatin1Char('|')).toStdString();
            // The save dialog is shown once.
            ASSERT_EQ(user.proposedNames.size(), 1);
            // The proposed name is the program folder, the report's prefix and six digit groups
            // (2, 2, 4, 2, 2 and 2 digits) separated by spaces, then ".xls".
            const QRegularExpression name(QRegularExpression::escape(files.folder + QString::fromUtf8(c.prefix))
                                          + QStringLiteral("\\d\\d \\d\\d \\d{4} \\d\\d \\d\\d \\d\\d\\.xls"));
            EXPECT_TRUE(name.match(user.proposedNames[0]).hasMatch()) << user.proposedNames[0].toStdString();

            const xlsreaders::Workbook book = xlsreaders::readWithXlrd(chosen);
            ASSERT_TRUE(book.ok()) << book.error.toStdString();
            const xlsreaders::Sheet &sheet = book.sheets[0];
            EXPECT_EQ(sheet.text(0, c.titleCol - 1),
                      QString::fromUtf8(c.title) + QStringLiteral("Centro Comercial Sol"));
            EXPECT_EQ(sheet.text(2, c.titleCol - 1), QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
            QStringList all;
            for (const xlsreaders::Cell &cell : sheet.cells)
                all << cell.text();
            // Some reports show the code and others the designation, so either one proves that
            // installation 2's item was read.
            EXPECT_TRUE(all.contains(QStringLiteral("EXT-B")) || all.contains(QStringLiteral("Designação EXT-B")))
                << all.join(QLatin1Char('|')).toStdString();
            EXPECT_FALSE(all.contains(QStringLiteral("EXT-A")) || all.contains(QStringLiteral("Designação EXT-A")));
            // The saved workbook is the one that is then opened.
            EXPECT_EQ(openedFile(), chosen);
            QFile::remove(opened());
        }
    }
}

TEST_P(ReportsWindowTest, ACancelledSaveDialogDeletesAndCreatesNothing)
{
    writeOldWorkbook();
    auto w = window();
    testsupport::ScriptedUser user;   // answers the save dialog with "": cancelled
    w->BtEquipamentos->click();
    // The dialog was shown, and cancelling it produced no message.
    EXPECT_EQ(user.proposedNames.size(), 1);
    EXPECT_TRUE(user.messages.isEmpty());
    EXPECT_EQ(chosenContents(), QByteArray("o livro de ontem"));
    // The folder holds only the old workbook, so no new or partial file was created beside it.
    EXPECT_EQ(QDir(QFileInfo(chosen).path()).entryList(QDir::Files), QStringList{QFileInfo(chosen).fileName()});
    // Neither an external program nor the progress window was started.
    EXPECT_FALSE(programStarted());
    EXPECT_EQ(testsupport::progressWindow(), nullptr);
}

// The old workbook of the chosen name is replaced only by a saved new one: a run
// that fails (here its template is missing) leaves it as it was.
TEST_P(ReportsWindowTest, AFailedReportKeepsTheOldWorkbookAndASuccessfulOneReplacesIt)
{
    // One item, so that the successful run at the end has a data row to check.
    addEquip(connection(), equipRow(QStringLiteral("EXT-1"), 1));
    writeOldWorkbook();
    const ProgramFiles good = files;
    // The folder is pointed where no template exists, so the run fails before it writes anything.
    files.folder = dir.filePath(QStringLiteral("sem modelos/"));
    {
        auto w = window();
        testsupport::ScriptedUser user;
        user.saveAs = chosen;
        w->BtEquipamentos->click();
        // The single error message names the missing template.
        ASSERT_EQ(user.messages.size(), 1);
        EXPECT_TRUE(user.messages[0].contains(QStringLiteral("ListagemDefEquip.xls")))
            << user.messages[0].toStdString();
        EXPECT_EQ(chosenContents(), QByteArray("o livro de ontem"));
        EXPECT_FALSE(programStarted());
        EXPECT_EQ(testsupport::progressWindow(), nullptr);
        // After the failure none of the report's queries is left active.
        for (db::Query *q : {&w->queries.MSQuest, &w->queries.MSVistorias, &w->queries.MSEquip})
            EXPECT_FALSE(q->isActive());
    }
    files = good;
    auto w = window();
    testsupport::ScriptedUser user;
    user.saveAs = chosen;
    w->BtEquipamentos->click();
    EXPECT_TRUE(user.messages.isEmpty()) << user.messages.join(QLatin1Char('|')).toStdString();
    // Sheet row 6, column D of the new workbook holds the item's code, and both readers must read
    // it.
    EXPECT_EQ(readBoth(chosen).sheet().text(5, 3), QStringLiteral("EXT-1"));
    EXPECT_EQ(openedFile(), chosen);
}

// While a report runs its window stays open and no other report of the
// program starts; both work again once it has ended.
TEST_P(ReportsWindowTest, ARunningReportKeepsItsWindowOpenAndTheOthersWaiting)
{
    for (int i = 1; i <= 3; ++i) {
        EquipRow row = equipRow(QStringLiteral("EXT-%1").arg(i), 1);
        row.designation = QStringLiteral("Extintor %1").arg(i);
        addEquip(connection(), row);
    }
    // The QPointer turns null once Qt deletes the window, since the window deletes itself on
    // close. That lets the end of the test see the deletion.
    QPointer<TFGestaoRelatorios> w = window().release();
    auto other = window();
    w->show();
    testsupport::ScriptedUser user;
    user.saveAs = chosen;
    bool closed = true;
    // The callback fires when the second item's progress text shows, in the middle of the run.
    const testsupport::WhenProgressShows meanwhile(QStringLiteral("Equip.:Extintor 2"), [&] {
        // Closing the window during the run must be refused.
        closed = w->close();
        w->BtPainelCancelar->click();
        other->BtListDefRot->click();
        w->BtVistoriasCProb->click();
    });
    w->BtEquipamentos->click();
    QCoreApplication::processEvents();
    ASSERT_TRUE(meanwhile.happened());
    EXPECT_FALSE(closed);
    ASSERT_FALSE(w.isNull());
    EXPECT_TRUE(w->isVisible());
    const QString busy = QString::fromUtf8(exportframe::kWindowBusy);
    const QString running = QString::fromUtf8(exportframe::kExportRunning);
    // One message comes from each of the four actions in the callback: two "window busy" messages,
    // then two "export running" messages.
    EXPECT_EQ(user.messages, (QStringList{busy, busy, running, running}));
    // None of the blocked reports reached its save dialog.
    EXPECT_EQ(user.proposedNames.size(), 1);
    const Read read = readBoth(chosen);
    EXPECT_EQ(rowTexts(read.sheet(), 8, 1), QStringList{QStringLiteral("3")}) << "the run went to its end";

    // Once the run has ended, closing the window succeeds without a message. Processing the
    // deferred deletions then destroys it.
    user.messages.clear();
    EXPECT_TRUE(w->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    EXPECT_TRUE(user.messages.isEmpty());
}

// The fixture's tests run on each database backend.
TARNELO_INSTANTIATE_BACKENDS(ReportsWindowTest);

}   // namespace
