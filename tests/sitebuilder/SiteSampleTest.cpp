// The program's sample site, as a first start builds it from
// tools/sample-data.ini: a year of inspections, so that every month of the
// yearly analyses has figures; works left with open non-conformities in the
// first installation, so that the works analysis lists its questions; and
// photographs of the items at a phone's size, each item its own.

#include "db/Query.h"
#include "logic/DatabaseSetup.h"
#include "logic/SchemaDescription.h"
#include "reports/logic/AnalysisSafetyYear.h"
#include "reports/logic/AnalysisWorksYear.h"
#include "sitebuilder/SiteBuilder.h"
#include "tests/reports/AnalysisKit.h"
#include "tests/support/TestDatabase.h"

#include <QImage>
#include <QSet>
#include <gtest/gtest.h>

using namespace analysistest;

namespace {

class SampleSite : public testsupport::DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        connection().setSchema(&tarneloSchema());
        const QString file = xlsreaders::sourceDir() + QStringLiteral("/tools/sample-data.ini");
        const std::optional<setup::SampleData> sample = setup::readSampleData(file);
        ASSERT_TRUE(sample.has_value()) << file.toStdString();
        sitebuilder::buildSample(connection(), *sample, file);
    }

    // Sheet 2 of an analysis of installation 1 made today, as xlrd reads it.
    xlsreaders::Sheet figures(Analysis analysis, const char *templateFile)
    {
        Drive drive;
        drive.now = QDateTime(QDate::currentDate(), QTime(12, 0));
        const QString file = m_dir.filePath(QString::fromLatin1(templateFile));
        runToFile(connection(), analysis, templateFile, drive, file);
        const xlsreaders::Workbook book = xlsreaders::readWithXlrd(file);
        EXPECT_TRUE(book.ok()) << book.error.toStdString();
        return book.sheets.value(1);
    }

    // The photographs that `sql` selects, each with what is written on its
    // item (column Item).
    std::vector<std::pair<QString, QByteArray>> photos(const char *sql)
    {
        db::Query q(&connection());
        q.addSql(QString::fromLatin1(sql));
        q.open();
        std::vector<std::pair<QString, QByteArray>> all;
        for (q.first(); !q.eof(); q.next())
            all.emplace_back(q.value(QStringLiteral("Item")).toString(),
                             q.value(QStringLiteral("FotoFt")).toByteArray());
        return all;
    }

private:
    QTemporaryDir m_dir;
};

// Row 4 of sheet 2 holds each month's answers, oldest month in column B.
TEST_P(SampleSite, EveryMonthOfTheYearlyAnalysesHasInspections)
{
    const std::pair<Analysis, const char *> analyses[] = {
        {analyses::analyseWorksYear, analyses::kWorksYearTemplate},
        {analyses::analyseSafetyYear, analyses::kSafetyYearTemplate},
    };
    for (const auto &[analysis, templateFile] : analyses) {
        const xlsreaders::Sheet sheet = figures(analysis, templateFile);
        qint64 open = 0;
        for (int column = 1; column <= 12; ++column) {
            EXPECT_GT(sheet.text(3, column).toInt(), 0) << templateFile << " month " << column;
            open += sheet.text(2, column).toInt();
        }
        EXPECT_GT(open, 0) << templateFile;
    }
}

// The frequency list starts in row 9: question text and count.
TEST_P(SampleSite, TheWorksAnalysisListsTheQuestionsMostOftenLeftOpen)
{
    const xlsreaders::Sheet sheet = figures(analyses::analyseWorksYear, analyses::kWorksYearTemplate);
    EXPECT_FALSE(sheet.text(8, 0).isEmpty());
    EXPECT_GT(sheet.text(8, 1).toInt(), 0);
}

TEST_P(SampleSite, PhotographsArePhoneSizedAndShowTheirOwnItem)
{
    // Items are told apart by their code (works by their name): items of one
    // code in the two installations look alike, no others.
    for (const char *sql : {"Select CodEquip AS Item, FotoFt from FotosVst, Equip Where ApEqObrFt = IdRegEq",
                            "Select NomeObr AS Item, FotoFt from FotosObr, Obras Where ApEqObrFt = IdRegObr"}) {
        const auto all = photos(sql);
        ASSERT_FALSE(all.empty()) << sql;
        QSet<QByteArray> pictures;
        QSet<QString> items;
        for (const auto &[item, bytes] : all) {
            QImage image;
            EXPECT_TRUE(image.loadFromData(bytes, "JPG")) << item.toStdString();
            EXPECT_EQ(image.size(), sitebuilder::kSamplePhotoSize) << item.toStdString();
            pictures.insert(bytes);
            items.insert(item);
        }
        EXPECT_EQ(pictures.size(), items.size()) << sql;
    }
}

TARNELO_INSTANTIATE_BACKENDS(SampleSite);

}   // namespace
