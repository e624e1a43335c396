// Workbooks that LibreOffice, Apache POI and xlwt wrote, changed through every
// operation of the engine, saved, and read back by xlrd, POI and LibreOffice:
// what they read must be what the engine was told to write, and everything it
// was not told to touch must still be there.
#include "ExpectedSheet.h"
#include "ForeignSamples.h"
#include "Pictures.h"
#include "tests/support/XlsReaders.h"
#include "xls/Workbook.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <iostream>

#include <gtest/gtest.h>

using namespace xlsreaders;

namespace {

struct FormulaAfter {
    int sheet, row, col;   // from 0, where the formula sits after the changes
    const char *text;      // as POI writes it
};

// The row changes made on sheet 1 of a sample (rows from 1, as the engine counts).
struct Plan {
    const char *sample;
    int copyFirst, copyLast, copyDest, copyCount;
    int deleteRow;   // deleted after the copies are in, with the rows below it up to deleteCount
    std::vector<FormulaAfter> formulas;
    std::vector<const char *> names;   // defined names after the changes, "name=refersTo"
    int deleteCount = 1;
};

const std::vector<Plan> &plans()
{
    static const std::vector<Plan> all{
        {"libreoffice-chart-picture-formats.xls",
         4,
         5,
         10,
         3,
         9,
         {{0, 3, 4, "A4&\" x\"&B4"},      // an original, above the changes
          {0, 8, 4, "A9&\" x\"&B9"},      // the first copy follows its row
          {0, 13, 4, "A14&\" x\"&B14"},   // the last copy
          {0, 14, 1, "SUM(B4:B8)"},       // the totals moved down, the range above them did not
          {0, 14, 3, "B15>100"},          // a reference into the moved rows moved with them
          {1, 0, 1, "SUM(Mapa!B4:B8)"},
          {1, 1, 1, "Mapa!A5"}},
         {}},
        {"poi-pictures-formats-two-sheets.xls",
         5,
         5,
         6,
         2,
         4,
         {{0, 8, 2, "SUM(C4:C7)"},          // copies inside the range widen it, the deletion narrows it
          {0, 8, 3, "#REF!&\"/\"&#REF!"},   // its cells were deleted
          {1, 0, 1, "SUM(Equipamentos!C4:C7)"},
          {1, 1, 1, "Equipamentos!#REF!"}},
         {"Quantidades=Equipamentos!$C$4:$C$7"}},
        // A block holding a picture, a merge, a page break and formulas, copied below everything.
        {"poi-pictures-formats-two-sheets.xls",
         8,
         13,
         20,
         2,
         19,
         {{0, 7, 2, "SUM(C4:C6)"},
          {0, 18, 3, "A16&\"/\"&B16"},
          {0, 24, 2, "SUM(C21:C23)"},   // copied 18 rows down, then moved up by the deletion
          {1, 0, 1, "SUM(Equipamentos!C4:C6)"}},
         {"Quantidades=Equipamentos!$C$4:$C$6"}},
        // Deleted rows take their picture, merge, page break and formulas with them.
        {"poi-pictures-formats-two-sheets.xls",
         4,
         4,
         5,
         1,
         8,
         {{1, 0, 1, "SUM(Equipamentos!C4:C7)"}, {1, 1, 1, "Equipamentos!B4"}},
         {"Quantidades=Equipamentos!$C$4:$C$7"},
         6},
        {"xlwt-formats-merges-bitmap.xls", 4, 5, 7, 2, 2, {{0, 12, 2, "SUM(C3:C5)"}}, {}},
        {"xlwt-cell-records.xls",
         1,
         9,
         10,
         1,
         1,
         {{0, 3, 0, "A1*2"},
          {0, 3, 1, "#REF!&\"!\""},
          {0, 7, 0, "SUM(A1:A3)"},
          {0, 12, 0, "A10*2"},   // the copy's references follow the copy
          {0, 12, 1, "A9&\"!\""},
          {0, 16, 0, "SUM(A10:A12)"}},
         {}},
    };
    return all;
}

// Rows below everything the samples hold, for the new merge, break, height and pictures.
constexpr int kFreeRow = 40;

// The same changes, told to the engine and to the expectation of each reader.
class Changes {
public:
    Changes(const Plan &plan, const Workbook &xlrdBefore, const Workbook &poiBefore)
        : m_plan(plan), m_xlrd(xlrdBefore.sheets.value(0)), m_poi(poiBefore.sheets.value(0))
    {}

    void apply(xls::Workbook &book)
    {
        book.setActiveSheet(1);
        book.insertAndCopyRows(m_plan.copyFirst, m_plan.copyLast, m_plan.copyDest, m_plan.copyCount);
        book.deleteRows(m_plan.deleteRow, m_plan.deleteCount);
        forBoth([&](ExpectedSheet &e) {
            e.insertCopies(m_plan.copyFirst - 1, m_plan.copyLast - 1, m_plan.copyDest - 1, m_plan.copyCount);
            e.deleteRows(m_plan.deleteRow - 1, m_plan.deleteCount);
        });
        const int copy = m_plan.copyDest - (m_plan.deleteRow < m_plan.copyDest ? m_plan.deleteCount : 0);
        copyRow = copy;

        book.setCellText(copy, 1, "Extintor ç/ã ✓");
        book.setCellInteger(copy, 2, 123456789012);
        book.setCellNumber(copy, 3, -0.125);
        book.setCellText(kFreeRow, 1, "Bloco novo");
        forBoth([&](ExpectedSheet &e) {
            e.write(copy - 1, 0, QStringLiteral("text"), QStringLiteral("Extintor ç/ã ✓"));
            e.write(copy - 1, 1, QStringLiteral("number"), 123456789012.0);
            e.write(copy - 1, 2, QStringLiteral("number"), -0.125);
            e.write(kFreeRow - 1, 0, QStringLiteral("text"), QStringLiteral("Bloco novo"));
        });

        xls::CellFormat format = book.getCellFormatDef(copy, 1);
        format.font.setBold(true);
        redIndex = book.nearestColorIndex(255, 0, 0);
        format.font.colorIndex = static_cast<std::uint16_t>(redIndex);
        redBold = book.addFormat(format);
        redBoldAgain = book.addFormat(format);
        book.setCellFormat(copy, 1, redBold);
        forBoth([&](ExpectedSheet &e) {
            if (Cell *c = e.cell(copy - 1, 0)) {
                c->bold = true;
                c->fontColour = redIndex;
            }
        });
        existingAgain = book.addFormat(book.getCellFormatDef(copy, 2));

        book.mergeCells(kFreeRow, 1, kFreeRow + 1, 3);
        book.insertHPageBreak(kFreeRow + 3);
        book.setRowHeight(kFreeRow + 3, 700);
        heightRead = book.getRowHeight(kFreeRow + 3);
        book.addPicture(pictures::png(64, 40), kFreeRow + 5, 1, kFreeRow + 9, 3);
        book.addPicture(pictures::jpeg(80, 60), kFreeRow + 5, 5, kFreeRow + 9, 7);
        forBoth([&](ExpectedSheet &e) {
            e.sheet.merges << Merge{kFreeRow - 1, 0, kFreeRow, 2};
            e.sheet.rowBreaks << kFreeRow + 2;
            e.setRowHeight(kFreeRow + 2, 700);
        });
        Shape png{QStringLiteral("HSSFPicture"),
                  8,
                  {kFreeRow + 4, 0, kFreeRow + 8, 2},
                  {0, 0, 0, 0},
                  2,
                  QStringLiteral("image/png"),
                  int(pictures::png(64, 40).size()),
                  pictures::sha1(pictures::png(64, 40))};
        Shape jpeg{QStringLiteral("HSSFPicture"),
                   8,
                   {kFreeRow + 4, 4, kFreeRow + 8, 6},
                   {0, 0, 0, 0},
                   2,
                   QStringLiteral("image/jpeg"),
                   int(pictures::jpeg(80, 60).size()),
                   pictures::sha1(pictures::jpeg(80, 60))};
        // POI 4.0 stops reading a sheet's drawings at its first chart (even in
        // files LibreOffice writes): there, LibreOffice alone sees the new pictures.
        if (m_poi.sheet.charts == 0)
            m_poi.sheet.shapes << png << jpeg;

        if (book.sheetCount() > 1)
            book.setActiveSheet(2);
    }

    const ExpectedSheet &xlrd() const { return m_xlrd; }
    const ExpectedSheet &poi() const { return m_poi; }

    int copyRow = 0;
    int redIndex = -1, redBold = -1, redBoldAgain = -2, existingAgain = -2, heightRead = -1;

private:
    template<typename F>
    void forBoth(F f)
    {
        f(m_xlrd);
        f(m_poi);
    }

    const Plan &m_plan;
    ExpectedSheet m_xlrd;
    ExpectedSheet m_poi;
};

// The untouched second sheet reads as before, but for the formulas the plan names.
QStringList secondSheetDifferences(const Sheet &before, const Sheet &after)
{
    QStringList out;
    if (before.cells.size() != after.cells.size())
        out << QStringLiteral("second sheet: %1 cells, had %2").arg(after.cells.size()).arg(before.cells.size());
    for (const Cell &b : before.cells) {
        const Cell *a = after.cell(b.row, b.col);
        if (!a || a->type != b.type || a->text() != b.text() || a->formatSignature() != b.formatSignature())
            out << QStringLiteral("second sheet R%1C%2 changed").arg(b.row).arg(b.col);
    }
    if (before.merges != after.merges || before.rowBreaks != after.rowBreaks
        || before.columnWidths != after.columnWidths)
        out << QStringLiteral("second sheet layout changed");
    return out;
}

class RoundTrip : public testing::TestWithParam<Plan> {};

TEST_P(RoundTrip, EveryOperationReadsBackInXlrdPoiAndLibreOffice)
{
    const Plan &plan = GetParam();
    const QString source = foreign::samplePath(QString::fromUtf8(plan.sample));
    const AllReaders before = readWithAll(source);
    ASSERT_TRUE(before.xlrd.ok() && before.poi.ok() && before.libreOffice.ok())
        << before.xlrd.error.toStdString() << before.poi.error.toStdString() << before.libreOffice.error.toStdString();

    QTemporaryDir dir;
    const QString saved = dir.filePath(QStringLiteral("changed.xls"));
    Changes changes(plan, before.xlrd, before.poi);
    {
        xls::Workbook book;
        book.open(source.toStdString());
        changes.apply(book);
        book.save(saved.toStdString());
    }
    EXPECT_EQ(changes.redIndex, 10) << "pure red is palette entry 10 in every sample";
    EXPECT_EQ(changes.redBold, changes.redBoldAgain) << "an equal format is reused";
    // Writers repeat formats (xlwt writes equal XFs): any equal one the file holds will do.
    EXPECT_LT(changes.existingAgain, before.xlrd.xfCount) << "a format the file holds is found, not added";
    EXPECT_EQ(changes.heightRead, 700);

    const AllReaders after = readWithAll(saved);
    // A failed round trip leaves its file behind for a look with other tools.
    const auto keep = qScopeGuard([&] {
        if (HasFailure()) {
            const QString kept =
                QDir::temp().filePath(QStringLiteral("tarnelo-roundtrip-") + QString::fromUtf8(plan.sample));
            QFile::remove(kept);
            QFile::copy(saved, kept);
            std::cerr << "changed workbook kept as " << kept.toStdString() << "\n";
        }
    });
    ASSERT_TRUE(after.xlrd.ok()) << after.xlrd.error.toStdString();
    ASSERT_TRUE(after.poi.ok()) << after.poi.error.toStdString();
    ASSERT_TRUE(after.libreOffice.ok()) << after.libreOffice.error.toStdString();

    // xlrd and POI: the changed sheet is what the changes make of the original.
    EXPECT_EQ(changes.xlrd().differences(after.xlrd.sheets.value(0), false).join(QLatin1Char('\n')).toStdString(), "");
    EXPECT_EQ(changes.poi().differences(after.poi.sheets.value(0), true).join(QLatin1Char('\n')).toStdString(), "");
    EXPECT_EQ(officeArtProblems(after.poi).join(QLatin1Char('\n')).toStdString(), "");
    EXPECT_EQ(after.xlrd.xfCount, before.xlrd.xfCount + 1) << "one format added, however often it was asked for";
    EXPECT_EQ(after.xlrd.sheetNames().join(QLatin1Char(',')).toStdString(),
              before.xlrd.sheetNames().join(QLatin1Char(',')).toStdString());
    const int active = before.xlrd.sheets.size() > 1 ? 1 : 0;
    EXPECT_EQ(after.xlrd.activeSheet, active);
    EXPECT_EQ(after.poi.activeSheet, active);
    for (const Workbook *w : {&after.xlrd, &after.poi}) {
        const Cell *red = w->sheets.value(0).cell(changes.copyRow - 1, 0);
        ASSERT_TRUE(red) << w->reader.toStdString();
        EXPECT_TRUE(red->bold) << w->reader.toStdString();
        EXPECT_EQ(red->fontColour, 10) << w->reader.toStdString();
    }

    // The second sheet and the workbook's own parts came through untouched.
    for (const auto &[was, now] : {std::pair{&before.xlrd, &after.xlrd}, std::pair{&before.poi, &after.poi}}) {
        if (was->sheets.size() > 1) {
            EXPECT_EQ(
                secondSheetDifferences(was->sheets[1], now->sheets.value(1)).join(QLatin1Char('\n')).toStdString(), "")
                << was->reader.toStdString();
        }
    }
    EXPECT_EQ(after.poi.palette, before.poi.palette);
    EXPECT_EQ(after.poi.sheets[0].header, before.poi.sheets[0].header);
    EXPECT_EQ(after.poi.sheets[0].footer, before.poi.sheets[0].footer);
    EXPECT_EQ(after.poi.sheets[0].charts, before.poi.sheets[0].charts);
    const QStringList added{QStringLiteral("image/png"), QStringLiteral("image/jpeg")};
    EXPECT_EQ((after.poi.pictureData).join(QLatin1Char(' ')).toStdString(),
              (before.poi.pictureData + added).join(QLatin1Char(' ')).toStdString());
    QStringList names;
    for (const char *n : plan.names)
        names << QString::fromUtf8(n);
    if (!names.isEmpty()) {
        EXPECT_EQ(after.poi.names.join(QLatin1Char(' ')).toStdString(), names.join(QLatin1Char(' ')).toStdString());
    }
    for (const FormulaAfter &f : plan.formulas) {
        const Cell *c = after.poi.sheets.value(f.sheet).cell(f.row, f.col);
        EXPECT_EQ(c ? c->formula.toStdString() : std::string("(no cell)"), f.text)
            << "sheet " << f.sheet << " R" << f.row << "C" << f.col;
    }

    // LibreOffice: every value, the chart, the old and new pictures, the new height.
    const LibreOfficeView &lo = after.libreOffice;
    ASSERT_EQ(lo.sheets.size(), before.libreOffice.sheets.size());
    // Formulas aside: LibreOffice may compute them afresh.
    for (const Cell &c : changes.poi().sheet.cells) {
        const QString csv = lo.sheets[0].value(c.row, c.col);
        if (!c.formula.isEmpty())
            continue;
        if (c.type == QLatin1String("text")) {
            EXPECT_EQ(csv, c.text()) << "LibreOffice R" << c.row << "C" << c.col;
        } else if (c.type == QLatin1String("number") && c.numberFormat == QLatin1String("General")) {
            EXPECT_TRUE(sameNumber(csv, c.value.toDouble()))
                << "LibreOffice R" << c.row << "C" << c.col << ": " << csv.toStdString();
        }
    }
    EXPECT_EQ(lo.sheets[0].charts.size(), before.libreOffice.sheets[0].charts.size());
    // Two added, and the copies of those inside copied rows (counted by POI where it sees them all).
    const qsizetype picturesAdded = before.poi.sheets[0].charts == 0
        ? changes.poi().sheet.pictures().size() - before.poi.sheets[0].pictures().size()
        : 2;
    EXPECT_EQ(lo.sheets[0].pictures(), before.libreOffice.sheets[0].pictures() + picturesAdded);
    // A picture across a page break is drawn on both pages: at least one image each.
    EXPECT_GE(lo.pdfImages, lo.sheets[0].pictures());
    EXPECT_NEAR(lo.sheets[0].rowHeights.value(kFreeRow + 2), 700 * 2540 / 1440, 3) << "1/100 mm";
    EXPECT_TRUE(lo.pdfText.contains(QStringLiteral("Bloco novo")));
}

INSTANTIATE_TEST_SUITE_P(ForeignSamples, RoundTrip, testing::ValuesIn(plans()), [](const auto &info) {
    QString name = QString::fromUtf8(info.param.sample).section(QLatin1Char('.'), 0, 0);
    name.replace(QLatin1Char('-'), QLatin1Char('_'));
    return QStringLiteral("%1_rows_%2_to_%3")
        .arg(name)
        .arg(info.param.copyFirst)
        .arg(info.param.copyLast)
        .toStdString();
});

}   // namespace
