// The yearly works analysis from the work-environment panel's menu code 40:
// the window's button runs it through the reports protocol on the chooser's
// installation of the moment while its title names the installation of the
// window, proposes its time-stamped name, saves it on sheet 1 and opens it; a
// cancel while the months are counted still writes the frequency list, saves
// and opens the workbook. A database lost halfway stops the run with one
// message and nothing saved.
#include "logic/ReferenceData.h"
#include "reports/GestaoRelatorios.h"
#include "reports/Register.h"
#include "tests/support/MenuCodeGuard.h"
#include "tests/support/RecordingProgram.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestContext.h"
#include "tests/support/WhenProgressShows.h"
#include "tests/support/WorksRows.h"
#include "tests/support/XlsReaders.h"
#include "widgets/JanelaCancelarProcesso.h"
#include "widgets/WindowRegistry.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

using testrows::at;

namespace {

class AnalysesWindowTest : public testsupport::DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        testrows::buildReferenceDatabase(connection(), 2);
        // This month: installation 2 has four works answers, one of them open
        // to question 3; installation 1 has answers that must not show.
        const QDateTime moment(QDate(m_today.year(), m_today.month(), 1), QTime(0, 0, 1));
        for (int i = 0; i < 4; ++i)
            testrows::addWorksAnswer(
                connection(),
                {.work = 1, .question = i == 0 ? 3 : 1, .when = moment.addSecs(i), .open = i == 0, .installation = 2});
        for (int i = 0; i < 5; ++i)
            testrows::addWorksAnswer(
                connection(), {.work = 1, .question = 5, .when = moment.addSecs(i), .open = 1, .installation = 1});
    }

    // The window as menu code 40 opens it, the chooser on installation 1; the
    // chooser then turns to installation 2.
    TFGestaoRelatorios *openWindow()
    {
        registerReportsWindows();
        m_chooser = {1, QStringLiteral("Centro Comercial Sol")};
        WindowContext context = testsupport::testContext(connection());
        context.installation = m_chooser;
        context.chooser = [this] { return m_chooser; };
        context.files = {QCoreApplication::applicationDirPath() + QLatin1Char('/'),
                         testsupport::writeRecordingProgram(m_dir.filePath(QStringLiteral("bin/calc")), opened())};
        m_window.reset(windows::factoryFor(40)(context));
        m_chooser = {2, QStringLiteral("Armazém Norte")};
        return qobject_cast<TFGestaoRelatorios *>(m_window.get());
    }

    QString opened() const { return m_dir.filePath(QStringLiteral("opened")); }

    const QDate m_today = QDate::currentDate();
    const testsupport::MenuCodesGuard m_codes;
    QTemporaryDir m_dir;
    Installation m_chooser;   // what the chooser shows now
    std::unique_ptr<QWidget> m_window;
};

TEST_P(AnalysesWindowTest, TheWorksButtonCountsTheChosenInstallationAndOpensTheSavedBook)
{
    for (const bool cancel : {false, true}) {
        TFGestaoRelatorios *window = openWindow();
        ASSERT_NE(window, nullptr);
        testsupport::ScriptedUser user;
        user.saveAs = m_dir.filePath(cancel ? QStringLiteral("cancelada.xls") : QStringLiteral("obras anual.xls"));
        testsupport::WhenProgressShows press(QStringLiteral("Não conforme..."), [cancel] {
            if (cancel)
                testsupport::longRuns().setCancelled(true);
        });
        window->BtAnaliseSemanalEst->click();
        const std::string label = cancel ? "cancelled" : "whole";

        ASSERT_EQ(user.proposedNames.size(), 1) << label;
        EXPECT_TRUE(QRegularExpression(
                        QStringLiteral("^%1RelatObrasAnual_\\d{14}\\.xls$")
                            .arg(QRegularExpression::escape(QCoreApplication::applicationDirPath() + QLatin1Char('/'))))
                        .match(user.proposedNames.constFirst())
                        .hasMatch())
            << user.proposedNames.constFirst().toStdString();
        EXPECT_EQ(testsupport::recordedCall(opened()).value(1), user.saveAs) << label;
        QFile::remove(opened());

        for (const xlsreaders::Workbook &book :
             {xlsreaders::readWithXlrd(user.saveAs), xlsreaders::readWithPoi(user.saveAs)}) {
            ASSERT_TRUE(book.ok()) << book.error.toStdString();
            const std::string reader = label + " " + book.reader.toStdString();
            EXPECT_EQ(book.activeSheet, 0) << reader;
            EXPECT_EQ(book.sheets.value(0).text(7, 0), QStringLiteral("Centro Comercial Sol")) << reader;
            EXPECT_EQ(book.sheets.value(0).text(44, 23), m_today.toString(QStringLiteral("dd.MM.yyyy"))) << reader;
            const xlsreaders::Sheet &data = book.sheets.value(1);
            // The current month, column M: installation 2's four answers, one open.
            EXPECT_EQ(data.text(1, 12), cancel ? QString() : TFGestaoRelatorios::cMeses[size_t(m_today.month() - 1)])
                << reader;
            EXPECT_EQ(data.text(2, 12), cancel ? QString() : QStringLiteral("1")) << reader;
            EXPECT_EQ(data.text(3, 12), cancel ? QString() : QStringLiteral("4")) << reader;
            EXPECT_EQ(data.text(5, 12), cancel ? QString() : QStringLiteral("25")) << reader;
            // The frequency list, written after a cancel too.
            EXPECT_EQ(data.text(8, 0), reference::worksQuestions().at(2).text) << reader;
            EXPECT_EQ(data.text(8, 1), QStringLiteral("1")) << reader;
            EXPECT_EQ(data.text(9, 0), QString()) << reader;
        }
    }
}

// The database goes away while the 31-day report counts: the run stops at
// the failed count, the user is told once, and nothing is saved or opened.
TEST_P(AnalysesWindowTest, ALostDatabaseStopsTheReportWithOneMessageAndNothingSaved)
{
    TFGestaoRelatorios *window = openWindow();
    ASSERT_NE(window, nullptr);
    testsupport::ScriptedUser user;
    user.saveAs = m_dir.filePath(QStringLiteral("mensal.xls"));
    std::unique_ptr<testsupport::BrokenDatabase> broken;
    testsupport::WhenProgressShows lose(QStringLiteral("Tp. equip:2 Dia:5"),
                                        [&] { broken = std::make_unique<testsupport::BrokenDatabase>(database()); });
    window->BtSegMensal->click();
    EXPECT_TRUE(lose.happened());
    EXPECT_EQ(user.messages.size(), 1) << user.messages.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(QFile::exists(user.saveAs));
    EXPECT_FALSE(QFile::exists(opened()));
    EXPECT_EQ(testsupport::progressWindow(), nullptr);
    EXPECT_FALSE(window->queries.MSGraf.isActive());
}

TARNELO_INSTANTIATE_BACKENDS(AnalysesWindowTest);

}   // namespace
