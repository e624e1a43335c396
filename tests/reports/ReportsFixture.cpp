/*
 * Sets up the reports fixture. SetUp builds the reference database and places a recording
 * spreadsheet program and a save target inside a temporary folder. window() builds a reports
 * window whose chooser returns the fixture's `chooser` at each call. runListing clicks one
 * listing's button and reads the saved workbook with both readers.
 */
#include "tests/reports/ReportsFixture.h"

#include "tests/support/RecordingProgram.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestContext.h"
#include "tests/support/WhenProgressShows.h"

#include "reports/GestaoRelatorios.h"

#include <QToolButton>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace reportstest {

// When either reader fails, or xlrd finds no sheet, an empty Read is returned and the cell-by-cell
// comparison is skipped.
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

// Turns the workbooks' 1-based row and column into the readers' 0-based indices; row 6 with
// lastCol 3 reads (5,0), (5,1) and (5,2).
QStringList rowTexts(const xlsreaders::Sheet &sheet, int row, int lastCol)
{
    QStringList texts;
    for (int col = 1; col <= lastCol; ++col)
        texts << sheet.text(row - 1, col - 1);
    return texts;
}

void ReportsTest::SetUp()
{
    // Runs first so that connection() exists before the reference rows are added.
    DatabaseTest::SetUp();
    testrows::buildReferenceDatabase(connection());
    ASSERT_TRUE(dir.isValid());
    files.folder = QCoreApplication::applicationDirPath() + QLatin1Char('/');   // beside the templates
    files.spreadsheetProgram = testsupport::writeRecordingProgram(dir.filePath(QStringLiteral("bin/calc")), opened());
    chosen = dir.filePath(QStringLiteral("relatórios/estado da instalação.xls"));
    // The save answer lies in a subfolder that nothing else creates.
    QDir().mkpath(QFileInfo(chosen).path());
}

std::unique_ptr<TFGestaoRelatorios> ReportsTest::window(bool groupMode)
{
    WindowContext c = testsupport::testContext(connection());
    // c.installation is fixed when the window is built, while c.chooser below reads `chooser` at
    // each call; a test can change `chooser` afterwards and the window sees the new value on its
    // next ask.
    c.installation = chooser;
    c.groupMode = groupMode;
    c.groupName = groupMode ? QStringLiteral("Grupo Atlântico") : QString();
    c.files = files;
    c.chooser = [this] { return chooser; };
    return std::make_unique<TFGestaoRelatorios>(c);
}

Read ReportsTest::runListing(Button button, const QString &cancelAt, bool *cancelled)
{
    auto w = window();
    testsupport::ScriptedUser user;
    user.saveAs = chosen;
    std::unique_ptr<testsupport::WhenProgressShows> cancel;
    // The cancel watcher exists only for a nonempty cancelAt; `cancelled` is set only when a
    // pointer is given.
    if (!cancelAt.isEmpty())
        cancel = std::make_unique<testsupport::WhenProgressShows>(cancelAt,
                                                                  [] { testsupport::longRuns().setCancelled(true); });
    ((*w).*button)->click();
    if (cancelled)
        *cancelled = cancel && cancel->happened();
    EXPECT_TRUE(user.messages.isEmpty()) << user.messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(openedFile(), chosen);
    // The record is removed so that a later run's openedFile check cannot be passed by this run's
    // record.
    QFile::remove(opened());
    return readBoth(chosen);
}

QString ReportsTest::opened() const
{
    return dir.filePath(QStringLiteral("opened"));
}

QString ReportsTest::openedFile() const
{
    // Entry 1 of the recorded call, or an empty string when the call has fewer entries.
    return testsupport::recordedCall(opened()).value(1);
}

}   // namespace reportstest
