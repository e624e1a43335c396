/*
 * Builds the fifteen chart days, oldest first, and fills their counts from one grouped query.
 * buildDays puts today last and steps back a calendar day at a time. countInspections binds the
 * first day's start and the last day's end as the query window, then hands each row's moment and
 * count to countMoment, which adds the count to the day that holds the moment.
 */
#include "logic/DaySlots.h"

#include "db/Query.h"
#include "logic/GestaoDatas.h"

namespace {

const QTime kDayStart(0, 0, 0, 0);
// The milliseconds argument 99 gives 23:59:59.099, so a moment later than that on the same day
// falls in no day.
const QTime kDayEnd(23, 59, 59, 99);

ChartDay day(const QDate &date)
{
    ChartDay d;
    d.start = QDateTime(date, kDayStart);
    d.end = QDateTime(date, kDayEnd);
    d.label = weekdayText(date);
    return d;
}

}   // namespace

QString weekdayText(const QDate &day)
{
    // Indexed from Sunday; Qt counts Monday as 1 and Sunday as 7.
    static const std::array<QString, 7> cDiasSemanaTxt = {
        QStringLiteral("Dom"), QStringLiteral("Seg"), QStringLiteral("Ter"), QStringLiteral("Qua"),
        QStringLiteral("Qui"), QStringLiteral("Sex"), QStringLiteral("Sab")};
    // Sunday is 7 and 7 % 7 = 0 gives "Dom"; Monday is 1 and gives "Seg".
    return cDiasSemanaTxt[size_t(day.dayOfWeek() % 7)];
}

ChartDays buildDays(const QDate &today)
{
    ChartDays days;
    days[kChartDayCount - 1] = day(today);
    // Index 13 down to 0, each built from the already filled day after it.
    for (int k = kChartDayCount - 2; k >= 0; --k) {
        const QDate next = days[size_t(k) + 1].start.date();
        TLocData date = TLocData::Criar(next.year(), next.month(), next.day());
        // Steps across month and year ends: 1 March 2024 gives 29 February 2024.
        date.MenosXDias(1);
        days[size_t(k)] = day(QDate(date.Ano(), date.Mes(), date.Dia()));
    }
    return days;
}

QString daysTitle(const QString &prefix, const ChartDays &days)
{
    const QString format = QStringLiteral("dd.MM.yyyy");
    return prefix + days.front().start.toString(format) + QStringLiteral(" e ") + days.back().start.toString(format);
}

void countMoment(ChartDays &days, const QDateTime &moment, qint64 count)
{
    for (ChartDay &d : days) {
        // Both ends are included, and the windows of different days do not overlap.
        if (d.start <= moment && moment <= d.end)
            d.count += count;
    }
}

void countInspections(db::Query &query, const QStringList &lines, const CountParameters &parameters, ChartDays &days)
{
    // Clears the SQL and parameters so that nothing from an earlier use of the query is carried
    // over.
    query.close();
    query.clearSql();
    query.clearParams();
    for (const QString &line : lines)
        query.addSql(line);
    for (const auto &[name, value] : parameters)
        query.setInt(name, value);
    query.setDateTime(QStringLiteral("PAR_DT_INI"), days.front().start);
    query.setDateTime(QStringLiteral("PAR_DT_FIM"), days.back().end);
    query.open();
    // Read by position: the first column is the moment and the second is the count, whatever their
    // names.
    const QStringList fields = query.fieldNames();
    for (query.first(); !query.eof(); query.next())
        countMoment(days, query.asDateTime(fields.at(0)), query.value(fields.at(1)).toLongLong());
    query.close();
}
