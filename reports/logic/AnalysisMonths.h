#pragma once

// The month tables of the yearly analyses: the twelve months up to the current
// one (entry 11) or from it on (entry 0), each with its window in queries, from
// day 1 at 00:00:00.000 to its last day at 23:59:59.099 (99 milliseconds, not
// 999, so that a stamp later that second falls in no month), the period text of
// a table ("mar.2019 A fev.2020") and the whole percentage of the counts.

#include "logic/SqlLines.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <array>

namespace analyses {

// A month of the coming-months table.
struct TMesPrevisaoSeg {
    int Ano = 0;
    int Mes = 0;
    int DiaFM = 0;   // days of the month, its last day
    QString wNomeMes;

    QDateTime start() const;
    QDateTime end() const;
};

// A past month of the safety analysis; counts in 64 bits.
struct TMesAnaliseSeg : TMesPrevisaoSeg {
    qint64 NaoConforme = 0;
    qint64 PntChecados = 0;
    double PercPntNaoCF = 0;
};

// A past month of the works analysis.
struct TMesAnaliseObras : TMesAnaliseSeg {
    qint64 ObrasDecorr = 0;
};

// The month abbreviations by month, index 0 for January (the reports window's cMeses).
using MonthNames = std::array<QString, 12>;

// Makes `entry` the month `month` of `year`, counters left as they are.
void setMonth(TMesPrevisaoSeg &entry, int year, int month, const MonthNames &names);

// Entry 11 the month of `today`, each earlier entry one month back.
template<class Month>
std::array<Month, 12> pastMonths(const QDate &today, const MonthNames &names)
{
    std::array<Month, 12> months{};
    int year = today.year();
    int month = today.month();
    for (int entry = 11; entry >= 0; --entry) {
        setMonth(months[entry], year, month, names);
        if (--month == 0) {
            month = 12;
            --year;
        }
    }
    return months;
}

// Entry 0 the month of `today`, each later entry one month on.
std::array<TMesPrevisaoSeg, 12> nextMonths(const QDate &today, const MonthNames &names);

// The first entry's abbreviation and year, " A ", the last entry's.
QString periodText(const TMesPrevisaoSeg &first, const TMesPrevisaoSeg &last);

template<class Month>
QString periodText(const std::array<Month, 12> &months)
{
    return periodText(months.front(), months.back());
}

// `lines` with the month's window bound to the two parameters named.
sqllines::SqlLines inMonth(QStringList lines, const TMesPrevisaoSeg &month,
                           const QString &start = QStringLiteral("PAR_DTINI"),
                           const QString &end = QStringLiteral("PAR_DTFIM"));

// part / whole x 100 rounded to the nearest whole number, a half going to the
// even neighbour (12.5 gives 12, 37.5 gives 38); 0 when whole is 0. Exact: no
// floating-point quotient decides a half.
qint64 wholePercent(qint64 part, qint64 whole);

}   // namespace analyses
