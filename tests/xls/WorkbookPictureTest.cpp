// Pictures: added to sheets with and without drawings, copied with their rows,
// moved by inserted and deleted rows; checked through LibreOffice's reading.
#include "XlsTestTools.h"
#include "xls/Workbook.h"

#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>

using namespace xlstest;

namespace {

// Pictures and their top-left anchors (1-based row, column) as LibreOffice reads them.
std::string picturesSeenByLibreOffice(const std::filesystem::path &xls, const std::filesystem::path &dir)
{
    // The saved workbook is converted to .xlsx so that its drawings can be read as XML parts of a
    // zip. The path this returns is what the script below opens.
    auto xlsx = convertWithLibreOffice(xls, "xlsx", dir);
    // The script prints "media=N", then for each drawing part, in sorted name order, its chart
    // count and the top-left cell of every anchor it finds. The 0-based column and row are turned
    // into a 1-based row then column, so col 7, row 4 prints as "drawingN.xml:5,8".
    const char *code =
        "import sys,zipfile,re\n"
        "z=zipfile.ZipFile(sys.argv[1])\n"
        "media=[n for n in z.namelist() if n.startswith('xl/media/')]\n"
        "out=['media=%d'%len(media)]\n"
        "for n in sorted(z.namelist()):\n"
        "  if n.startswith('xl/drawings/drawing') and n.endswith('.xml'):\n"
        "    x=z.read(n).decode()\n"
        "    out.append('%s:charts=%d'%(n.split('/')[-1],x.count('<c:chart ')))\n"
        "    for m in "
        "re.finditer(r'<xdr:from><xdr:col>(\\d+)</xdr:col><xdr:colOff>\\d+</xdr:colOff><xdr:row>(\\d+)</xdr:row>',x):\n"
        "      out.append('%s:%d,%d'%(n.split('/')[-1],int(m.group(2))+1,int(m.group(1))+1))\n"
        "print(' '.join(out))\n";
    // The script is written into the scratch folder and run with the .xlsx path as its one
    // argument.
    std::filesystem::path py = dir / "pictures.py";
    std::ofstream(py) << code;
    std::string result = run(python() + " '" + py.string() + "' '" + xlsx.string() + "'");
    // print ends with a newline, which is stripped so the result compares equal to the one-line
    // expectations.
    while (!result.empty() && result.back() == '\n')
        result.pop_back();
    return result;
}

}   // namespace

TEST(XlsWorkbookPicture, AddedPicturesMoveAndAreCopiedWithTheirRows)
{
    ScratchDir dir;
    makeXlwtSample(dir / "in.xls");
    xls::Workbook book;
    book.open((dir / "in.xls").string());
    // The anchor runs from row 6, column 8 to row 7, column 10. It starts on the model row, so
    // insertAndCopyRows carries it along with the copies.
    book.addPicture(tinyPng(), 6, 8, 7, 10);    // inside the model row block
    book.addPicture(tinyPng(), 20, 2, 25, 6);   // below it
    book.insertAndCopyRows(6, 6, 7, 2);         // the model row's picture is copied twice
    // Traced: the model picture stays at 6,8 and its two copies land at 7,8 and 8,8. The picture
    // at 20,2 is pushed to 22,2 by the two new rows. Deleting row 1 then gives 5,8, 6,8, 7,8 and
    // 21,2, which is the expected line. The original picture and the one below are listed before
    // the copies.
    book.deleteRows(1, 1);                      // and everything moves up one row
    book.save((dir / "out.xls").string());

    // media=1 while there are four anchors: the expected file holds the picture bytes once.
    EXPECT_EQ(picturesSeenByLibreOffice(dir / "out.xls", dir.path()),
              "media=1 drawing1.xml:charts=0 drawing1.xml:5,8 drawing1.xml:21,2 drawing1.xml:6,8 drawing1.xml:7,8");
    // The saved file still opens and reads in xlrd and in the engine.
    EXPECT_TRUE(hasFact(xlrdFacts(dir / "out.xls"), "cell Dados!A5 modelo colour=12 bold=1"));
    xls::Workbook again;
    again.open((dir / "out.xls").string());
    // The reopened book adds a picture to sheet 1, after its existing anchors. It then adds one to
    // sheet 2, which had no drawing, so a second drawing part with its own anchor is expected.
    again.addPicture(tinyPng(), 2, 2, 3, 3);
    again.setActiveSheet(2);
    again.addPicture(tinyPng(), 1, 1, 2, 2);
    again.save((dir / "out2.xls").string());
    std::filesystem::create_directories(dir / "second");
    EXPECT_EQ(picturesSeenByLibreOffice(dir / "out2.xls", dir / "second"),
              "media=1 drawing1.xml:charts=0 drawing1.xml:5,8 drawing1.xml:21,2 drawing1.xml:6,8 drawing1.xml:7,8 "
              "drawing1.xml:2,2 drawing2.xml:charts=0 drawing2.xml:1,1");
}

TEST(XlsWorkbookPicture, OnlyPngAndJpegAreTakenAndOnlyOffsetsWithinTheirRow)
{
    ScratchDir dir;
    makeXlwtSample(dir / "in.xls");
    xls::Workbook book;
    book.open((dir / "in.xls").string());
    // A GIF header and empty bytes are both refused as FormatError before anything is added.
    EXPECT_THROW(book.addPicture({'G', 'I', 'F', '8', '9', 'a'}, 1, 1, 2, 2), xls::FormatError);
    EXPECT_THROW(book.addPicture({}, 1, 1, 2, 2), xls::FormatError);
    // A seventh argument of 256 or of -1 is refused with std::invalid_argument rather than
    // FormatError.
    EXPECT_THROW(book.addPicture(tinyPng(), 1, 1, 2, 2, 256), std::invalid_argument);
    EXPECT_THROW(book.addPicture(tinyPng(), 1, 1, 2, 2, -1), std::invalid_argument);
}

TEST(XlsWorkbookPicture, LibreOfficeWorkbookKeepsItsPictureAndChartWhileRowsMove)
{
    ScratchDir dir;
    // The source is built as .xlsx and converted by LibreOffice, so the engine reads an .xls
    // written by LibreOffice with a picture, a chart, a comment and names. fonte.xlsx.png, read
    // below, lies beside it.
    run(python() + " " + script("make_openpyxl_source.py") + " '" + (dir / "fonte.xlsx").string() + "'");
    std::filesystem::path xls = convertWithLibreOffice(dir / "fonte.xlsx", "xls", dir.path());
    xls::Workbook book;
    book.open(xls.string());
    EXPECT_EQ(book.cellText(2, 4), "item 2x") << "a formula's text result";
    EXPECT_EQ(book.cellText(13, 2), "97.5");
    // Rows 2..3 are copied twice at row 4, adding four rows. The picture goes from F6 to F10 and
    // the chart from H15 to H19. Deleting row 2 brings them to F9 and H18, which the expectation
    // writes as "9,6" and "18,8".
    book.insertAndCopyRows(2, 3, 4, 2);   // four rows at row 4: the picture (F6) and chart (H15) move down
    book.deleteRows(2, 1);                // and one up
    book.addPicture(readBytes(dir / "fonte.xlsx.png"), 30, 2, 34, 4);
    book.save((dir / "editado.xls").string());

    std::filesystem::create_directories(dir / "lido");
    EXPECT_EQ(picturesSeenByLibreOffice(dir / "editado.xls", dir / "lido"),
              "media=1 drawing1.xml:charts=1 drawing1.xml:18,8 drawing1.xml:9,6 drawing1.xml:30,2");
    std::string names = run(python()
                            + " -c \"import sys,zipfile,re; print(re.findall(r'<definedName[^>]*>([^<]*)<', "
                              "zipfile.ZipFile(sys.argv[1]).read('xl/workbook.xml').decode()))\" '"
                            + (dir / "lido" / "editado.xlsx").string() + "'");
    // The print area ends at row 23 after the net gain of three rows (four inserted, one deleted).
    EXPECT_NE(names.find("$A$1:$G$23"), std::string::npos) << "the print area grew with the rows: " << names;
    std::string comments = run(
        python()
        + " -c \"import sys,zipfile,re; z=zipfile.ZipFile(sys.argv[1]); "
          "print([re.findall(r' ref=.([A-Z0-9]+)', z.read(n).decode()) for n in z.namelist() if 'comments' in n])\" '"
        + (dir / "lido" / "editado.xlsx").string() + "'");
    // Deleting row 2 moves the comment anchored at C3 up to C2.
    EXPECT_NE(comments.find("'C2'"), std::string::npos) << "the comment of C3 follows its cell up: " << comments;
    std::string values = sheetCsvByLibreOffice(dir / "editado.xls", 1, dir / "lido");
    EXPECT_NE(values.find("item 11,16.5,33,item 11x"), std::string::npos) << values;
    EXPECT_NE(values.find(",109.5,"), std::string::npos) << "the sum grew with the copied rows: " << values;
    std::string second = sheetCsvByLibreOffice(dir / "editado.xls", 2, dir / "lido");
    // B5 moves to B9 with the four new rows and back to B8 with the deletion. Dois!A1's reference
    // follows it.
    EXPECT_EQ(second.substr(0, second.find('\n')), "8.5") << "Dois!A1 follows its cell B5 (7.5) to B8";
}
