// The fifteen days of the inspection charts: how they step back through the
// calendar, their windows, labels and title, and which day a moment counts on.

#include "logic/DaySlots.h"
#include "tests/support/QtPrinters.h"

#include <QMap>
#include <gtest/gtest.h>

namespace {

// Builds a local moment on a given day, to the millisecond, so the tests can place a moment right
// at either edge of a day's window.
QDateTime at(const QDate &day, int hh, int mm, int ss, int ms)
{
    return QDateTime(day, QTime(hh, mm, ss, ms));
}

// One calendar case: today, the date fourteen days earlier that slot 0 must hold, and yesterday,
// which falls in slot 13.
struct StepCase {
    QDate today;
    QDate oldest;
    QDate dayBeforeToday;
};

class DaySteps : public ::testing::TestWithParam<StepCase> {};

TEST_P(DaySteps, FifteenConsecutiveCalendarDaysEndingToday)
{
    const StepCase &c = GetParam();
    // Slot k holds today minus (14 - k) days. With today 2024-03-01 the leap day lies in between,
    // so slot 0 is 2024-02-16; in 2023 it is 2023-02-15.
    const ChartDays days = buildDays(c.today);
    EXPECT_EQ(days.front().start.date(), c.oldest);
    EXPECT_EQ(days[13].start.date(), c.dayBeforeToday);
    EXPECT_EQ(days.back().start.date(), c.today);
    QMap<QString, int> weekdays;
    for (int k = 0; k < kChartDayCount; ++k) {
        const ChartDay &d = days[size_t(k)];
        const QDate day = c.today.addDays(k - 14);
        EXPECT_EQ(d.start, at(day, 0, 0, 0, 0)) << k;
        // Each window runs from midnight to 23:59:59 plus 99 ms.
        EXPECT_EQ(d.end, at(day, 23, 59, 59, 99)) << k;
        EXPECT_EQ(d.label, weekdayText(day)) << k;
        EXPECT_EQ(d.count, 0) << k;
        ++weekdays[d.label];
    }
    // Fifteen consecutive days cover all seven weekdays: one label appears three times and the
    // other six twice.
    EXPECT_EQ(weekdays.size(), 7);
    for (auto it = weekdays.cbegin(); it != weekdays.cend(); ++it)
        EXPECT_TRUE(it.value() == 2 || it.value() == 3) << it.key().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Calendar, DaySteps,
    ::testing::Values(StepCase{QDate(2024, 3, 1), QDate(2024, 2, 16), QDate(2024, 2, 29)},   // leap day
                      StepCase{QDate(2023, 3, 1), QDate(2023, 2, 15), QDate(2023, 2, 28)},
                      StepCase{QDate(2000, 3, 1), QDate(2000, 2, 16), QDate(2000, 2, 29)},    // divisible by 400
                      StepCase{QDate(2100, 3, 1), QDate(2100, 2, 15), QDate(2100, 2, 28)},    // by 100 only
                      StepCase{QDate(2024, 3, 14), QDate(2024, 2, 29), QDate(2024, 3, 13)},   // leap day oldest
                      StepCase{QDate(2025, 1, 10), QDate(2024, 12, 27), QDate(2025, 1, 9)},   // year end
                      StepCase{QDate(2025, 1, 1), QDate(2024, 12, 18), QDate(2024, 12, 31)},
                      StepCase{QDate(2024, 5, 1), QDate(2024, 4, 17), QDate(2024, 4, 30)}));   // 30-day month

TEST(DaySlots, WeekdayLabelsStartTheWeekOnSunday)
{
    // 25.02.2024 was a Sunday.
    const QStringList expected{QStringLiteral("Dom"), QStringLiteral("Seg"), QStringLiteral("Ter"),
                               QStringLiteral("Qua"), QStringLiteral("Qui"), QStringLiteral("Sex"),
                               QStringLiteral("Sab")};
    // Seven steps from a Sunday give each label once, in order.
    for (int k = 0; k < 7; ++k)
        EXPECT_EQ(weekdayText(QDate(2024, 2, 25).addDays(k)), expected[k]);
}

TEST(DaySlots, TitleNamesTheOldestDayAndToday)
{
    // The title is the prefix followed by the oldest and newest days, each as dd.MM.yyyy, joined
    // by " e ".
    EXPECT_EQ(daysTitle(QStringLiteral("Nº de equipamentos vistoriados entre "), buildDays(QDate(2024, 3, 1))),
              QStringLiteral("Nº de equipamentos vistoriados entre 16.02.2024 e 01.03.2024"));
}

// Which day a moment counts on; -1: none.
TEST(DaySlots, AMomentCountsOnTheDayWhoseWindowHoldsIt)
{
    // Slot 14 is today, 13 is yesterday and 0 is the oldest day; -1 means no slot may change.
    const QDate today(2024, 3, 1);
    const struct {
        QDateTime moment;
        int day;
    } cases[] = {
        {at(today, 0, 0, 0, 0), 14},
        {at(today, 23, 59, 59, 99), 14},
        {at(today, 23, 59, 59, 100), -1},   // after the day's window
        {at(today, 23, 59, 59, 999), -1},
        {at(QDate(2024, 2, 29), 12, 0, 0, 0), 13},
        {at(QDate(2024, 2, 29), 23, 59, 59, 500), -1},
        {at(QDate(2024, 2, 16), 0, 0, 0, 0), 0},
        {at(QDate(2024, 2, 15), 23, 59, 59, 99), -1},
        {at(QDate(2024, 3, 2), 0, 0, 0, 0), -1},
    };
    for (const auto &c : cases) {
        // The days are rebuilt for every case, so a count left by one case cannot show up in the
        // next.
        ChartDays days = buildDays(today);
        // countMoment adds the given weight, 3, to the slot that holds the moment, rather than
        // adding one.
        countMoment(days, c.moment, 3);
        for (int k = 0; k < kChartDayCount; ++k)
            EXPECT_EQ(days[size_t(k)].count, k == c.day ? 3 : 0)
                << c.moment.toString(Qt::ISODateWithMs).toStdString() << " day " << k;
    }
}

TEST(DaySlots, CountsOfOneDayAddUpWithoutWrapping)
{
    // 2024-02-20 is slot 4 and 2024-02-21 is slot 5, counted from the oldest day, 2024-02-16.
    ChartDays days = buildDays(QDate(2024, 3, 1));
    countMoment(days, at(QDate(2024, 2, 20), 9, 0, 0, 0), 65535);
    countMoment(days, at(QDate(2024, 2, 20), 17, 30, 0, 0), 1);
    countMoment(days, at(QDate(2024, 2, 21), 9, 0, 0, 0), 5000000000LL);
    // 65535 + 1 = 65536 only if the count is wider than 16 bits, and 5000000000 only fits if it is
    // wider than 32.
    EXPECT_EQ(days[4].count, 65536);
    EXPECT_EQ(days[5].count, 5000000000LL);
}

}   // namespace
