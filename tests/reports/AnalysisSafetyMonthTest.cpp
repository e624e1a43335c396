// The 31-day safety report on each backend: inspections counted by hand below
// (distinct stamps per type and day, by the question-id ranges), the day labels
// across month and year boundaries, and a cancel in each loop.
#include "reports/logic/AnalysisSafetyMonth.h"
#include "logic/DaySlots.h"
#include "tests/reports/AnalysisKit.h"
#include "tests/support/Rows.h"

#include <gtest/gtest.h>
#include <map>

using namespace analysistest;
using testrows::at;

namespace {

// Run on the 10th of March of a common year: day 31 (row 33) is the 8th of February.
const QDateTime kNow = at(2021, 3, 10, 16, 0);

void answer(db::Connection &c, qint32 question, const QDateTime &when, qint32 installation = 1)
{
    testrows::addAnswer(c,
                        {.equipment = 1, .question = question, .when = when, .code = 2, .installation = installation});
}

void addInspections(db::Connection &c)
{
    for (int q : {1, 2, 13})   // one inspection, three answers: counted once
        answer(c, q, at(2021, 3, 10, 9));
    for (int q : {1, 5})   // a second inspection of the day
        answer(c, q, at(2021, 3, 10, 15, 30));
    answer(c, 14, at(2021, 3, 9, 23, 59, 59, 500));   // in no day's window
    answer(c, 23, at(2021, 3, 9, 23, 59, 59, 99));
    answer(c, 33, at(2021, 2, 8));   // day 31, its first moment
    for (int q : {44, 45})
        answer(c, q, at(2021, 3, 1, 12));
    answer(c, 46, at(2021, 3, 10, 10));     // above every range
    answer(c, 1, at(2021, 2, 7, 23));       // before the 31 days
    answer(c, 1, at(2021, 3, 10, 11), 2);   // another installation
    for (int q : {13, 14})                  // one stamp, two types
        answer(c, q, at(2021, 3, 5, 8));
}

// (day, type) -> inspections; every other count cell holds an empty text.
const std::map<std::pair<int, int>, int> kCounts = {{{1, 1}, 2},   {{2, 2}, 1}, {{31, 6}, 1},
                                                    {{10, 10}, 1}, {{6, 1}, 1}, {{6, 2}, 1}};

// Polls: before each type, then before each of its days.
int dayPoll(int type, int day)
{
    return (type - 1) * 32 + 1 + day;
}

std::vector<Expected> monthCells(const QDate &today, const std::map<std::pair<int, int>, int> &counts)
{
    std::vector<Expected> cells = {
        {1, 8, 1, QStringLiteral("Instalação 1")},
        {1, 31, 39, today.toString(QStringLiteral("dd.MM.yyyy"))},
    };
    for (int day = 1; day <= 31; ++day) {
        const QDate date = today.addDays(1 - day);
        cells.push_back({2, day + 2, 1, weekdayText(date)});
        cells.push_back({2, day + 2, 2, date.toString(QStringLiteral("dd/MM"))});
        for (int type = 1; type <= 10; ++type) {
            const auto found = counts.find({day, type});
            if (found == counts.end())
                cells.push_back({2, day + 2, type + 2, QString(), false, dayPoll(type, day)});
            else
                cells.push_back({2, day + 2, type + 2, n(found->second), true, dayPoll(type, day)});
        }
    }
    return cells;
}

class SafetyMonthTest : public testsupport::DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        testrows::buildReferenceDatabase(connection(), 2);
    }
};

TEST_P(SafetyMonthTest, CountsDistinctInspectionsPerTypeAndDay)
{
    addInspections(connection());
    const std::vector<Case> cases = {
        {"full", INT_MAX},
        {"first", 1},               // labels only
        {"days", dayPoll(1, 5)},    // four days of type 1
        {"types", dayPoll(2, 0)},   // type 1 whole, at the poll before type 2
    };
    QTemporaryDir dir;
    std::vector<Drive> drives;
    const QStringList files =
        runCases(connection(), analyses::analyseSafetyMonth, analyses::kSafetyMonthTemplate, kNow, cases, drives, dir);
    EXPECT_EQ(drives[0].texts.size(), 310);
    EXPECT_EQ(drives[0].texts.value(2 * 31 + 16), QStringLiteral("Tp. equip:3 Dia:17"));
    EXPECT_EQ(drives[0].polls, 320);
    EXPECT_EQ(drives[2].texts.size(), 4);
    EXPECT_EQ(drives[3].texts.size(), 31);

    const Books books = expectCases(files, cases, monthCells(kNow.date(), kCounts));
    for (const auto &book : {books.xlrd.value(0), books.poi.value(0)}) {
        EXPECT_EQ(book.sheets.value(1).text(32, 1), QStringLiteral("08/02")) << book.reader.toStdString();
        EXPECT_EQ(book.sheets.value(1).text(32, 0), QStringLiteral("Seg")) << book.reader.toStdString();
    }
}

// On the 15th of January day 31 is the 16th of December of the year before.
TEST_P(SafetyMonthTest, StepsBackAcrossTheYear)
{
    QTemporaryDir dir;
    Drive drive;
    drive.now = at(2021, 1, 15, 8);
    const QString file = dir.filePath(QStringLiteral("january.xls"));
    runToFile(connection(), analyses::analyseSafetyMonth, analyses::kSafetyMonthTemplate, drive, file);
    const xlsreaders::Workbook book = xlsreaders::readWithXlrd(file);
    expectCells(book, monthCells(QDate(2021, 1, 15), {}), INT_MAX, QStringLiteral("january"));
    EXPECT_EQ(book.sheets.value(1).text(32, 1), QStringLiteral("16/12"));
    EXPECT_EQ(book.sheets.value(1).text(32, 0), QStringLiteral("Qua"));
}

TARNELO_INSTANTIATE_BACKENDS(SafetyMonthTest);

}   // namespace
