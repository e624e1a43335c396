// Each analysis on a year of the site builder's inspections, opened by
// LibreOffice and printed to PDF: sheet 1 keeps its charts, which draw from
// the figures on sheet 2, and prints the header. The workbooks stay in the
// build tree ("rendered-analyses/") to be looked at.
#include "reports/logic/AnalysisSafetyMonth.h"
#include "reports/logic/AnalysisSafetyYear.h"
#include "reports/logic/AnalysisWorksYear.h"
#include "sitebuilder/SiteBuilder.h"
#include "tests/reports/AnalysisKit.h"
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace analysistest;

namespace {

struct Rendering {
    const char *name;
    Analysis analysis;
    const char *templateFile;
    int charts;                 // on sheet 1
    const char *printedTitle;   // of a chart, on the printed sheet 1
};

class RenderingTest : public ::testing::TestWithParam<Rendering> {};

TEST_P(RenderingTest, PrintsTheHeaderAndTheChartsOfSheetOne)
{
    const Rendering &r = GetParam();
    testsupport::TestDatabase database(testsupport::Backend::SQLite);
    const QDate today = QDate::currentDate();
    sitebuilder::Spec spec;
    spec.equipmentPerInstallation = 300;
    spec.worksPerInstallation = 12;
    spec.inspectionsPerWork = 6;
    spec.days = 365;
    spec.lastDay = today;
    sitebuilder::build(database.connection(), spec);

    const QString folder = xlsreaders::binDir() + QStringLiteral("/rendered-analyses");
    QDir().mkpath(folder);
    const QString file = folder + QLatin1Char('/') + QString::fromLatin1(r.name) + QStringLiteral(".xls");
    Drive drive;
    drive.now = QDateTime(today, QTime(12, 0));
    runToFile(database.connection(), r.analysis, r.templateFile, drive, file);

    const xlsreaders::LibreOfficeView view = xlsreaders::convertWithLibreOffice(file);
    ASSERT_TRUE(view.ok()) << view.error.toStdString();
    ASSERT_GE(view.sheets.size(), 2);
    EXPECT_EQ(view.sheets[0].charts.size(), r.charts);
    EXPECT_GE(view.pdfPages, 2);
    EXPECT_TRUE(view.pdfText.contains(QStringLiteral("Instalação 1")));
    EXPECT_TRUE(view.pdfText.contains(today.toString(QStringLiteral("dd.MM.yyyy"))));
    EXPECT_TRUE(view.pdfText.contains(QString::fromUtf8(r.printedTitle))) << view.pdfText.left(2000).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Analyses, RenderingTest,
    ::testing::Values(Rendering{"RelObrasAnual", analyses::analyseWorksYear, analyses::kWorksYearTemplate, 3,
                                "Obras a decorrer em cada mês"},
                      Rendering{"RelSegAnual", analyses::analyseSafetyYear, analyses::kSafetyYearTemplate, 4,
                                "Validades a expirar por mês e tipo"},
                      Rendering{"RelSegMensal", analyses::analyseSafetyMonth, analyses::kSafetyMonthTemplate, 1,
                                "Vistorias por dia e tipo de equipamento"}),
    [](const ::testing::TestParamInfo<Rendering> &info) { return std::string(info.param.name); });

}   // namespace
