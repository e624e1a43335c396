// The validity-management window's workbook listing on a real database: the
// template beside the program filled through the export frame, saved where the
// user chose and read back by xlrd, then handed to the spreadsheet program.

#include "tests/support/Rows.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestContext.h"

#include "equipment/GestaoValidadeEq.h"
#include "equipment/logic/ValidityDates.h"
#include "logic/CalendarDays.h"
#include "tests/support/RecordingProgram.h"
#include "tests/support/XlsReaders.h"

#include <QRegularExpression>
#include <QTemporaryDir>

using namespace testrows;
using calendar::dayEnd;
using testsupport::testContext;

namespace {

// Each test gets a database with reference data, a temporary folder, and a recording program
// standing in for the spreadsheet program.
class ValidityListingTest : public testsupport::DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        buildReferenceDatabase(connection());
        ASSERT_TRUE(dir.isValid());
        // The trailing slash matters: the proposed file name is checked as this folder followed
        // directly by LIST_PROCVAL_.
        files.folder = QCoreApplication::applicationDirPath() + QLatin1Char('/');   // beside the templates
        // The recording program writes each call it receives to opened(), which the test reads to
        // see which file was handed on.
        files.spreadsheetProgram =
            testsupport::writeRecordingProgram(dir.filePath(QStringLiteral("bin/calc")), opened());
        chosen = dir.filePath(QStringLiteral("listagens/validade de extintores.xls"));
        // Creates the listagens folder so the export can save to the chosen path.
        QDir().mkpath(QFileInfo(chosen).path());
    }

    QString opened() const { return dir.filePath(QStringLiteral("opened")); }

    // A new window is built on each call; its installation name is the text that begins the
    // listing's title cell.
    std::unique_ptr<TFGestaoValidadeEq> janela()
    {
        WindowContext c = testContext(connection());
        c.installation.name = QStringLiteral("Centro Comercial Sol");
        c.files = files;
        return std::make_unique<TFGestaoValidadeEq>(c);
    }

    QTemporaryDir dir;
    ProgramFiles files;   // the program's folder and the recording spreadsheet program
    QString chosen;
};

TEST_P(ValidityListingTest, ListsTheOpenListAndStandsAgainOnTheCurrentEquipment)
{
    const QDate today = QDate::currentDate();
    EquipRow first = equipRow(QStringLiteral("EXT-1"), 1);
    first.designation = QStringLiteral("Entrada norte, junto à escada");
    first.floor = QStringLiteral("0");
    const qint64 e1 = addEquip(connection(), first);
    EquipRow second = equipRow(QStringLiteral("EXT-2"), 1);
    second.designation = QStringLiteral("Praça da alimentação");
    second.floor = QStringLiteral("1");
    const qint64 e2 = addEquip(connection(), second);
    // EXT-OFF gets 0 as its third argument, and its validity appears in no expected row.
    const qint64 off = addEquip(connection(), equipRow(QStringLiteral("EXT-OFF"), 1, 0));
    // The dates are relative to today, so the days column is fixed: -1 (yesterday), 0 (today) and
    // 10. The expected rows follow that order, even though EXT-1's two records are not adjacent.
    addValidity(connection(), e1, 1, dayEnd(today.addDays(-181)), dayEnd(today.addDays(-1)));
    addValidity(connection(), e2, 2, dayEnd(today.addDays(-365)), dayEnd(today));
    addValidity(connection(), e1, 3, dayEnd(today.addDays(-1815)), dayEnd(today.addDays(10)));
    addValidity(connection(), off, 2, dayEnd(today.addDays(-365)), dayEnd(today.addDays(3)));

    auto window = janela();
    const int typeItem = window->CBTipoEquip->findText(QStringLiteral("Extintores"));
    window->CBTipoEquip->setCurrentIndex(typeItem);
    window->BtUltimo->click();   // EXT-1's second process

    testsupport::ScriptedUser user;
    user.saveAs = chosen;
    window->BtExpPrinterPntLidos->click();

    const QStringList &proposed = user.proposedNames;
    ASSERT_EQ(proposed.size(), 1);
    // The name is the program folder, then LIST_PROCVAL_, the type's item index in the combo box
    // (not its id), an underscore, fourteen digits and .xls.
    const QRegularExpression name(
        QRegularExpression::escape(files.folder + QStringLiteral("LIST_PROCVAL_%1_").arg(typeItem))
        + QStringLiteral("\\d{14}\\.xls"));
    EXPECT_TRUE(name.match(proposed[0]).hasMatch()) << proposed[0].toStdString();
    EXPECT_TRUE(user.messages.isEmpty()) << user.messages.join(QLatin1Char('|')).toStdString();

    // The saved file is read back by xlrd, not by the program, and rows count from 0: the title is
    // in row 0, the date in row 2, the headings in row 4 and the records from row 5.
    const xlsreaders::Workbook book = xlsreaders::readWithXlrd(chosen);
    ASSERT_TRUE(book.ok()) << book.error.toStdString();
    const xlsreaders::Sheet &sheet = book.sheets[0];
    EXPECT_EQ(sheet.text(0, 0), QStringLiteral("Centro Comercial Sol - PROCESSOS/VALIDADE - Extintores"));
    EXPECT_EQ(sheet.text(2, 0), today.toString(QStringLiteral("dd.MM.yyyy")));
    EXPECT_EQ(sheet.text(4, 0), QStringLiteral("N.º"));
    const auto date = [](const QDate &d) { return d.toString(QStringLiteral("dd.MM.yyyy")); };
    const std::vector<QStringList> expected = {
        {QString::number(e1), date(today.addDays(-1)), QStringLiteral("-1"), QStringLiteral("EXT-1"),
         QStringLiteral("0"), first.designation, QStringLiteral("Extintores CO2 - manutenção semestral")},
        {QString::number(e2), date(today), QStringLiteral("0"), QStringLiteral("EXT-2"), QStringLiteral("1"),
         second.designation, QStringLiteral("Extintores PQS/AP/E - manutenção anual")},
        {QString::number(e1), date(today.addDays(10)), QStringLiteral("10"), QStringLiteral("EXT-1"),
         QStringLiteral("0"), first.designation, QStringLiteral("Extintores - ensaio hidráulico quinquenal")},
    };
    // Records r = 0..2 are checked in sheet rows 5..7 over the first seven columns.
    for (size_t r = 0; r < expected.size(); ++r) {
        QStringList cells;
        for (int col = 0; col < 7; ++col)
            cells << sheet.text(int(r) + 5, col);
        EXPECT_EQ(cells, expected[r]) << "record " << r;
    }
    // The key and days columns must be numeric cells, not text that merely reads as a number.
    for (int col : {0, 2})
        EXPECT_EQ(sheet.cell(5, col)->type, QStringLiteral("number"));
    // Row 8 comes right after the three records and must be empty.
    EXPECT_EQ(sheet.text(8, 0), QString());   // no model row left behind

    // The list stands on EXT-1's first record, and the grid with it.
    EXPECT_EQ(window->MSQProcValid.recNo(), 0);
    EXPECT_EQ(window->DBGrPorVist->currentIndex().row(), 0);
    // Entry 1 of the recorded call is compared with the chosen path, which shows the saved file,
    // not a proposed name, was opened.
    EXPECT_EQ(testsupport::recordedCall(opened()).value(1), chosen);
}

// With no type selected and no equipment, the export shows only its message; it never opens a save
// dialog and writes no file.
TEST_P(ValidityListingTest, AnEmptyListHasNothingToReport)
{
    auto window = janela();
    testsupport::ScriptedUser user;
    user.saveAs = chosen;
    window->BtExpPrinterPntLidos->click();
    EXPECT_EQ(user.messages, QStringList{QStringLiteral("Não tem registos para reportar...")});
    EXPECT_TRUE(user.proposedNames.isEmpty());
    EXPECT_FALSE(QFile::exists(chosen));
}

TARNELO_INSTANTIATE_BACKENDS(ValidityListingTest);

}   // namespace
