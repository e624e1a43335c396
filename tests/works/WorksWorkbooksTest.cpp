// The works window's workbooks on both databases: the works listing (names,
// header, the list's order, cancel, repositioning), the inspection sheet and
// the photo report of the current work with the works cells, read back by
// xlrd (cells, page breaks) and POI (pictures), and once by LibreOffice.
#include "WorksFixture.h"
#include "tests/support/WorkbookKit.h"

#include "sitebuilder/SiteBuilder.h"
#include "tests/support/XlsReaders.h"
#include "widgets/ExportFrame.h"
#include "widgets/OneRecordReport.h"
#include "widgets/PaginaFotos.h"
#include "works/logic/WorksWorkbooks.h"

#include <QFile>
#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>

using namespace workstest;

namespace {

// Turns the sheet layout's 1-based row and column numbers into the 0-based indexes the readers
// use: row0(6) is 5.
int row0(int row)
{
    return row - 1;
}

class WorksWorkbooks : public WorksTest {
protected:
    void SetUp() override
    {
        WorksTest::SetUp();
        desk = std::make_unique<wbtest::Desk>();
        // The window saves through these files, so the desk records the proposed names and the
        // test reads what was saved.
        context.files = desk->files;
    }
    void TearDown() override
    {
        // The window goes before the desk; WorksTest::TearDown then finds the QPointer null.
        delete window.data();
        desk.reset();
        WorksTest::TearDown();
    }

    // Three works whose inspection dates do not follow their ids.
    void addThree()
    {
        // Inspected on 3, 1 and 2 November in id order, so by inspection the list reads Obra 2,
        // Obra 3, Obra 1; the inactive work has no dates and must not be listed.
        const int days[] = {3, 1, 2};
        for (int k = 0; k < 3; ++k)
            addWork(connection(),
                    {.name = QStringLiteral("Obra %1 — loja").arg(k + 1),
                     .lastInspection = at(2025, 11, days[k], 9, 30),
                     .floor = QStringLiteral("P%1").arg(k),
                     .start = at(2025, 10, k + 1),
                     .end = at(2026, 1, k + 10),
                     .notes = QStringLiteral("nota %1").arg(k + 1)});
        addWork(connection(), {.name = "inactiva", .active = 0});
    }

    // The one name proposed, the moment "ddmmyyyyhhmmss" after `prefix`; and the saved file opened.
    void expectSavedAs(const QString &prefix)
    {
        ASSERT_EQ(desk->proposedNames.size(), 1);
        // momentIn reads the part of the proposed name after the folder and prefix; an invalid
        // result means the name does not carry the moment in that format.
        EXPECT_TRUE(
            wbtest::momentIn(desk->proposedNames[0], desk->files.folder + prefix, QStringLiteral("ddMMyyyyHHmmss"))
                .isValid())
            << desk->proposedNames[0].toStdString();
        EXPECT_TRUE(desk->opened());
    }

    xlsreaders::Sheet saved()
    {
        // value(0) gives an empty sheet when the book has none, so the cell checks fail instead of
        // crashing.
        const xlsreaders::Workbook book = xlsreaders::readWithXlrd(desk->saveAs);
        EXPECT_TRUE(book.ok()) << book.error.toStdString();
        return book.sheets.value(0);
    }
    static QString day(const QDateTime &moment) { return moment.toString(QStringLiteral("dd.MM.yyyy")); }

    std::unique_ptr<wbtest::Desk> desk;
};

TEST_P(WorksWorkbooks, ListingWritesTheListInItsOrderAndStandsOnTheWorkThatWasCurrent)
{
    addThree();
    TFObras &w = open();
    // The second row is made current so the test can check the export returns to it.
    w.MSQObras.moveTo(1);
    const qint64 current = w.MSQObras.asInt(QStringLiteral("IdRegObr"));
    desk->saveAs = desk->file(QStringLiteral("listagem.xls"));
    w.BtExpPrinterPntLidos->click();

    expectSavedAs(QStringLiteral("LIST_OBRAS_"));
    const xlsreaders::Sheet sheet = saved();
    // The title joins the installation's name with " - OBRAS/VISTORIAS", and row 3 holds today's
    // date.
    EXPECT_EQ(sheet.text(0, 0), QStringLiteral("Instalação 1 - OBRAS/VISTORIAS"));
    EXPECT_EQ(sheet.text(2, 0), QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
    ASSERT_EQ(w.MSQObras.recordCount(), 3);
    // Rows 6 to 8 hold the works in the list's order: the id as a number cell, then the name, the
    // floor and three dates as dd.MM.yyyy.
    for (int k = 0; k < 3; ++k) {
        const int r = row0(6 + k);
        auto field = [&](const char *name) { return w.MSQObras.value(k, QString::fromLatin1(name)); };
        EXPECT_EQ(sheet.cell(r, 0)->type, QStringLiteral("number"));
        EXPECT_EQ(sheet.text(r, 0), field("IdRegObr").toString());
        EXPECT_EQ(sheet.text(r, 1), field("NomeObr").toString());
        EXPECT_EQ(sheet.text(r, 2), field("Piso").toString());
        EXPECT_EQ(sheet.text(r, 3), day(field("DataUltVist").toDateTime()));
        EXPECT_EQ(sheet.text(r, 4), day(field("DataInicio").toDateTime()));
        EXPECT_EQ(sheet.text(r, 5), day(field("DataFim").toDateTime()));
    }
    EXPECT_EQ(sheet.text(row0(6), 1), QStringLiteral("Obra 2 — loja"));   // the oldest inspection first
    // Row 9 is empty: only the three active works are written.
    EXPECT_EQ(sheet.text(row0(9), 0), QString());
    EXPECT_EQ(w.MSQObras.asInt(QStringLiteral("IdRegObr")), current);
    // The remarks edit matches the row the list returned to.
    EXPECT_EQ(w.EdObs->toPlainText(), w.MSQObras.asString(QStringLiteral("ObsObr")));
}

TEST_P(WorksWorkbooks, CancelAfterTheSecondWorkSavesAndOpensTwo)
{
    addThree();
    TFObras &w = open();
    // The third row is current; cancelling must still return to it.
    w.MSQObras.moveTo(2);
    const qint64 current = w.MSQObras.asInt(QStringLiteral("IdRegObr"));
    desk->saveAs = desk->file(QStringLiteral("listagem.xls"));
    const wbtest::CancelWhen cancel(QStringLiteral("8"));   // the second work's row
    w.BtExpPrinterPntLidos->click();

    // After cancelling, the file is still saved and opened, with rows 6 and 7 only.
    EXPECT_TRUE(desk->opened());
    const xlsreaders::Sheet sheet = saved();
    for (int k = 0; k < 2; ++k)
        EXPECT_EQ(sheet.text(row0(6 + k), 1), w.MSQObras.value(k, QStringLiteral("NomeObr")).toString());
    EXPECT_EQ(sheet.text(row0(8), 0), QString());
    EXPECT_EQ(w.MSQObras.asInt(QStringLiteral("IdRegObr")), current);
}

// The current work with an answer to each of its two questions, the first a fault.
class WorksOneRecord : public WorksWorkbooks {
protected:
    void SetUp() override
    {
        WorksWorkbooks::SetUp();
        // Two active questions, so the grid and the sheets have two question blocks.
        keepQuestions(2);
        work = addWork(connection(),
                       {.name = "Loja 14 — remodelação",
                        .lastInspection = stamp,
                        .floor = "P-1",
                        .start = at(2025, 10, 6),
                        .end = at(2026, 2, 27),
                        .notes = "Andaime no corredor\r\nretirar até sexta"});
        TFObras &w = open();
        const AnswerSheet &grid = w.SGQuestoes->sheet();
        for (int i = 1; i <= 2; ++i) {
            // Question 1 is answered with its own fault code, which makes it a fault; question 2
            // gets 1, or 2 when its fault code is 1, so its answer never equals its fault code.
            const int fault = grid.cell(AnswerSheet::ColFaultCode, i).toInt();
            addWorksAnswer(connection(),
                           {.work = work,
                            .question = grid.cell(AnswerSheet::ColQuestionId, i).toInt(),
                            .when = stamp,
                            .code = i == 1 ? fault : (fault == 2 ? 1 : 2)});
        }
        // The answers were added after the window opened, so a refresh makes the grid read them.
        w.BtRefrescarObr->click();
    }

    void checkHeader(const xlsreaders::Sheet &sheet)
    {
        // 1-based (row, column) positions; the notes' CRLF is dropped, so the two lines run
        // together.
        const std::vector<std::tuple<int, int, QString>> header = {
            {45, 24, QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"))},
            {8, 1, QStringLiteral("Instalação 1")},
            {55, 3, QStringLiteral("Loja 14 — remodelação")},
            {55, 23, QStringLiteral("P-1")},
            {59, 3, QStringLiteral("06.10.2025")},
            {59, 11, QStringLiteral("27.02.2026")},
            {59, 23, QStringLiteral("04.12.2025")},
            {63, 3, QStringLiteral("Andaime no corredorretirar até sexta")},
        };
        for (const auto &[row, col, value] : header)
            EXPECT_EQ(sheet.text(row0(row), row0(col)), value) << row << "," << col;
        EXPECT_EQ(sheet.text(row0(50), 0), QString());   // no designation cell
    }
    // The two question blocks from `first`, as the grid shows them.
    void checkQuestions(const xlsreaders::Sheet &sheet, int first)
    {
        const AnswerSheet &grid = window->SGQuestoes->sheet();
        for (int i = 1; i <= 2; ++i) {
            // Question blocks are two rows apart; column 30 holds the answer, bold only for the
            // fault in the first block.
            const int r = row0(first + 2 * (i - 1));
            EXPECT_EQ(sheet.text(r, row0(2)), grid.cell(AnswerSheet::ColQuestion, i));
            EXPECT_EQ(sheet.text(r, row0(26)), QStringLiteral("04.12.2025"));
            EXPECT_EQ(sheet.text(r, row0(30)), grid.cell(AnswerSheet::ColAnswer, i));
            EXPECT_EQ(sheet.cell(r, row0(30))->bold, i == 1) << i;
        }
    }
    // Three photos at the last inspection, one of them just "xyz", and one 40 days older that the
    // photos page leaves out.
    void addPhotos()
    {
        addWorksPhoto(connection(), work, stamp, sitebuilder::photo(1), QStringLiteral("Vista geral"));
        addWorksPhoto(connection(), work, stamp, QByteArray("xyz"), QStringLiteral("vazia"));
        addWorksPhoto(connection(), work, stamp, sitebuilder::photo(2), QStringLiteral("Andaime"));
        addWorksPhoto(connection(), work, stamp.addDays(-40), sitebuilder::photo(3), QStringLiteral("anterior"));
    }

    // The stamp carries milliseconds, but the sheets show only its day, 04.12.2025.
    const QDateTime stamp = at(2025, 12, 4, 11, 15, 7, 250);
    qint64 work = 0;
};

TEST_P(WorksOneRecord, InspectionSheetWritesTheWorksCellsAndTheAnswersAsShown)
{
    // The bold check in checkQuestions needs question 1 to be a fault.
    ASSERT_TRUE(window->SGQuestoes->sheet().isFault(1));
    desk->saveAs = desk->file(QStringLiteral("ficha.xls"));
    window->BtImprimirQuestoes->click();

    // The proposed name's prefix carries the work's id.
    expectSavedAs(QStringLiteral("OBRA_VST_%1_").arg(work));
    const xlsreaders::Sheet sheet = saved();
    checkHeader(sheet);
    checkQuestions(sheet, 73);
    // A third block would start at row 77; with two questions it stays empty.
    EXPECT_EQ(sheet.text(row0(77), row0(2)), QString());
}

// Rows as written: the break right after the two question blocks (82), the
// photo heading copied to 84, the first photo block at 86.
TEST_P(WorksOneRecord, PhotoReportBreaksThePageAfterTheQuestionsAlways)
{
    // The page lists the three photos of the last inspection, the unreadable one included.
    addPhotos();
    ASSERT_TRUE(enter(TFObras::PagePhotos));
    TPaginaFotos &photos = *window->photosPage;
    ASSERT_EQ(photos.MSFotosVst.recordCount(), 3);
    TFObras &w = *window;
    // The member is built by hand, with sheetLayout giving the header cells, so rowsDeletedAtEnd
    // can be cleared before the run and the model's rows stay where they are.
    exportframe::ExportMember member = onerecord::photoReportOf(
        {&w, &w.MSQObras, QStringLiteral("IdRegObr"),
         [&w] { return works::sheetLayout(w.MSQObras, QStringLiteral("Instalação 1"), QDate::currentDate()); },
         &w.SGQuestoes->sheet()},
        QStringLiteral("ObraRelatFotoVst.xls"), QStringLiteral("ESCRITO_"), photos.photoList());
    member.rowsDeletedAtEnd.clear();
    desk->saveAs = desk->file(QStringLiteral("escrito.xls"));
    exportframe::run(member, context);

    const xlsreaders::Sheet sheet = saved();
    // With no rows deleted the page break sits at row 82 and the questions start at row 78.
    EXPECT_TRUE(sheet.rowBreaks.contains(row0(82))) << sheet.rowBreaks.size();
    checkQuestions(sheet, 78);
    const xlsreaders::Sheet model =
        xlsreaders::readWithXlrd(desk->file(QStringLiteral("Relatorios/ObraRelatFotoVst.xls"))).sheets.value(0);
    // Row 84's first 30 columns must equal row 76 of the model workbook.
    for (int col = 0; col < 30; ++col)
        EXPECT_EQ(sheet.text(row0(84), col), model.text(row0(76), col)) << col;
    // Photo blocks are six rows apart: the date at row 86, the remark at 88, the next date at 92.
    EXPECT_EQ(sheet.text(row0(86), row0(10)), QStringLiteral("04.12.2025"));
    EXPECT_EQ(sheet.text(row0(88), row0(10)), QStringLiteral("Vista geral"));
    EXPECT_EQ(sheet.text(row0(92), row0(10)), QStringLiteral("04.12.2025"));
}

TEST_P(WorksOneRecord, PhotoReportPlacesThePhotosOfThePhotosPageAndDeletesTheModelRows)
{
    addPhotos();
    ASSERT_TRUE(enter(TFObras::PagePhotos));
    desk->saveAs = desk->file(QStringLiteral("fotos.xls"));
    // The page's own button runs the report with its model rows deleted.
    window->photosPage->BtRelatorioFotosObras->click();

    expectSavedAs(QStringLiteral("OBRA_REL_VST_FT%1_").arg(work));
    // Three rows deleted above the break: 82 -> 79, photo blocks from 86 -> 83.
    const xlsreaders::Sheet sheet = saved();
    checkHeader(sheet);
    checkQuestions(sheet, 75);
    // Three deleted rows move the break from 82 to 79 and the questions from 78 to 75.
    EXPECT_TRUE(sheet.rowBreaks.contains(row0(79))) << sheet.rowBreaks.size();
    const xlsreaders::Workbook poi = xlsreaders::readWithPoi(desk->saveAs);
    ASSERT_TRUE(poi.ok()) << poi.error.toStdString();
    const QList<xlsreaders::Shape> pictures = poi.sheets[0].pictures();
    // Two pictures: the "xyz" photo cannot be placed, and the next photo takes its block.
    ASSERT_EQ(pictures.size(), 2);
    const QString remarks[] = {QStringLiteral("Vista geral"), QStringLiteral("Andaime")};
    for (int k = 0; k < 2; ++k) {
        // Blocks start at rows 83 and 89; each picture spans rows block to block + 5 and columns 4
        // to 9, with the date in column 10 and the remark two rows lower.
        const int block = 83 + 6 * k;
        EXPECT_EQ(pictures[k].anchor, (xlsreaders::Merge{row0(block), row0(4), row0(block + 5), row0(9)}));
        EXPECT_EQ(sheet.text(row0(block), row0(10)), QStringLiteral("04.12.2025"));
        EXPECT_EQ(sheet.text(row0(block + 2), row0(10)), remarks[k]);
    }
    // The report walks the page's photo list and leaves it at its end.
    EXPECT_TRUE(window->photosPage->MSFotosVst.eof());

    // Kept in the build tree, to be looked at as LibreOffice prints it.
    if (GetParam() == testsupport::Backend::SQLite) {
        const QString kept = xlsreaders::binDir() + QStringLiteral("/works-photo-report.xls");
        QFile::remove(kept);
        QFile::copy(desk->saveAs, kept);
        // The PDF from LibreOffice must show both pictures and the work's name at row 55, column
        // 3.
        const xlsreaders::LibreOfficeView office = xlsreaders::convertWithLibreOffice(desk->saveAs);
        ASSERT_TRUE(office.ok()) << office.error.toStdString();
        EXPECT_EQ(office.pdfImages, 2);
        EXPECT_EQ(office.sheets[0].value(row0(55), row0(3)), QStringLiteral("Loja 14 — remodelação"));
    }
}

TEST_P(WorksWorkbooks, AnEmptyListAsksNothingAndSaysThereIsNothingToReport)
{
    TFObras &w = open();
    // Both buttons refuse an empty list with the same message.
    for (QPushButton *button : {w.BtExpPrinterPntLidos, w.BtImprimirQuestoes}) {
        desk->messages.clear();
        button->click();
        EXPECT_EQ(desk->plainMessages(), QStringList{QStringLiteral("Não tem registos para reportar...")})
            << button->objectName().toStdString();
    }
    // No file name was proposed, so nothing was saved.
    EXPECT_TRUE(desk->proposedNames.isEmpty());
}

TARNELO_INSTANTIATE_BACKENDS(WorksWorkbooks);
TARNELO_INSTANTIATE_BACKENDS(WorksOneRecord);

}   // namespace
