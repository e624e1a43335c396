// Photographs as the photo reports add them: large JPEGs (the drawing group then
// spans many CONTINUE records), several on one sheet, on a sheet that had no
// drawing beside one that had, and in a workbook that had no drawings at all.
#include "Pictures.h"
#include "ForeignSamples.h"
#include "tests/support/XlsReaders.h"
#include "xls/Workbook.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace xlsreaders;

namespace {

// A picture and the cell block it is stretched over, given to addPicture in the engine's numbering
// from 1.
struct Placed {
    int sheet;                                  // from 1
    int firstRow, firstCol, lastRow, lastCol;   // from 1
    std::vector<std::uint8_t> bytes;
};

// Parameterised by the sample's file name.
class Photos : public testing::TestWithParam<const char *> {};

TEST_P(Photos, LargeJpegsOnEverySheetReadBackByteForByte)
{
    const QString source = foreign::samplePath(QString::fromUtf8(GetParam()));
    // Readings of the unchanged sample: the existing picture hashes and the per-sheet counts that
    // the checks add to.
    const Workbook poiBefore = readWithPoi(source);
    ASSERT_TRUE(poiBefore.ok()) << poiBefore.error.toStdString();
    const LibreOfficeView loBefore = convertWithLibreOffice(source, Pdf::Skip);
    ASSERT_TRUE(loBefore.ok()) << loBefore.error.toStdString();

    // Three pictures go below the samples' content on the first sheet; a fourth goes on the second
    // sheet only when the sample has one.
    std::vector<Placed> placed{
        {1, 60, 1, 75, 5, pictures::photo(150)},
        {1, 60, 7, 75, 11, pictures::photo(400)},
        {1, 80, 1, 100, 8, pictures::png(900, 700)},
    };
    if (poiBefore.sheets.size() > 1)
        placed.push_back({2, 10, 2, 30, 9, pictures::photo(250)});
    // photo(400) should be far above 200,000 bytes; this confirms the JPEG really spans many
    // records.
    ASSERT_GT(placed[1].bytes.size(), 200'000u) << "a photograph's size, many times a record's 8,224 bytes";

    QTemporaryDir dir;
    const QString saved = dir.filePath(QStringLiteral("photos.xls"));
    {
        xls::Workbook book;
        book.open(source.toStdString());
        for (const Placed &p : placed) {
            // Each picture is added after making its sheet active.
            book.setActiveSheet(p.sheet);
            book.addPicture(p.bytes, p.firstRow, p.firstCol, p.lastRow, p.lastCol);
        }
        book.save(saved.toStdString());
    }

    const AllReaders after = readWithAll(saved);
    ASSERT_TRUE(after.xlrd.ok()) << after.xlrd.error.toStdString();
    ASSERT_TRUE(after.poi.ok()) << after.poi.error.toStdString();
    ASSERT_TRUE(after.libreOffice.ok()) << after.libreOffice.error.toStdString();
    EXPECT_EQ(officeArtProblems(after.poi).join(QLatin1Char('\n')).toStdString(), "");

    // Every picture's bytes are in the workbook's store, after the ones it had.
    QStringList expectedHashes = poiBefore.pictureHashes;
    // New hashes are expected after the sample's own, in the order the pictures were added.
    for (const Placed &p : placed)
        expectedHashes << pictures::sha1(p.bytes);
    EXPECT_EQ(after.poi.pictureHashes.join(QLatin1Char(' ')).toStdString(),
              expectedHashes.join(QLatin1Char(' ')).toStdString());

    int pdfPicturesExpected = 0;
    for (qsizetype s = 0; s < after.poi.sheets.size(); ++s) {
        SCOPED_TRACE(after.poi.sheets[s].name.toStdString());
        QList<const Placed *> mine;
        // Placed.sheet counts from 1 and s from 0, hence s + 1.
        for (const Placed &p : placed)
            if (p.sheet == s + 1)
                mine << &p;
        // Where POI sees the sheet's drawings (it stops at a chart), it sees each picture where it was put.
        if (poiBefore.sheets[s].charts == 0) {
            const QList<Shape> shapes = after.poi.sheets[s].pictures();
            ASSERT_EQ(shapes.size(), poiBefore.sheets[s].pictures().size() + mine.size());
            for (qsizetype i = 0; i < mine.size(); ++i) {
                // The new pictures are taken as the last mine.size() shapes, in the order they
                // were added: with one old picture and three new ones, these are shapes 1 to 3.
                const Shape &shape = shapes[shapes.size() - mine.size() + i];
                const Placed &p = *mine[i];
                // Converted to reader numbering from 0: the first photo's block 60,1 to 75,5 must
                // read as 59,0 to 74,4.
                EXPECT_EQ(shape.anchor, (Merge{p.firstRow - 1, p.firstCol - 1, p.lastRow - 1, p.lastCol - 1}));
                EXPECT_EQ(shape.offsets, (QList<int>{0, 0, 0, 0}));
                EXPECT_EQ(shape.anchorType, 2) << "moves with its cells, keeps its size";
                EXPECT_EQ(shape.sha1, pictures::sha1(p.bytes));
            }
        }
        // LibreOffice's count is checked on every sheet, whether or not it has charts, against its
        // own count before the change.
        EXPECT_EQ(after.libreOffice.sheets[s].pictures(), loBefore.sheets[s].pictures() + mine.size());
        for (const Placed *p : mine) {
            const auto anchoredHere = [&](const LibreOfficeShape &shape) {
                return shape.anchorRow == p->firstRow - 1 && shape.anchorCol == p->firstCol - 1;
            };
            EXPECT_TRUE(std::any_of(after.libreOffice.sheets[s].shapes.begin(),
                                    after.libreOffice.sheets[s].shapes.end(), anchoredHere))
                << "LibreOffice has no picture at R" << p->firstRow << "C" << p->firstCol;
        }
        // Counted from LibreOffice's totals after saving, old pictures included. The PDF may hold
        // more, since a picture that crosses a page break is drawn on each page.
        pdfPicturesExpected += after.libreOffice.sheets[s].pictures();
    }
    EXPECT_GE(after.libreOffice.pdfImages, pdfPicturesExpected);
}

INSTANTIATE_TEST_SUITE_P(ForeignSamples, Photos,
                         testing::Values("libreoffice-chart-picture-formats.xls", "poi-pictures-formats-two-sheets.xls",
                                         "xlwt-formats-merges-bitmap.xls", "xlwt-cell-records.xls"),
                         [](const auto &info) {
                             // Test names allow only letters, digits and underscores:
                             // xlwt-cell-records.xls becomes xlwt_cell_records.
                             return QString::fromUtf8(info.param)
                                 .section(QLatin1Char('.'), 0, 0)
                                 .replace(QLatin1Char('-'), QLatin1Char('_'))
                                 .toStdString();
                         });

}   // namespace
