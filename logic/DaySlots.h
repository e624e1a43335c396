#pragma once

// The fifteen days of the inspection charts (equipment, works and reports
// windows): today and the fourteen days before, each with its window in
// queries, its weekday label and the number of items counted on it.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <array>
#include <utility>
#include <vector>

namespace db {
class Query;
}

// One day of a chart.
struct ChartDay {
    QDateTime start;    // the day at 00:00:00.000
    QDateTime end;      // the day at 23:59:59.099, where a day's window in queries ends
    QString label;      // weekday abbreviation, "Dom" .. "Sab"
    qint64 count = 0;   // items counted on the day; wide, so a busy day cannot wrap
};

constexpr int kChartDayCount = 15;
// Oldest day first; the last one is today.
using ChartDays = std::array<ChartDay, kChartDayCount>;

// Integer parameters of a count statement, by name.
using CountParameters = std::vector<std::pair<QString, qint64>>;

// "Dom", "Seg", "Ter", "Qua", "Qui", "Sex", "Sab" for the weekday of `day`.
QString weekdayText(const QDate &day);

// The fifteen days ending with `today`, each earlier one a calendar day back
// through TLocData; every count 0.
ChartDays buildDays(const QDate &today);

// `prefix` + oldest day + " e " + today, the days as "dd.mm.yyyy".
QString daysTitle(const QString &prefix, const ChartDays &days);

// Adds `count` to each day whose window holds `moment` (both ends included).
// A moment after 23:59:59.099 of its day falls in no window.
void countMoment(ChartDays &days, const QDateTime &moment, qint64 count);

// Runs a statement that gives a moment and a count per row ("Select DataUltVist,
// Count(*) ... Group By DataUltVist"), its lines as given: PAR_DT_INI and
// PAR_DT_FIM are bound to the start of the oldest day and the end of today,
// `parameters` to their values; every row is added to its day. The query is
// closed afterwards. Throws db::DbError.
void countInspections(db::Query &query, const QStringList &lines, const CountParameters &parameters, ChartDays &days);
