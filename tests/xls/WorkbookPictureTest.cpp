// Pictures: added to sheets with and without drawings, copied with their rows,
// moved by inserted and deleted rows; checked through LibreOffice's reading.
#include "XlsTestTools.h"
#include "xls/Workbook.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace xlstest;

namespace {

// Pictures and their top-left anchors (1-based row, column) as LibreOffice reads them.
std::string picturesSeenByLibreOffice(const std::filesystem::path& xls, const std::filesystem::path& dir)
{
    auto xlsx = convertWithLibreOffice(xls, "xlsx", dir);
    const char* code =
        "import sys,zipfile,re\n"
        "z=zipfile.ZipFile(sys.argv[1])\n"
        "media=[n for n in z.namelist() if n.startswith('xl/media/')]\n"
        "out=['media=%d'%len(media)]\n"
        "for n in sorted(z.namelist()):\n"
        "  if n.startswith('xl/drawings/drawing') and n.endswith('.xml'):\n"
        "    x=z.read(n).decode()\n"
        "    for m in re.finditer(r'<xdr:from><xdr:col>(\\d+)</xdr:col><xdr:colOff>\\d+</xdr:colOff><xdr:row>(\\d+)</xdr:row>',x):\n"
        "      out.append('%s:%d,%d'%(n.split('/')[-1],int(m.group(2))+1,int(m.group(1))+1))\n"
        "print(' '.join(out))\n";
    std::filesystem::path py = dir / "pictures.py";
    std::ofstream(py) << code;
    std::string result = run(python() + " '" + py.string() + "' '" + xlsx.string() + "'");
    while (!result.empty() && result.back() == '\n') result.pop_back();
    return result;
}

} // namespace

TEST(XlsWorkbookPicture, AddedPicturesMoveAndAreCopiedWithTheirRows)
{
    ScratchDir dir;
    makeXlwtSample(dir / "in.xls");
    xls::Workbook book;
    book.open((dir / "in.xls").string());
    book.addPicture(tinyPng(), 6, 8, 7, 10);       // inside the model row block
    book.addPicture(tinyPng(), 20, 2, 25, 6);      // below it
    book.insertAndCopyRows(6, 6, 7, 2);           // the model row's picture is copied twice
    book.deleteRows(1, 1);                        // and everything moves up one row
    book.save((dir / "out.xls").string());

    EXPECT_EQ(picturesSeenByLibreOffice(dir / "out.xls", dir.path()),
              "media=1 drawing1.xml:5,8 drawing1.xml:21,2 drawing1.xml:6,8 drawing1.xml:7,8");
    // The saved file still opens and reads in xlrd and in the engine.
    EXPECT_TRUE(hasFact(xlrdFacts(dir / "out.xls"), "cell Dados!A5 modelo colour=12 bold=1"));
    xls::Workbook again;
    again.open((dir / "out.xls").string());
    again.addPicture(tinyPng(), 2, 2, 3, 3);
    again.setActiveSheet(2);
    again.addPicture(tinyPng(), 1, 1, 2, 2);
    again.save((dir / "out2.xls").string());
    std::filesystem::create_directories(dir / "second");
    EXPECT_EQ(picturesSeenByLibreOffice(dir / "out2.xls", dir / "second"),
              "media=1 drawing1.xml:5,8 drawing1.xml:21,2 drawing1.xml:6,8 drawing1.xml:7,8 drawing1.xml:2,2 drawing2.xml:1,1");
}

TEST(XlsWorkbookPicture, OnlyPngAndJpegAreTaken)
{
    ScratchDir dir;
    makeXlwtSample(dir / "in.xls");
    xls::Workbook book;
    book.open((dir / "in.xls").string());
    EXPECT_THROW(book.addPicture({'G', 'I', 'F', '8', '9', 'a'}, 1, 1, 2, 2), xls::FormatError);
    EXPECT_THROW(book.addPicture({}, 1, 1, 2, 2), xls::FormatError);
}
