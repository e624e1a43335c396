/*
 * Tests the calendar helpers: TLocData's validation and day stepping, DateDiff across its seven
 * period codes, and reportcells::dateText's day format. Every test walks a table of cases and tags
 * each one with SCOPED_TRACE, so a failure names the date or period that broke. Invalid input is
 * checked by catching the exact exception type and comparing its message. A different exception
 * type would escape the catch and fail the test. Each case starts from a freshly created date, so
 * no case depends on an earlier one.
 */
#include "logic/GestaoDatas.h"
#include "logic/ReportCells.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// A plain year, month and day, used both as the input to Criar and as the expected result.
struct Ymd {
    qint32 year, month, day;
};

// Checks the date only through the Ano, Mes and Dia accessors, so these tests rely on nothing else
// about TLocData's internals.
void expectDate(const TLocData &d, Ymd expected)
{
    EXPECT_EQ(d.Ano(), expected.year);
    EXPECT_EQ(d.Mes(), expected.month);
    EXPECT_EQ(d.Dia(), expected.day);
}

TEST(TLocData, CriarChecksMonthThenDayWithTheGregorianLeapRule)
{
    struct Case {
        Ymd date;
        const char *error;
    };   // error: nullptr when valid
    // The month is checked before the day, so 2024-13-40 reports the month. The leap rule is the
    // Gregorian one: 2000 is divisible by 400 and so is a leap year, while 1900 is divisible by
    // 100 only and is not.
    const Case cases[] = {
        {{2024, 2, 29}, nullptr},
        {{2023, 2, 29}, "Dia Inválido..."},
        {{2000, 2, 29}, nullptr},
        {{1900, 2, 29}, "Dia Inválido..."},
        {{2024, 13, 1}, "Mes Inválido..."},
        {{2024, 0, 1}, "Mes Inválido..."},
        {{2024, 13, 40}, "Mes Inválido..."},
        {{2024, 4, 31}, "Dia Inválido..."},
        {{2024, 1, 0}, "Dia Inválido..."},
        {{2024, 12, 31}, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.date.year << '-' << c.date.month << '-' << c.date.day);
        if (!c.error) {
            expectDate(TLocData::Criar(c.date.year, c.date.month, c.date.day), c.date);
            continue;
        }
        // If Criar returns normally, ADD_FAILURE records the case; the message is compared only
        // when EDatasInvalidas is thrown.
        try {
            TLocData::Criar(c.date.year, c.date.month, c.date.day);
            ADD_FAILURE() << "no error";
        } catch (const EDatasInvalidas &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.error));
        }
    }
}

// Every change that throws must leave the object holding 2024-03-15, so none of them may store a
// part of the date before validating the whole.
TEST(TLocData, FailedChangesKeepThePreviousDate)
{
    struct Case {
        const char *name;
        std::function<void(TLocData &)> change;
    };
    const Case cases[] = {
        {"AlterarData 2025-04-31", [](TLocData &d) { d.AlterarData(2025, 4, 31); }},
        {"AlterarData 2025-13-01", [](TLocData &d) { d.AlterarData(2025, 13, 1); }},
        {"AlterarData 2023-02-29", [](TLocData &d) { d.AlterarData(2023, 2, 29); }},
        {"SetMes 0", [](TLocData &d) { d.SetMes(0); }},
        {"SetDia 32", [](TLocData &d) { d.SetDia(32); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TLocData d = TLocData::Criar(2024, 3, 15);
        EXPECT_THROW(c.change(d), EDatasInvalidas);
        expectDate(d, {2024, 3, 15});
    }
}

TEST(TLocData, StepsDayByDayAcrossMonthsAndYears)
{
    struct Case {
        Ymd from;
        std::function<void(TLocData &)> step;
        Ymd to;
    };
    // MenosXDias(14) from 2025-01-10 gives 2024-12-27, the oldest chart day for that date.
    // MaisXDias(366) from 2024-01-01 spans the leap year exactly. A count of zero or a negative
    // count leaves the date unchanged in both directions.
    const Case cases[] = {
        {{2024, 12, 31}, [](TLocData &d) { d.DiaSeguinte(); }, {2025, 1, 1}},
        {{2024, 3, 1}, [](TLocData &d) { d.DiaAnterior(); }, {2024, 2, 29}},
        {{2023, 3, 1}, [](TLocData &d) { d.DiaAnterior(); }, {2023, 2, 28}},
        {{2025, 1, 1}, [](TLocData &d) { d.DiaAnterior(); }, {2024, 12, 31}},
        {{2024, 2, 28}, [](TLocData &d) { d.DiaSeguinte(); }, {2024, 2, 29}},
        {{2024, 4, 30}, [](TLocData &d) { d.DiaSeguinte(); }, {2024, 5, 1}},
        {{2025, 1, 10}, [](TLocData &d) { d.MenosXDias(14); }, {2024, 12, 27}},
        {{2024, 1, 1}, [](TLocData &d) { d.MaisXDias(366); }, {2025, 1, 1}},
        {{2025, 1, 10}, [](TLocData &d) { d.MaisXDias(0); }, {2025, 1, 10}},
        {{2025, 1, 10}, [](TLocData &d) { d.MaisXDias(-3); }, {2025, 1, 10}},
        {{2025, 1, 10}, [](TLocData &d) { d.MenosXDias(-3); }, {2025, 1, 10}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.from.year << '-' << c.from.month << '-' << c.from.day);
        TLocData d = TLocData::Criar(c.from.year, c.from.month, c.from.day);
        c.step(d);
        expectDate(d, c.to);
    }
}

// Parses text such as "2025-03-10 23:59:59.999" as a local moment with milliseconds.
QDateTime at(const char *text)
{
    return QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

TEST(DateDiff, GivesTheDifferenceInEachUnit)
{
    struct Case {
        quint16 period;
        const char *first;
        const char *second;
        qint32 expected;
    };
    // The order of the arguments gives the sign. Days, seconds, minutes, hours, months and years
    // count the boundaries crossed, not the time elapsed: from 23:59:59.999 to 00:00:01.000 is
    // 1.001 s, yet it gives 2 seconds. Weeks count whole seven-day spans: 13 days give 1 and 14
    // days give 2.
    const Case cases[] = {
        {kDiffDays, "2025-03-10 23:59:00.000", "2025-03-11 00:01:00.000", 1},
        {kDiffDays, "2025-03-11 00:01:00.000", "2025-03-10 23:59:00.000", -1},
        {kDiffMonths, "2025-01-31 00:00:00.000", "2025-02-01 00:00:00.000", 1},
        {kDiffMonths, "2024-11-15 00:00:00.000", "2025-02-01 00:00:00.000", 3},
        {kDiffWeeks, "2025-03-01 00:00:00.000", "2025-03-14 00:00:00.000", 1},
        {kDiffWeeks, "2025-03-14 00:00:00.000", "2025-03-01 00:00:00.000", -1},
        {kDiffWeeks, "2025-03-01 00:00:00.000", "2025-03-15 00:00:00.000", 2},
        {kDiffSeconds, "2025-03-10 23:59:59.999", "2025-03-11 00:00:01.000", 2},
        {kDiffSeconds, "2025-03-10 10:00:00.000", "2025-03-10 09:59:30.000", -30},
        {kDiffMinutes, "2025-03-10 23:59:59.000", "2025-03-11 00:01:00.000", 2},
        {kDiffHours, "2025-03-10 23:59:00.000", "2025-03-11 01:00:00.000", 2},
        {kDiffHours, "2025-03-10 12:00:00.000", "2025-03-12 11:00:00.000", 47},
        {kDiffYears, "2024-12-31 23:59:59.000", "2025-01-01 00:00:00.000", 1},
        {kDiffYears, "2024-01-01 00:00:00.000", "2024-12-31 00:00:00.000", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.period << ' ' << c.first << " -> " << c.second);
        EXPECT_EQ(DateDiff(c.period, at(c.first), at(c.second)), c.expected);
    }
}

TEST(DateDiff, RejectsPeriodsOutsideOneToSeven)
{
    // Only codes 1 to 7 are valid; 0, 8 and the largest quint16 each throw EInvalidPeriod.
    for (quint16 period : {quint16(0), quint16(8), quint16(65535)}) {
        try {
            DateDiff(period, at("2025-01-01 00:00:00.000"), at("2025-01-02 00:00:00.000"));
            ADD_FAILURE() << period;
        } catch (const EInvalidPeriod &e) {
            EXPECT_EQ(e.message(), QStringLiteral("Invalid Period Assigned To DateDiff"));
        }
    }
}

// The workbooks' dates read "dd.mm.yyyy" whatever the year, the day's own
// time and the time zone of the moment.
TEST(WorkbookDates, AreTheDayAsDdMmYyyy)
{
    // Years 1, 987, 10000 and -44 and a UTC moment are checked against Qt's own "dd.MM.yyyy"
    // rendering of the same moment, so dateText must agree with Qt even where the year is not four
    // digits.
    const QDateTime cases[] = {
        QDateTime(QDate(2026, 3, 5), QTime(0, 0)),
        QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59, 99)),
        QDateTime(QDate(2024, 2, 29), QTime(12, 0), Qt::UTC),
        QDateTime(QDate(1, 1, 1), QTime(8, 0)),
        QDateTime(QDate(987, 10, 9), QTime(8, 0)),
        QDateTime(QDate(9999, 12, 31), QTime(23, 0)),
        QDateTime(QDate(10000, 1, 2), QTime(0, 0)),
        QDateTime(QDate(-44, 3, 15), QTime(0, 0)),
    };
    for (const QDateTime &moment : cases) {
        SCOPED_TRACE(moment.toString(Qt::ISODateWithMs).toStdString());
        EXPECT_EQ(reportcells::dateText(moment), moment.toString(QStringLiteral("dd.MM.yyyy")));
    }
    // A null QDateTime gives an empty string, not a formatted placeholder.
    EXPECT_EQ(reportcells::dateText(QDateTime()), QString());
    // A literal expected text pins the format without relying on Qt's formatting.
    EXPECT_EQ(reportcells::dateText(QDateTime(QDate(2026, 3, 5), QTime(0, 0))), QStringLiteral("05.03.2026"));
}

}   // namespace
