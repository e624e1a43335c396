// Reading workbooks written by another program (xlwt), and writing them back
// unchanged as far as an independent reader (xlrd) can tell.
#include "XlsTestTools.h"
#include "tests/support/Portuguese.h"
#include "xls/ErrorText.h"
#include "xls/Workbook.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <set>

using namespace xlstest;

// A missing path throws xls::Error with English what() text quoting the path, kind FileMissing and
// file() equal to the path given. The book stays closed.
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

// Each error reaches users as one Portuguese text naming the file, what is
// wrong and, after "Detalhe:", the engine's reason in Portuguese; the engine's
// English words are left for the technical part of the report.
TEST(XlsWorkbookRead, ErrorsReadInPortugueseWithTheFileAndTheReason)
{
    ScratchDir dir;
    makeXlwtSample(dir / "in.xls");
    const std::vector<std::uint8_t> good = readBytes(dir / "in.xls");
    // Six hundred bytes of 'a' lack the compound-document structure, so they are expected as
    // NotAWorkbook rather than Damaged.
    writeBytes(dir / "texto.xls", std::vector<std::uint8_t>(600, 'a'));
    // The first 1100 bytes of a valid sample start like a workbook but break off. They are
    // expected as Damaged, unlike the text file.
    writeBytes(dir / "cortado.xls", std::vector<std::uint8_t>(good.begin(), good.begin() + 1100));
    // name is captured by value because the outer lambda's parameter ends with its call, while the
    // returned action runs later inside the loop. dir outlives every case, so a reference to it is
    // enough.
    const auto opened = [&](const char *name) { return [&, name](xls::Workbook &book) { book.open(dir / name); }; };
    // edit is copied into the returned action for the same reason. The sample opens first, so the
    // error comes from the edit and not from open.
    const auto sampleOpen = [&](const std::function<void(xls::Workbook &)> &edit) {
        return [&, edit](xls::Workbook &book) {
            book.open(dir / "in.xls");
            edit(book);
        };
    };
    // An opening quote plus the scratch folder: a prefix for messages that quote any file inside
    // it.
    const std::string quoted = "\"" + dir.path().string();
    struct Case {
        const char *what;
        std::function<void(xls::Workbook &)> fail;
        xls::ErrorKind kind;
        std::string text;     // how the message starts
        std::string reason;   // after "Detalhe: "
    };
    // Row 0 and row 65537 are worded differently. For row 0 the reason gives the sheet's range.
    // For row 65537 the limit of 65 536 rows is in the text and the reason only names the row.
    const Case cases[] = {
        {"missing file", opened("falta.xls"), xls::ErrorKind::FileMissing, "Não foi encontrado o ficheiro " + quoted,
         "não existe nenhum ficheiro com esse nome nessa pasta"},
        {"text file", opened("texto.xls"), xls::ErrorKind::NotAWorkbook,
         "O ficheiro \"" + (dir / "texto.xls").string() + "\" não é um livro Excel (.xls) válido.",
         "o ficheiro não tem a estrutura de documento composto (OLE2) dos livros do Excel 97-2003"},
        {"cut file", opened("cortado.xls"), xls::ErrorKind::Damaged,
         "O ficheiro \"" + (dir / "cortado.xls").string() + "\" não é um livro Excel (.xls) válido: está danificado.",
         "a estrutura de documento composto (OLE2) do ficheiro está danificada ou incompleta"},
        {"missing folder", sampleOpen([&](xls::Workbook &book) { book.save(dir / "pasta que falta" / "out.xls"); }),
         xls::ErrorKind::FileUnwritable, "Não foi possível gravar o livro Excel no ficheiro " + quoted,
         "a pasta não existe"},
        {"row 0", sampleOpen([](xls::Workbook &book) { book.setCellText(0, 1, "fora"); }), xls::ErrorKind::SheetLimit,
         "O livro Excel (.xls) não comporta a operação", "a linha 0 fica fora da folha, que vai da linha 1 à 65 536"},
        {"row 65537", sampleOpen([](xls::Workbook &book) { book.setCellText(65537, 1, "fora"); }),
         xls::ErrorKind::SheetLimit,
         "O livro Excel (.xls) não comporta a operação: uma folha tem no máximo 65 536 linhas",
         "a linha 65537 fica fora da folha"},
        {"column 257", sampleOpen([](xls::Workbook &book) { book.setCellInteger(1, 257, 1); }),
         xls::ErrorKind::SheetLimit, "O livro Excel (.xls) não comporta a operação",
         "a coluna 257 fica fora da folha, que vai da coluna 1 à 256"},
        {"picture of another kind",
         sampleOpen([](xls::Workbook &book) { book.addPicture(std::vector<std::uint8_t>(64, 'G'), 1, 1, 3, 3); }),
         xls::ErrorKind::BadPicture, "A imagem não é PNG nem JPEG", "o conteúdo da imagem não é PNG nem JPEG"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh Workbook per case, so one failed open or edit leaves nothing for the next case.
        xls::Workbook book;
        try {
            c.fail(book);
            ADD_FAILURE() << "no error";
        } catch (const xls::Error &e) {
            EXPECT_EQ(e.kind(), c.kind) << e.what();
            const std::string text = xls::userMessage(e);
            // rfind with position 0 returns 0 only when c.text is a prefix of the message.
            EXPECT_EQ(text.rfind(c.text, 0), 0u) << text;
            // The reason has to follow "Detalhe: " at the start of a line, after the user-facing
            // text.
            EXPECT_NE(text.find("\nDetalhe: " + c.reason), std::string::npos) << text;
            EXPECT_TRUE(testsupport::readsPortuguese(text));
        }
    }
}

// Paths reach the engine as std::filesystem::path: an accented name is opened,
// saved and read back under its own name.
TEST(XlsWorkbookRead, AccentedFileNameIsOpenedSavedAndReadBack)
{
    ScratchDir dir;
    // The u8 literal keeps the accented name as a path, so open and save receive it as
    // std::filesystem::path with no narrow-string conversion.
    const std::filesystem::path accented = dir.path() / std::filesystem::path(u8"Relatório ção.xls");
    makeXlwtSample(dir / "in.xls");
    std::filesystem::copy_file(dir / "in.xls", accented);
    xls::Workbook book;
    book.open(accented);
    book.setCellText(2, 3, "Gravado em Relatório ção");
    // Saving over the very file that was opened.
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
    // Sheets are numbered from 1, and the first sheet is active after opening.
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
    // The model row's height, 600, is what later edits copy and double.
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
    // The arguments are top row, left column, bottom row, right column. Any cell inside the merge,
    // such as 12,3, reports the whole area, and an unmerged cell such as 6,3 reports itself alone.
    book.mergeCells(11, 2, 13, 3);
    const struct {
        int row, col;
        xls::CellArea area;
    } areas[] = {{6, 4, {6, 4, 6, 6}}, {6, 6, {6, 4, 6, 6}}, {12, 3, {11, 2, 13, 3}}, {6, 3, {6, 3, 6, 3}}};
    for (const auto &a : areas)
        EXPECT_EQ(book.mergedArea(a.row, a.col), a.area) << a.row << "," << a.col;
    // Widths are in 1/256 of the default font's digit 0, so 20 * 256 is twenty characters.
    EXPECT_EQ(book.columnWidth(2), 20 * 256);
    EXPECT_EQ(book.columnWidth(3), 4000);
    // A hidden column reports 0.
    EXPECT_EQ(book.columnWidth(11), 0);        // hidden
    // A column with no width of its own gets the sheet's standard width, here 8 characters, 2048.
    EXPECT_EQ(book.columnWidth(9), 8 * 256);   // the sheet's standard width
    const xls::Font font = book.defaultFont();
    EXPECT_EQ(font.name, "Arial");
    // heightTwips 200 is 10 points.
    EXPECT_EQ(font.heightTwips, 200);
}

TEST(XlsWorkbookRead, SavingUntouchedKeepsEverythingXlrdReads)
{
    ScratchDir dir;
    makeXlwtSample(dir / "in.xls");
    xls::Workbook book;
    book.open((dir / "in.xls").string());
    book.save((dir / "out.xls").string());
    // The whole list of xlrd facts must match, not a sample of them, so an untouched save loses
    // nothing xlrd reads.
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
    // Only in.xls and out.xls may remain, so a save that goes through a temporary file must remove
    // or rename it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 2)
        << "no temporary file is left beside the saved one";
}

// A save puts its file in the place of what the name held: a file or a link
// to one is replaced, a folder stays and the save fails; nothing is left beside.
TEST(XlsWorkbookRead, SavingInThePlaceOfAFileALinkOrAFolder)
{
    ScratchDir dir;
    makeXlwtSample(dir / "in.xls");
    std::filesystem::create_directory(dir / "pasta");
    writeBytes(dir / "antigo.xls", std::vector<std::uint8_t>(600, 'a'));
    std::filesystem::create_symlink(dir / "antigo.xls", dir / "atalho.xls");
    const auto names = [&] {
        std::set<std::string> all;
        for (const auto &entry : std::filesystem::directory_iterator(dir.path()))
            all.insert(entry.path().filename().string());
        return all;
    };
    // The folder's names before any save, compared at the end: saves replace entries but never add
    // any.
    const std::set<std::string> before = names();
    xls::Workbook book;
    book.open(dir / "in.xls");
    book.setCellText(2, 3, "gravado");
    for (const char *name : {"antigo.xls", "atalho.xls"}) {
        SCOPED_TRACE(name);
        book.save(dir / name);
        // The link itself is replaced by a regular file holding the saved workbook.
        EXPECT_FALSE(std::filesystem::is_symlink(dir / name));
        EXPECT_TRUE(hasFact(xlrdFacts(dir / name), "cell Dados!C2 gravado colour=32767 bold=0"));
    }
    // A folder under the name is not replaced: the save throws and the folder is still there.
    EXPECT_THROW(book.save(dir / "pasta"), xls::Error);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "pasta"));
    EXPECT_EQ(names(), before);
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
    // The engine's untouched save of a LibreOffice-written file reads in xlrd exactly as the file
    // it was opened from.
    EXPECT_EQ(facts, before);
}
