/*
 * Builds month entries from a date and derives each month's query window through the calendar
 * helpers. It binds that window into SQL lines and rounds percentages with integer arithmetic
 * only.
 */
#include "reports/logic/AnalysisMonths.h"

#include "logic/CalendarDays.h"

namespace analyses {

QDateTime TMesPrevisaoSeg::start() const
{
    return calendar::dayStart(QDate(Ano, Mes, 1));
}

QDateTime TMesPrevisaoSeg::end() const
{
    return calendar::dayEnd(QDate(Ano, Mes, DiaFM));
}

void setMonth(TMesPrevisaoSeg &entry, int year, int month, const MonthNames &names)
{
    entry.Ano = year;
    entry.Mes = month;
    // daysInMonth gives the last day that end() uses, e.g. February 2024 yields 29.
    entry.DiaFM = QDate(year, month, 1).daysInMonth();
    // names is indexed by month - 1, so month must lie in 1..12.
    entry.wNomeMes = names[size_t(month - 1)];
}

std::array<TMesPrevisaoSeg, 12> nextMonths(const QDate &today, const MonthNames &names)
{
    std::array<TMesPrevisaoSeg, 12> months{};
    int year = today.year();
    int month = today.month();
    for (TMesPrevisaoSeg &entry : months) {
        setMonth(entry, year, month, names);
        // Rolls over to January of the next year: starting in November 2023, entry 2 is January
        // 2024.
        if (++month == 13) {
            month = 1;
            ++year;
        }
    }
    return months;
}

QString periodText(const TMesPrevisaoSeg &first, const TMesPrevisaoSeg &last)
{
    return first.wNomeMes + QLatin1Char('.') + QString::number(first.Ano) + QStringLiteral(" A ") + last.wNomeMes
        + QLatin1Char('.') + QString::number(last.Ano);
}

sqllines::SqlLines inMonth(QStringList lines, const TMesPrevisaoSeg &month, const QString &start, const QString &end)
{
    sqllines::SqlLines sql;
    sql.lines = std::move(lines);
    sql.bind(start, month.start());
    sql.bind(end, month.end());
    return sql;
}

qint64 wholePercent(qint64 part, qint64 whole)
{
    if (whole == 0)
        return 0;
    const qint64 scaled = part * 100;
    qint64 quotient = scaled / whole;
    // Twice the remainder against whole decides the rounding: part 2, whole 3 gives scaled 200,
    // quotient 66, twiceRest 4 > 3, so 67.
    const qint64 twiceRest = (scaled % whole) * 2;
    if (twiceRest > whole || (twiceRest == whole && quotient % 2 != 0))
        ++quotient;
    return quotient;
}

}   // namespace analyses
