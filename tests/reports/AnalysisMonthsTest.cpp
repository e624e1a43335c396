// The month tables, period texts, percentages and day labels of the analyses.
#include "reports/logic/AnalysisMonths.h"
#include "logic/ReferenceData.h"
#include "reports/GestaoRelatorios.h"
#include "reports/logic/AnalysisSafetyMonth.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace analyses;

namespace {

// One input and its expected whole percentage for wholePercent.
struct PercentCase {
    qint64 part;
    qint64 whole;
    qint64 percent;
};

class WholePercent : public ::testing::TestWithParam<PercentCase> {};

// Halves go to the even neighbour. 1 of 8 is 12.5, which gives 12; 3 of 8 is 37.5, which gives 38.
// A whole of 0 gives 0 rather than dividing by zero.
TEST_P(WholePercent, RoundsHalvesToTheEvenNeighbour)
{
    const PercentCase &c = GetParam();
    EXPECT_EQ(wholePercent(c.part, c.whole), c.percent) << c.part << " in " << c.whole;
}

// 1'000'000'001 in 8'000'000'008 is exactly 12.5%, so it must give 12 even though both values need
// 64 bits.
INSTANTIATE_TEST_SUITE_P(Cases, WholePercent,
                         ::testing::Values(PercentCase{0, 0, 0}, PercentCase{0, 5, 0}, PercentCase{1, 8, 12},
                                           PercentCase{3, 8, 38}, PercentCase{5, 5, 100}, PercentCase{1, 3, 33},
                                           PercentCase{2, 3, 67}, PercentCase{1, 40, 2}, PercentCase{3, 40, 8},
                                           // 17.5 and 22.5: halves that a floating quotient misses
                                           PercentCase{7, 40, 18}, PercentCase{9, 40, 22},
                                           // beyond 32 bits
                                           PercentCase{3'000'000'000LL, 6'000'000'000LL, 50},
                                           PercentCase{1'000'000'001LL, 8'000'000'008LL, 12}));

// A day and the expected period texts of the past and next month tables, in the form "first A
// last".
struct PeriodCase {
    QDate today;
    const char *past;
    const char *next;
};

class Periods : public ::testing::TestWithParam<PeriodCase> {};

// The past table ends with today's month, and the next table starts with it.
TEST_P(Periods, NameTheFirstAndLastMonthOfEachTable)
{
    const PeriodCase &c = GetParam();
    EXPECT_EQ(periodText(pastMonths<TMesAnaliseSeg>(c.today, TFGestaoRelatorios::cMeses)), QString::fromUtf8(c.past));
    EXPECT_EQ(periodText(nextMonths(c.today, TFGestaoRelatorios::cMeses)), QString::fromUtf8(c.next));
}

// Day 10 of February 2020 gives March 2019 to February 2020 for the past table and February 2020
// to January 2021 for the next. The 1st and the 31st check that the day of the month does not
// shift the tables.
INSTANTIATE_TEST_SUITE_P(Cases, Periods,
                         ::testing::Values(PeriodCase{QDate(2020, 2, 10), "mar.2019 A fev.2020", "fev.2020 A jan.2021"},
                                           PeriodCase{QDate(2021, 1, 1), "fev.2020 A jan.2021", "jan.2021 A dez.2021"},
                                           PeriodCase{QDate(2021, 12, 31), "jan.2021 A dez.2021",
                                                      "dez.2021 A nov.2022"}));

// past[11] is the current month and past[0] is eleven months back; every counter starts at zero.
TEST(MonthTables, RunFromDayOneToTheLastDayAt99Milliseconds)
{
    const auto past = pastMonths<TMesAnaliseObras>(QDate(2020, 2, 10), TFGestaoRelatorios::cMeses);
    EXPECT_EQ(past[11].Mes, 2);
    EXPECT_EQ(past[11].DiaFM, 29);   // a leap year's February
    EXPECT_EQ(past[11].start(), QDateTime(QDate(2020, 2, 1), QTime(0, 0)));
    // The current month's window reaches its last day, not today.
    EXPECT_EQ(past[11].end(), QDateTime(QDate(2020, 2, 29), QTime(23, 59, 59, 99)));
    EXPECT_EQ(past[0].Ano, 2019);
    EXPECT_EQ(past[0].Mes, 3);
    EXPECT_EQ(past[10].wNomeMes, QStringLiteral("jan"));
    EXPECT_EQ(past[9].wNomeMes, QStringLiteral("dez"));
    EXPECT_EQ(past[9].Ano, 2019);
    EXPECT_EQ(past[11].NaoConforme + past[11].PntChecados + past[11].ObrasDecorr, 0);

    // From 30 November 2021, next[0] is November, next[2] is January 2022, next[3] is February
    // 2022 with 28 days, and next[11] is October 2022.
    const auto next = nextMonths(QDate(2021, 11, 30), TFGestaoRelatorios::cMeses);
    EXPECT_EQ(next[0].end(), QDateTime(QDate(2021, 11, 30), QTime(23, 59, 59, 99)));
    EXPECT_EQ(next[2].Ano, 2022);
    EXPECT_EQ(next[2].Mes, 1);
    EXPECT_EQ(next[3].DiaFM, 28);
    EXPECT_EQ(next[11].wNomeMes, QStringLiteral("out"));
}

// The day and the month are each padded to two digits, so 5 March gives "05/03".
TEST(DayLabels, GiveDayAndMonthInTwoDigitsEach)
{
    EXPECT_EQ(dayLabel(QDate(2021, 3, 5)), QStringLiteral("05/03"));
    EXPECT_EQ(dayLabel(QDate(2020, 12, 16)), QStringLiteral("16/12"));
}

// The report's ranges are its own constants; the reference data must follow them.
TEST(QuestionRanges, AgreeWithTheReferenceQuestions)
{
    // kTypeQuestions is indexed by type minus 1 and covers types 1 to 10.
    for (qint32 type = 1; type <= 10; ++type) {
        const reference::QuestionRange range = reference::questionRange(type);
        EXPECT_EQ(range.first, kTypeQuestions[type - 1].first) << "type " << type;
        EXPECT_EQ(range.last, kTypeQuestions[type - 1].last) << "type " << type;
    }
}

}   // namespace
