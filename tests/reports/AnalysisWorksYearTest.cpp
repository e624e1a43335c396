// The yearly works analysis on each backend: a small installation whose months,
// running works and most frequent non-conformities are counted by hand below,
// the frequency lists of 0, 1, 2 and 5 questions, and a cancel in each step.
#include "reports/logic/AnalysisWorksYear.h"
#include "logic/ReferenceData.h"
#include "tests/reports/AnalysisKit.h"
#include "tests/support/WorksRows.h"

#include <gtest/gtest.h>

using namespace analysistest;
using testrows::at;

namespace {

// A report made on 20 January 2021: months fev.2020 (column B) to jan.2021 (M).
const QDateTime kNow = at(2021, 1, 20, 10, 0);

// An answer to the works questions, of work 1: open ones answered 1, the others 2.
void addWorksAnswer(db::Connection &c, qint32 installation, qint32 question, const QDateTime &when, qint32 open)
{
    testrows::addWorksAnswer(c,
                             {.work = 1,
                              .question = question,
                              .when = when,
                              .code = open ? 1 : 2,
                              .open = open,
                              .installation = installation});
}

void addWork(db::Connection &c, qint32 installation, const QVariant &start, const QVariant &end, qint32 active = 1)
{
    testrows::addWork(
        c,
        {.name = QStringLiteral("Loja"), .active = active, .start = start, .end = end, .installation = installation});
}

// Installation 1.
void addYear(db::Connection &c)
{
    // Nov 2020: 8 answers, 3 open (questions 5, 5, 2); the first at the month's first moment.
    addWorksAnswer(c, 1, 5, at(2020, 11, 1), 1);
    addWorksAnswer(c, 1, 5, at(2020, 11, 12, 9), 1);
    addWorksAnswer(c, 1, 2, at(2020, 11, 12, 9), 1);
    for (int i = 0; i < 5; ++i)
        addWorksAnswer(c, 1, 1, at(2020, 11, 20, 8, i), 0);
    // Dec 2020: 8 answers, 1 open (question 3).
    addWorksAnswer(c, 1, 3, at(2020, 12, 3, 11), 1);
    for (int i = 0; i < 7; ++i)
        addWorksAnswer(c, 1, 4, at(2020, 12, 31, 23, 59, 59, 99 - i), 0);
    // Jan 2021, the current month: after today and at its last counted moment.
    addWorksAnswer(c, 1, 6, at(2021, 1, 31, 12), 0);
    addWorksAnswer(c, 1, 6, at(2021, 1, 31, 23, 59, 59, 99), 0);
    // Counted nowhere: after the last counted moment of the analysis, before it.
    addWorksAnswer(c, 1, 7, at(2021, 1, 31, 23, 59, 59, 500), 1);
    addWorksAnswer(c, 1, 9, at(2020, 1, 31, 12), 1);
    // After October's last counted moment: in no month, yet within the analysis
    // window of the frequency list, which runs on without gaps.
    addWorksAnswer(c, 1, 7, at(2020, 10, 31, 23, 59, 59, 500), 1);
    // Another installation's answers.
    for (int i = 0; i < 4; ++i)
        addWorksAnswer(c, 2, 1, at(2020, 12, 10, 10, i), 1);

    addWork(c, 1, at(2020, 6, 15), at(2020, 8, 10));     // Jun, Jul, Aug
    addWork(c, 1, at(2020, 9, 5), at(2020, 9, 20));      // wholly in Sep
    addWork(c, 1, at(2020, 3, 1), QVariant());           // no end: counted nowhere
    addWork(c, 1, QVariant(), at(2020, 3, 20));          // no start: counted nowhere
    addWork(c, 1, at(2020, 1, 10), at(2020, 10, 1));     // Feb..Sep, and Oct: ends at its first moment
    addWork(c, 1, at(2020, 12, 5), at(2021, 3, 1), 0);   // inactive: Dec, Jan
    addWork(c, 2, at(2019, 1, 1), at(2022, 1, 1));       // another installation
}

const char *const kMonths[] = {"fev", "mar", "abr", "mai", "jun", "jul", "ago", "set", "out", "nov", "dez", "jan"};
const qint64 kNonConforming[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 1, 0};
const qint64 kPntChecados[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 8, 8, 2};
const qint64 kWorksInProgress[] = {1, 1, 1, 1, 2, 2, 2, 2, 1, 0, 1, 1};
const qint64 kPercent[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 38, 12, 0};

QString question(int id)
{
    return reference::worksQuestions().at(id - 1).text;
}

// Installation 1's cells; the months are written before polls 13..24.
std::vector<Expected> yearCells()
{
    const QString period = QStringLiteral("fev.2020 A jan.2021");
    std::vector<Expected> cells = {
        {1, 8, 1, QStringLiteral("Instalação 1")},
        {1, 45, 24, QStringLiteral("20.01.2021")},
        {1, 50, 1, period},
        {1, 68, 1, period},
        {1, 98, 1, QStringLiteral("SITUAÇÕES NÃO CONFORME DE ") + period},
        // The frequency list is written whatever the cancel.
        {2, 9, 1, question(5)},
        {2, 9, 2, n(2), true},
        {2, 10, 2, n(1), true},
        {2, 11, 2, n(1), true},
        {2, 12, 2, n(1), true},
        {2, 13, 1, QString()},
    };
    cells.back().poll = INT_MAX;   // no fifth question: row 13 left as it was
    for (int i = 1; i <= 12; ++i) {
        const int poll = 12 + i;
        cells.push_back({2, 2, i + 1, QString::fromLatin1(kMonths[i - 1]), false, poll});
        cells.push_back({2, 3, i + 1, n(kNonConforming[i - 1]), true, poll});
        cells.push_back({2, 4, i + 1, n(kPntChecados[i - 1]), true, poll});
        cells.push_back({2, 5, i + 1, n(kWorksInProgress[i - 1]), true, poll});
        cells.push_back({2, 6, i + 1, n(kPercent[i - 1]), true, poll});
    }
    return cells;
}

// Questions 2, 3 and 7 tie, in the order the server gives them.
void expectTiedQuestions(const xlsreaders::Workbook &book)
{
    const xlsreaders::Sheet &sheet = book.sheets.value(1);
    QStringList tied{sheet.text(9, 0), sheet.text(10, 0), sheet.text(11, 0)};
    tied.sort();
    QStringList want{question(2), question(3), question(7)};
    want.sort();
    EXPECT_EQ(tied, want) << book.reader.toStdString();
}

class WorksYearTest : public testsupport::DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        testrows::buildReferenceDatabase(connection(), 7);
    }

    QString run(Drive &drive, const QString &name)
    {
        const QString file = m_dir.filePath(name + QStringLiteral(".xls"));
        runToFile(connection(), analyses::analyseWorksYear, analyses::kWorksYearTemplate, drive, file);
        return file;
    }

    QTemporaryDir m_dir;
};

TEST_P(WorksYearTest, CountsEachMonthAndListsTheMostFrequentNonConformities)
{
    addYear(connection());
    // No cancel; at the first poll of the counting; mid-counting; in the
    // writing, after three columns.
    const std::vector<Case> cases = {{"full", INT_MAX}, {"first", 1}, {"counting", 6}, {"writing", 16}};
    std::vector<Drive> drives;
    const QStringList files =
        runCases(connection(), analyses::analyseWorksYear, analyses::kWorksYearTemplate, kNow, cases, drives, m_dir);
    EXPECT_EQ(drives[0].texts, QStringList(12, QStringLiteral("Não conforme...")));
    EXPECT_EQ(drives[0].polls, 24);
    EXPECT_EQ(drives[2].texts.size(), 5);   // five months counted before the cancel

    const Books books = expectCases(files, cases, yearCells());
    for (int i = 0; i < int(cases.size()); ++i) {
        expectTiedQuestions(books.xlrd.value(i));
        expectTiedQuestions(books.poi.value(i));
    }
}

// Frequency lists of 0, 1, 2 and 5 questions, and one whose question is
// missing from QuestoesObr: the rows from 9, row 8 copied at row 10 for more than two.
TEST_P(WorksYearTest, WritesFrequencyListsOfEveryLength)
{
    struct Case {
        qint32 installation;
        std::vector<std::pair<int, int>> counts;   // question, open answers
        std::vector<std::pair<int, int>> rows;     // what rows 9.. show
    };
    const std::vector<Case> cases = {
        {3, {}, {}},
        {4, {{4, 3}}, {{4, 3}}},
        {5, {{2, 2}, {8, 1}}, {{2, 2}, {8, 1}}},
        {6, {{1, 6}, {2, 5}, {3, 4}, {4, 3}, {5, 2}}, {{1, 6}, {2, 5}, {3, 4}, {4, 3}, {5, 2}}},
        {7, {{7, 3}, {99, 2}, {8, 1}}, {{7, 3}, {8, 1}}},
    };
    QStringList files;
    for (const Case &c : cases) {
        for (const auto &[q, times] : c.counts)
            for (int i = 0; i < times; ++i)
                addWorksAnswer(connection(), c.installation, q, at(2020, 5, 2 + i, 10), 1);
        Drive drive;
        drive.now = kNow;
        drive.installation = c.installation;
        files << run(drive, QStringLiteral("freq%1").arg(c.installation));
    }
    const Books books = readAll(files);
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case &c = cases[i];
        std::vector<Expected> cells;
        int row = 9;
        for (const auto &[q, times] : c.rows) {
            cells.push_back({2, row, 1, question(q)});
            cells.push_back({2, row, 2, n(times), true});
            ++row;
        }
        // The rows below the list: the template's (or copied) blank rows, and the heading above.
        const int inserted = std::max(0, int(c.counts.size()) - 2);
        for (int r = row; r <= 10 + inserted; ++r)
            cells.push_back({2, r, 1, QString(), false, INT_MAX});
        const QString label = QStringLiteral("installation %1").arg(c.installation);
        for (const auto &book : {books.xlrd.value(int(i)), books.poi.value(int(i))}) {
            expectCells(book, cells, INT_MAX, label);
            EXPECT_EQ(book.sheets.value(1).text(6, 1), QStringLiteral("N.º de vezes")) << label.toStdString();
            // The copies carry row 8's format: the count column's bold font.
            const xlsreaders::Cell *model = book.sheets.value(1).cell(7, 1);
            const xlsreaders::Cell *last = book.sheets.value(1).cell(9 + inserted, 1);
            ASSERT_TRUE(model && last) << label.toStdString();
            EXPECT_EQ(last->formatSignature(), model->formatSignature()) << label.toStdString();
        }
    }
}

TARNELO_INSTANTIATE_BACKENDS(WorksYearTest);

}   // namespace
