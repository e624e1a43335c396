#include "tests/reports/ReportsFixture.h"

#include "tests/support/RecordingProgram.h"
#include "tests/support/TestContext.h"

#include "reports/GestaoRelatorios.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace reportstest {

Read readBoth(const QString &path)
{
    Read read{xlsreaders::readWithXlrd(path), xlsreaders::readWithPoi(path)};
    EXPECT_TRUE(read.xlrd.ok()) << read.xlrd.error.toStdString();
    EXPECT_TRUE(read.poi.ok()) << read.poi.error.toStdString();
    if (!read.xlrd.ok() || !read.poi.ok() || read.xlrd.sheets.isEmpty())
        return {};
    const QStringList differ = xlsreaders::disagreements(read.xlrd, read.poi);
    EXPECT_TRUE(differ.isEmpty()) << differ.join(QLatin1Char('\n')).toStdString();
    return read;
}

QStringList rowTexts(const xlsreaders::Sheet &sheet, int row, int lastCol)
{
    QStringList texts;
    for (int col = 1; col <= lastCol; ++col)
        texts << sheet.text(row - 1, col - 1);
    return texts;
}

void ReportsTest::SetUp()
{
    DatabaseTest::SetUp();
    testrows::buildReferenceDatabase(connection());
    ASSERT_TRUE(dir.isValid());
    files.folder = QCoreApplication::applicationDirPath() + QLatin1Char('/');   // beside the templates
    files.spreadsheetProgram = testsupport::writeRecordingProgram(dir.filePath(QStringLiteral("bin/calc")), opened());
    chosen = dir.filePath(QStringLiteral("relatórios/estado da instalação.xls"));
    QDir().mkpath(QFileInfo(chosen).path());
}

std::unique_ptr<TFGestaoRelatorios> ReportsTest::window(bool groupMode)
{
    WindowContext c = testsupport::testContext(connection());
    c.installation = chooser;
    c.groupMode = groupMode;
    c.groupName = groupMode ? QStringLiteral("Grupo Atlântico") : QString();
    c.files = files;
    c.chooser = [this] { return chooser; };
    return std::make_unique<TFGestaoRelatorios>(c);
}

QString ReportsTest::opened() const
{
    return dir.filePath(QStringLiteral("opened"));
}

QString ReportsTest::openedFile() const
{
    return testsupport::recordedCall(opened()).value(1);
}

}   // namespace reportstest
