/*
 * Converts between QDate and the TLocData date class, so that stepping by days uses that class's
 * own steps. It also gives the first and last moment of a day for query bounds.
 */
#include "logic/CalendarDays.h"

#include "logic/GestaoDatas.h"

#include <QTime>

namespace calendar {

namespace {
// Builds a TLocData from the day, calls the given stepping member with the count, and reads the
// year, month and day back into a QDate.
QDate stepped(const QDate &day, int days, void (TLocData::*step)(qint32))
{
    TLocData data = TLocData::Criar(day.year(), day.month(), day.day());
    (data.*step)(days);
    return QDate(data.Ano(), data.Mes(), data.Dia());
}
}   // namespace

QDateTime dayStart(const QDate &day)
{
    return QDateTime(day, QTime(0, 0, 0, 0));
}

QDateTime dayEnd(const QDate &day)
{
    return QDateTime(day, QTime(23, 59, 59, 99));
}

QDate plusDays(const QDate &day, int days)
{
    return stepped(day, days, &TLocData::MaisXDias);
}

QDate minusDays(const QDate &day, int days)
{
    return stepped(day, days, &TLocData::MenosXDias);
}

QDateTime daysAgo(const QDate &today, int days)
{
    // For example, the 10th of a month with 7 days gives the 3rd at 00:00:00.000.
    return dayStart(minusDays(today, days));
}

}   // namespace calendar
