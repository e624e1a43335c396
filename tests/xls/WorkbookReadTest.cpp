// Reading workbooks written by another program (xlwt), and writing them back
// unchanged as far as an independent reader (xlrd) can tell.
#include "XlsTestTools.h"
#include "xls/ErrorText.h"
#include "xls/Workbook.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace xlstest;

TEST(XlsWorkbookRead, MissingFileGivesTheFrameMessage)
{
    xls::Workbook book;
    try {
        book.open("/nonexistent/Relatorios/modelo.xls");
        FAIL() << "no error";
    } catch (const xls::Error &e) {
        EXPECT_STREQ(e.what(), "Can't find the file \"/nonexistent/Relatorios/modelo.xls\"");
        EXPECT_EQ(e.kind(), xls::ErrorKind::FileMissing);
        EXPECT_EQ(e.file(), "/nonexistent/Relatorios/modelo.xls");
    }
    EXPECT_FALSE(book.isOpen());
}

// Each error reaches users as one Portuguese text naming the file and what is wrong.
TEST(XlsWorkbookRead, ErrorsReadInPortugueseWithTheFileAndTheEnginesDetail)
{
    ScratchDir dir;
    makeXlwtSample(dir / "in.xls");
    const std::vector<std::uint8_t> good = readBytes(dir / "in.xls");
    writeBytes(dir / "texto.xls", std::vector<std::uint8_t>(600, 'a'));
    writeBytes(dir / "cortado.xls", std::vector<std::uint8_t>(good.begin(), good.begin() + 1100));
    struct Case {
        std::filesystem::path file;
        xls::ErrorKind kind;
        std::string text;
    } cases[] = {
        {dir / "falta.xls", xls::ErrorKind::FileMissing,
         "Não foi encontrado o ficheiro \"" + (dir / "falta.xls").string()},
        {dir / "texto.xls", xls::ErrorKind::NotAWorkbook,
         "O ficheiro \"" + (dir / "texto.xls").string() + "\" não é um livro Excel (.xls) válido."},
        {dir / "cortado.xls", xls::ErrorKind::Damaged,
         "O ficheiro \"" + (dir / "cortado.xls").string() + "\" não é um livro Excel (.xls) válido: está danificado."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file.string());
        xls::Workbook book;
        try {
            book.open(c.file);
            ADD_FAILURE() << "opened";
        } catch (const xls::Error &e) {
            EXPECT_EQ(e.kind(), c.kind) << e.what();
            const std::string text = xls::userMessage(e);
            EXPECT_EQ(text.rfind(c.text, 0), 0u) << text;
            EXPECT_NE(text.find("Detalhe: " + e.detail()), std::string::npos) << text;
        }
    }
    xls::Workbook book;
    book.open(dir / "in.xls");
    try {
        book.save(dir / "pasta que falta" / "out.xls");
        ADD_FAILURE() << "saved";
    } catch (const xls::Error &e) {
        EXPECT_EQ(e.kind(), xls::ErrorKind::FileUnwritable);
        EXPECT_EQ(xls::userMessage(e).rfind("Não foi possível gravar o livro Excel no ficheiro \"", 0), 0u);
    }
    try {
        book.setCellText(65537, 1, "fora");
        ADD_FAILURE() << "wrote past the last row";
    } catch (const xls::Error &e) {
        EXPECT_EQ(e.kind(), xls::ErrorKind::SheetLimit);
        EXPECT_NE(xls::userMessage(e).find("65 536 linhas"), std::string::npos);
    }
}

// Paths reach the engine as std::filesystem::path: an accented name is opened,
// saved and read back under its own name.
TEST(XlsWorkbookRead, AccentedFileNameIsOpenedSavedAndReadBack)
{
    ScratchDir dir;
    const std::filesystem::path accented = dir.path() / std::filesystem::path(u8"Relatório ção.xls");
    makeXlwtSample(dir / "in.xls");
    std::filesystem::copy_file(dir / "in.xls", accented);
    xls::Workbook book;
    book.open(accented);
    book.setCellText(2, 3, "Gravado em Relatório ção");
    book.save(accented);
    EXPECT_TRUE(hasFact(xlrdFacts(accented), "cell Dados!C2 Gravado em Relatório ção colour=32767 bold=0"));
    xls::Workbook again;
    again.open(accented);
    EXPECT_EQ(again.cellText(2, 3), "Gravado em Relatório ção");
}

TEST(XlsWorkbookRead, ValuesOfEveryCellKindAsTheImportsReadThem)
{
    ScratchDir dir;
    makeXlwtSample(dir / "in.xls");
    xls::Workbook book;
    book.open((dir / "in.xls").string());
    ASSERT_EQ(book.sheetCount(), 2);
    EXPECT_EQ(book.sheetName(1), "Dados");
    EXPECT_EQ(book.sheetName(2), "Outra");
    EXPECT_EQ(book.activeSheet(), 1);
    struct Case {
        int row, col;
        const char *text;
    } cases[] = {
        {1, 1, "Título"},        {2, 1, "42"},     {2, 2, "3.25"}, {2, 3, "Olá ção"}, {2, 4, "TRUE"}, {2, 5, "-7"},
        {2, 6, "123456789.125"}, {6, 1, "modelo"}, {6, 2, "1.5"},  {6, 4, "junto"},   {6, 5, ""},     {6, 7, ""},
        {9, 1, "rodapé"},        {100, 200, ""}};
    for (const Case &c : cases)
        EXPECT_EQ(book.cellText(c.row, c.col), c.text) << c.row << "," << c.col;
    EXPECT_EQ(book.cellValue(2, 1).kind, xls::CellValue::Kind::Number);
    EXPECT_EQ(book.cellValue(1, 1).kind, xls::CellValue::Kind::Text);
    EXPECT_EQ(book.getRowHeight(6), 600);
}

// What a report needs to fit a row to a wrapped text: how wide a cell's area
// is (its merged cells, its columns) and in which unit (the default font's digit 0).
TEST(XlsWorkbookRead, MergedAreasColumnWidthsAndTheDefaultFont)
{
    ScratchDir dir;
    makeXlwtSample(dir / "in.xls");
    xls::Workbook book;
    book.open((dir / "in.xls").string());
    book.mergeCells(11, 2, 13, 3);
    const struct {
        int row, col;
        xls::CellArea area;
    } areas[] = {{6, 4, {6, 4, 6, 6}}, {6, 6, {6, 4, 6, 6}}, {12, 3, {11, 2, 13, 3}}, {6, 3, {6, 3, 6, 3}}};
    for (const auto &a : areas)
        EXPECT_EQ(book.mergedArea(a.row, a.col), a.area) << a.row << "," << a.col;
    EXPECT_EQ(book.columnWidth(2), 20 * 256);
    EXPECT_EQ(book.columnWidth(3), 4000);
    EXPECT_EQ(book.columnWidth(11), 0);        // hidden
    EXPECT_EQ(book.columnWidth(9), 8 * 256);   // the sheet's standard width
    const xls::Font font = book.defaultFont();
    EXPECT_EQ(font.name, "Arial");
    EXPECT_EQ(font.heightTwips, 200);
}

TEST(XlsWorkbookRead, SavingUntouchedKeepsEverythingXlrdReads)
{
    ScratchDir dir;
    makeXlwtSample(dir / "in.xls");
    xls::Workbook book;
    book.open((dir / "in.xls").string());
    book.save((dir / "out.xls").string());
    EXPECT_EQ(xlrdFacts(dir / "out.xls"), xlrdFacts(dir / "in.xls"));
    // And the saved file reads back the same through the engine.
    xls::Workbook again;
    again.open((dir / "out.xls").string());
    EXPECT_EQ(again.cellText(2, 3), "Olá ção");
    // Saving over the file that was opened, then closing.
    again.setCellText(2, 3, "trocado");
    again.save((dir / "out.xls").string());
    again.close();
    EXPECT_FALSE(again.isOpen());
    EXPECT_TRUE(hasFact(xlrdFacts(dir / "out.xls"), "cell Dados!C2 trocado colour=32767 bold=0"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 2)
        << "no temporary file is left beside the saved one";
}

TEST(XlsWorkbookRead, LibreOfficeWorkbookRoundTrip)
{
    ScratchDir dir;
    std::ofstream(dir / "lista.csv") << "Código;Valor;Data\nA-1;12;01.02.2024\nB-2;0.5;03.04.2024\n";
    run("soffice -env:UserInstallation=file://" + (dir / "lo").string()
        + " --headless --infilter=CSV:59,34,76 --convert-to xls --outdir '" + dir.path().string() + "' '"
        + (dir / "lista.csv").string() + "'");
    xls::Workbook book;
    book.open((dir / "lista.xls").string());
    EXPECT_EQ(book.cellText(1, 1), "Código");
    EXPECT_EQ(book.cellText(2, 2), "12");
    EXPECT_EQ(book.cellText(3, 2), "0.5");
    book.save((dir / "out.xls").string());
    auto facts = xlrdFacts(dir / "out.xls");
    auto before = xlrdFacts(dir / "lista.xls");
    EXPECT_EQ(facts, before);
}
