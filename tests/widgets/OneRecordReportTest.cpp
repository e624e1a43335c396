// The one-record sheet and photo report as the equipment window configures
// them, over answers and photographs made here: where the question and photo
// blocks land, the page break, the red answers, the notes, the scratch picture.
// Every saved workbook is read back by xlrd (cells, fonts, merges, breaks) and
// POI (pictures and their anchors); LibreOffice opens one photo report.

#include "tests/support/WorkbookKit.h"

#include "logic/ReportPicture.h"
#include "sitebuilder/SiteBuilder.h"
#include "tests/support/TestContext.h"
#include "tests/support/XlsReaders.h"
#include "widgets/JanelaCancelarProcesso.h"
#include "widgets/OneRecordReport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QToolButton>
#include <set>

namespace {

using wbtest::Desk;

// Written rows are 1-based; the readers count rows and columns from 0.
int at(int row)
{
    // Subtracting one turns written row 73 into reader row 72. Every row and column handed to the
    // readers below goes through this, so the numbers in the tests stay the written ones.
    return row - 1;
}

// Builds a sheet of n questions numbered 1 to n, each answered once. A question listed in faults
// gets code 1 and the rest code 2, which the tests read back as NÃO and SIM.
AnswerSheet answers(int n, const std::set<int> &faults = {})
{
    std::vector<AnswerSheet::Question> questions;
    for (int i = 1; i <= n; ++i)
        questions.push_back({QStringLiteral("Questão %1").arg(i), QString::number(i), QStringLiteral("1")});
    AnswerSheet sheet;
    sheet.loadQuestions(questions);
    sheet.reset();
    for (int i = 1; i <= n; ++i) {
        AnswerSheet::Answer answer;
        answer.questionId = i;
        // The day is i % 28 + 1, so question 1 falls on day 2 and question 27 on day 28. The first
        // test formats the same expression to check the date column.
        answer.date = QDateTime(QDate(2026, 12, i % 28 + 1), QTime(10, 0));
        answer.code = faults.count(i) ? 1 : 2;
        answer.inspector = QStringLiteral("bombeiro 3");
        sheet.place(answer);
    }
    return sheet;
}

// Each header entry is row, column and text: written rows 8 and 50 in column 1, which the first
// test reads back. Notes default to empty.
onerecord::Layout equipmentLayout(const QString &notes = {})
{
    onerecord::Layout layout;
    layout.header = {{8, 1, QStringLiteral("Centro Comercial Sol")}, {50, 1, QStringLiteral("Extintor da entrada")}};
    layout.notes = notes;
    return layout;
}

// A photo list over photographs held here; counts what the picture control was shown.
struct Photos {
    // The photographs the list walks, in order, including any that cannot be read.
    std::vector<onerecord::Photo> items;
    // Cursor into items: reset to 0 on restart and advanced one step at a time.
    std::size_t at = 0;
    // How many images reached the picture control; each call of the last callback adds one.
    int shown = 0;
    QSize lastShown;
    // Optional hook, called every time the list is restarted.
    std::function<void()> onFirst;

    // The callbacks capture this, so the Photos object must outlive any run that uses the list. At
    // end is true once at reaches items.size(), and the current item is items[at].
    onerecord::PhotoList list()
    {
        return {[this] {
                    at = 0;
                    // Lets a test act at the moment the walk begins, as the cancel test does.
                    if (onFirst)
                        onFirst();
                },
                [this] { return at >= items.size(); }, [this] { ++at; }, [this] { return items[at]; },
                [this](const QImage &image) {
                    ++shown;
                    lastShown = image.size();
                }};
    }
};

// A real photograph whose day of the month equals variant and whose remark is "Observação
// variant". photo(1) therefore prints its day as 01 in the date cell.
onerecord::Photo photo(int variant)
{
    return {sitebuilder::photo(variant), QDateTime(QDate(2026, 11, variant), QTime(9, 30)),
            QStringLiteral("Observação %1").arg(variant)};
}

class OneRecordReportTest : public ::testing::Test {
protected:
    // The templates are the ones copied into the desk's Relatorios folder. Saved names take the
    // EQUIP_VST_7_ prefix, and the source is never reported empty.
    exportframe::ExportMember frame(const QString &templateFile)
    {
        exportframe::ExportMember member;
        member.templateFile = templateFile;
        member.namePrefix = QStringLiteral("EQUIP_VST_7_");
        member.sourceIsEmpty = [] { return false; };
        return member;
    }

    // A failed read is logged as a test failure. The fallback is an empty first sheet from
    // value(0), so later checks fail instead of crashing.
    xlsreaders::Sheet saved()
    {
        const xlsreaders::Workbook book = xlsreaders::readWithXlrd(desk.saveAs);
        EXPECT_TRUE(book.ok()) << book.error.toStdString();
        return book.sheets.value(0);
    }

    // The breaks the template already carries. Cases compare the saved list against these plus the
    // ones the report adds.
    QList<int> templateBreaks(const QString &templateFile)
    {
        return xlsreaders::readWithXlrd(desk.files.folder + QStringLiteral("Relatorios/") + templateFile)
            .sheets.value(0)
            .rowBreaks;
    }

    // Rebuilt for every test, so each test gets its own program folder and scratch picture.
    Desk desk;
};

// In both reports, with no photographs, question i lands on written row 73 + 2(i − 1). Three
// questions take rows 73, 75 and 77, and row 79 stays empty.
TEST_F(OneRecordReportTest, QuestionsEndOnRows73To77InTheSheetAndInThePhotoReport)
{
    desk.saveAs = desk.file(QStringLiteral("ficha.xls"));
    exportframe::run(onerecord::sheetMember(frame(QStringLiteral("EquipVistoria.xls")), equipmentLayout(), answers(3)),
                     testsupport::workbookContext(desk.files));
    const xlsreaders::Sheet sheet = saved();
    const xlsreaders::Workbook photoBook = [&] {
        desk.saveAs = desk.file(QStringLiteral("fotos.xls"));
        // Lives until the run inside this lambda ends, which the list's captured callbacks need.
        Photos none;
        exportframe::run(onerecord::photoReportMember(frame(QStringLiteral("EquipRelatFoto.xls")), equipmentLayout(),
                                                      answers(3), none.list()),
                         testsupport::workbookContext(desk.files));
        return xlsreaders::readWithXlrd(desk.saveAs);
    }();
    ASSERT_TRUE(photoBook.ok());
    for (const xlsreaders::Sheet &s : {sheet, photoBook.sheets[0]}) {
        for (int i = 1; i <= 3; ++i) {
            const int r = at(73 + 2 * (i - 1));
            EXPECT_EQ(s.text(r, at(3)), QStringLiteral("Questão %1").arg(i));
            // Column 20 shows the answer date as dd.MM.yyyy. For i = 1 the day is 02, zero-padded
            // to two digits.
            EXPECT_EQ(s.text(r, at(20)), QStringLiteral("%1.12.2026").arg(i % 28 + 1, 2, 10, QLatin1Char('0')));
            EXPECT_EQ(s.text(r, at(26)), QStringLiteral("SIM"));
        }
        EXPECT_EQ(s.text(at(79), at(3)), QString());   // nothing past the last question
        EXPECT_EQ(s.text(at(8), at(1)), QStringLiteral("Centro Comercial Sol"));
        EXPECT_EQ(s.text(at(50), at(1)), QStringLiteral("Extintor da entrada"));
    }
}

TEST_F(OneRecordReportTest, PhotoBlocksSkipTinyPhotosStartANewPageAndNeverCrossOne)
{
    struct Case {
        int n;
        std::vector<int> sizes;    // 0: a real photograph; otherwise that many bytes
        std::vector<int> blocks;   // first rows of the photo blocks in the saved workbook
        QList<int> breaks;         // page breaks added, as saved
    };
    // Three bytes that are not an image. Wherever one appears, the cases expect it to take no
    // block.
    const onerecord::Photo tiny{QByteArray("abc"), QDateTime(QDate(2026, 1, 1), QTime()), QStringLiteral("pequena")};
    // Saved rows are the written ones less the five deleted from row 73: the
    // photographs' page starts at 73 + 2n (written 78 + 2n), the first block at
    // 77 + 2n. A page holds as much as the cover: the section's heading and five
    // blocks, so a sixth block starts the next page.
    const std::vector<Case> cases = {
        {3, {0, 3, 0}, {83, 89}, {79}},
        {8, {0, 0}, {93, 99}, {89}},
        {8, {3, 0}, {93}, {89}},
        {10, {0, 0, 0}, {97, 103, 109}, {93}},
        {11, {0}, {99}, {95}},
        {11, {3}, {}, {95}},
        {3, {0, 0, 0, 0, 0, 0, 0}, {83, 89, 95, 101, 107, 113, 119}, {79, 113}},
    };
    // Read once, outside the loop, because every case uses the same template.
    const QList<int> before = templateBreaks(QStringLiteral("EquipRelatFoto.xls"));
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "n = " << c.n << ", " << c.sizes.size() << " photos");
        Photos photos;
        for (std::size_t k = 0; k < c.sizes.size(); ++k)
            photos.items.push_back(c.sizes[k] == 0 ? photo(int(k) + 1) : tiny);
        // A separate file per case, so one case's workbook never hides another's.
        desk.saveAs = desk.file(QStringLiteral("fotos-%1-%2.xls").arg(c.n).arg(c.sizes.size()));
        exportframe::run(onerecord::photoReportMember(frame(QStringLiteral("EquipRelatFoto.xls")), equipmentLayout(),
                                                      answers(c.n), photos.list()),
                         testsupport::workbookContext(desk.files));

        const xlsreaders::Sheet sheet = saved();
        // For n = 10 with three photographs, the expected list is the template breaks plus reader
        // row 92.
        QList<int> breaks = before;
        for (int b : c.breaks)
            breaks << at(b);
        // Sorted, because the added breaks can fall on either side of the template's own breaks
        // and the whole list is compared.
        std::sort(breaks.begin(), breaks.end());
        EXPECT_EQ(sheet.rowBreaks, breaks);
        // The last question sits at 73 + 2(n − 1); for n = 8 that is written row 87.
        EXPECT_EQ(sheet.text(at(73 + 2 * (c.n - 1)), at(3)), QStringLiteral("Questão %1").arg(c.n));
        // The section heading sits at 75 + 2n, between the page start at 73 + 2n and the first
        // block at 77 + 2n. For n = 3 these are rows 79, 81 and 83.
        EXPECT_EQ(sheet.text(at(75 + 2 * c.n), at(1)), QStringLiteral("REGISTO FOTOGRÁFICO"));

        const xlsreaders::Workbook poi = xlsreaders::readWithPoi(desk.saveAs);
        ASSERT_TRUE(poi.ok()) << poi.error.toStdString();
        const QList<xlsreaders::Shape> pictures = poi.sheets[0].pictures();
        ASSERT_EQ(pictures.size(), qsizetype(c.blocks.size()));
        // valid walks the items past the tiny ones, so the k-th picture pairs with the k-th real
        // photograph. For sizes {0, 3, 0}, the block at 89 pairs with item 2.
        int valid = 0;
        for (std::size_t k = 0; k < c.blocks.size(); ++k) {
            const int p = c.blocks[k];
            while (c.sizes[std::size_t(valid)] != 0)
                ++valid;
            const onerecord::Photo &shown = photos.items[std::size_t(valid++)];
            // The anchor covers rows p to p + 5 and columns 4 to 9. For p = 83 that is rows 83 to
            // 88, so the next block at 89 starts right after it.
            EXPECT_EQ(pictures[qsizetype(k)].anchor, (xlsreaders::Merge{at(p), at(4), at(p + 5), at(9)}));
            EXPECT_EQ(pictures[qsizetype(k)].offsets, (QList<int>{0, reportpicture::kTopOffset, 0, 0}));
            EXPECT_EQ(pictures[qsizetype(k)].anchorType, 2);   // moves with its cells, keeps its size
            // The stored picture is exactly as large as the photograph's own bytes.
            EXPECT_EQ(pictures[qsizetype(k)].size, shown.bytes.size());
            EXPECT_EQ(sheet.text(at(p), at(10)), shown.date.toString(QStringLiteral("dd.MM.yyyy")));
            // The remark sits two rows below the date, in a cell merged over rows p + 2 to p + 4
            // and columns 10 to 30.
            EXPECT_EQ(sheet.text(at(p + 2), at(10)), shown.remark);
            EXPECT_TRUE(sheet.merges.contains(xlsreaders::Merge{at(p + 2), at(10), at(p + 4), at(30)}));
        }
        // Only photographs that got a block were shown, so the tiny entries never reach the
        // picture control.
        EXPECT_EQ(photos.shown, int(c.blocks.size()));
    }
}

// With four questions and question 2 as the fault, the red answer is written row 75; rows 73, 77
// and 79 hold the other three.
TEST_F(OneRecordReportTest, RedAnswersGetACopiedFormatAndTheOthersKeepTheTemplates)
{
    desk.saveAs = desk.file(QStringLiteral("ficha.xls"));
    exportframe::run(
        onerecord::sheetMember(frame(QStringLiteral("EquipVistoria.xls")), equipmentLayout(), answers(4, {2})),
        testsupport::workbookContext(desk.files));
    const xlsreaders::Workbook model =
        xlsreaders::readWithXlrd(desk.files.folder + QStringLiteral("Relatorios/EquipVistoria.xls"));
    const xlsreaders::Sheet sheet = saved();
    // The template's first answer cell is the reference format for both the red cell and the black
    // cells.
    const xlsreaders::Cell *templateAnswer = model.sheets[0].cell(at(73), at(26));
    ASSERT_NE(templateAnswer, nullptr);
    const xlsreaders::Cell *red = sheet.cell(at(75), at(26));
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->text(), QStringLiteral("NÃO"));
    EXPECT_TRUE(red->bold);
    EXPECT_FALSE(red->italic);
    // The red answer has its own format record instead of sharing the template's.
    EXPECT_NE(red->xf, templateAnswer->xf);
    const xlsreaders::Workbook poi = xlsreaders::readWithPoi(desk.saveAs);
    ASSERT_TRUE(poi.ok()) << poi.error.toStdString();
    // POI resolves the font colour index through the workbook palette, which xlrd's cell only
    // gives as an index.
    EXPECT_EQ(poi.palette.value(red->fontColour), (QList<int>{255, 0, 0}));
    // The copied format keeps the template's borders and alignment; only the font changes.
    EXPECT_EQ(red->borders, templateAnswer->borders);
    EXPECT_EQ(red->hAlign, templateAnswer->hAlign);
    for (int row : {73, 77, 79}) {
        const xlsreaders::Cell *black = sheet.cell(at(row), at(26));
        ASSERT_NE(black, nullptr);
        EXPECT_EQ(black->text(), QStringLiteral("SIM"));
        // The other answers keep the template's format unchanged.
        EXPECT_EQ(black->formatSignature(), templateAnswer->formatSignature()) << row;
    }
}

// The notes land in written row 63, column 3. Every \r and \n is dropped without a space, a
// trailing break disappears, and empty notes leave the cell's text empty.
TEST_F(OneRecordReportTest, NotesLoseTheirLineBreaksAndFollowWhatTheCellHeld)
{
    struct Case {
        QString notes;
        QString cell;
    };
    const std::vector<Case> cases = {
        {QStringLiteral("Junto à porta\r\nselo partido"), QStringLiteral("Junto à portaselo partido")},
        {QStringLiteral("Junto à porta\r\nselo partido\r\n"), QStringLiteral("Junto à portaselo partido")},
        {QStringLiteral("uma\nduas\n\ntrês"), QStringLiteral("umaduastrês")},
        {QString(), QString()},
    };
    for (const Case &c : cases) {
        // Every case overwrites the same file, and saved() reads the latest run.
        desk.saveAs = desk.file(QStringLiteral("ficha.xls"));
        exportframe::run(
            onerecord::sheetMember(frame(QStringLiteral("EquipVistoria.xls")), equipmentLayout(c.notes), answers(1)),
            testsupport::workbookContext(desk.files));
        EXPECT_EQ(saved().text(at(63), at(3)), c.cell) << c.notes.toStdString();
    }
}

// Cancel is pressed as soon as the photo list restarts. All three photographs are still placed,
// the workbook is opened, and only the cancel flag records the click.
TEST_F(OneRecordReportTest, PhotoReportRunsPastTheCancelButtonAndLeavesTheLastPhotoInTheScratchFile)
{
    Photos photos;
    photos.items = {photo(1), photo(2), photo(3)};
    photos.onFirst = [] {
        // The same button that sets the cancel flag in the progress window's own test.
        testsupport::progressWindow()->findChild<QToolButton *>(QStringLiteral("BtCancelarProcesso"))->click();
    };
    desk.saveAs = desk.file(QStringLiteral("fotos.xls"));
    exportframe::run(onerecord::photoReportMember(frame(QStringLiteral("EquipRelatFoto.xls")), equipmentLayout(),
                                                  answers(2), photos.list()),
                     testsupport::workbookContext(desk.files));
    // The flag is set, yet the picture counts below show that the run finished.
    EXPECT_TRUE(testsupport::longRuns().cancelled());
    EXPECT_TRUE(desk.opened());
    const xlsreaders::Workbook poi = xlsreaders::readWithPoi(desk.saveAs);
    ASSERT_TRUE(poi.ok()) << poi.error.toStdString();
    EXPECT_EQ(poi.sheets[0].pictures().size(), 3);
    // The LibreOffice check confirms that a real spreadsheet program finds and prints the same
    // three pictures.
    const xlsreaders::LibreOfficeView office = xlsreaders::convertWithLibreOffice(desk.saveAs);
    ASSERT_TRUE(office.ok()) << office.error.toStdString();
    EXPECT_EQ(office.sheets[0].pictures(), 3);
    EXPECT_EQ(office.pdfImages, 3);
    // With n = 2, question 2 is at row 75, the first block at 81 holds the date, and 83 (p + 2)
    // holds its remark.
    EXPECT_EQ(office.sheets[0].value(at(75), at(3)), QStringLiteral("Questão 2"));
    EXPECT_EQ(office.sheets[0].value(at(81), at(10)), QStringLiteral("01.11.2026"));   // first block at 77 + 2n
    EXPECT_EQ(office.sheets[0].value(at(83), at(10)), photos.items[0].remark);
    EXPECT_EQ(photos.shown, 3);
    // The picture control was last given the third photograph.
    EXPECT_EQ(photos.lastShown, QImage::fromData(photos.items[2].bytes).size());
    // After the run, the scratch file Foto.png holds the last photograph's bytes.
    EXPECT_EQ(reportpicture::LerFicheiroBytes(desk.file(QStringLiteral("Relatorios/Foto.png"))), photos.items[2].bytes);
}

// A phone's 50-megapixel photograph goes into the report as it is stored;
// bytes that are no photograph and a decompression bomb take no block, and
// the saved report names them in one message.
TEST_F(OneRecordReportTest, PhotosThatCannotBeReadAreLeftOutAndNamedOnce)
{
    Photos photos;
    // The fourth field is the id the message quotes, as garbage's 13 and bomb's 14 show.
    onerecord::Photo phone{sitebuilder::phonePhoto(4), QDateTime(QDate(2026, 11, 20), QTime(9, 0)),
                           QStringLiteral("Telemóvel"), 12};
    onerecord::Photo garbage{QByteArray("not a photograph"), QDateTime(QDate(2026, 11, 21), QTime(9, 0)),
                             QStringLiteral("Estragada"), 13};
    onerecord::Photo bomb{sitebuilder::decompressionBomb(), QDateTime(QDate(2026, 11, 22), QTime(9, 0)),
                          QStringLiteral("Bomba"), 14};
    // With n = 2, the readable photographs get blocks at 81, 87 and 93; garbage and bomb take no
    // rows.
    photos.items = {photo(1), garbage, phone, bomb, photo(2)};
    desk.saveAs = desk.file(QStringLiteral("fotos.xls"));
    exportframe::run(onerecord::photoReportMember(frame(QStringLiteral("EquipRelatFoto.xls")), equipmentLayout(),
                                                  answers(2), photos.list()),
                     testsupport::workbookContext(desk.files));

    // Both unreadable photographs are reported together in a single message.
    ASSERT_EQ(desk.messages.size(), 1);
    // Line breaks come as <br>; turning them into \n lets the text be compared line by line.
    EXPECT_EQ(desk.messages[0].replace(QStringLiteral("<br>"), QStringLiteral("\n")),
              QString(QStringLiteral("Fotografias que não puderam ser lidas e ficaram fora do relatório:\n"
                                     "id. 13 de 21.11.2026: os dados não são uma imagem JPEG\n"
                                     "id. 14 de 22.11.2026: a imagem diz ter 65500 × 65500 pontos, mais do que "
                                     "uma fotografia pode ter")));
    EXPECT_TRUE(desk.opened());
    // The two skipped photographs never reach the picture control.
    EXPECT_EQ(photos.shown, 3);
    const xlsreaders::Workbook poi = xlsreaders::readWithPoi(desk.saveAs);
    ASSERT_TRUE(poi.ok()) << poi.error.toStdString();
    const QList<xlsreaders::Shape> pictures = poi.sheets[0].pictures();
    ASSERT_EQ(pictures.size(), 3);
    // Index 1 is the phone photograph because garbage took no block.
    EXPECT_EQ(pictures[1].size, phone.bytes.size()) << "the stored photograph, not a copy scaled down";
    // Blocks of six rows from 77 + 2n, the skipped photographs taking none.
    const xlsreaders::Sheet sheet = saved();
    EXPECT_EQ(sheet.text(at(81), at(10)), QStringLiteral("01.11.2026"));
    EXPECT_EQ(sheet.text(at(87), at(10)), QStringLiteral("20.11.2026"));
    EXPECT_EQ(sheet.text(at(89), at(10)), QStringLiteral("Telemóvel"));
    EXPECT_EQ(sheet.text(at(93), at(10)), QStringLiteral("02.11.2026"));
}

}   // namespace
