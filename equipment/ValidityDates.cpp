/*
 * Date helpers for validity records. They step days through the application's TLocData calendar,
 * set a day-end moment, and count days to expiry with DateDiff in days.
 */
#include "equipment/ValidityDates.h"

#include "app/GestaoDatas.h"

#include <QTime>

namespace validity {

namespace {
// Converts to TLocData, applies the chosen step member (plus or minus) with the given count, then
// converts back to a QDate.
QDate stepped(const QDate &day, int days, void (TLocData::*step)(qint32))
{
    TLocData data = TLocData::Criar(day.year(), day.month(), day.day());
    (data.*step)(days);
    return QDate(data.Ano(), data.Mes(), data.Dia());
}
}   // namespace

QDateTime dayEnd(const QDate &day)
{
    // A late moment of the day is used so that comparisons against a stored expiry treat the whole
    // day as valid.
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

qint32 daysUntilExpiry(const QDateTime &now, const QDateTime &expiry)
{
    return DateDiff(DD_DIAS, now, expiry);
}

QVariant daysUntilExpiryNow(const QVariant &expiry)
{
    // A record without an expiry has no days count (null) instead of a number from an invalid
    // date.
    if (expiry.isNull())
        return {};
    return daysUntilExpiry(QDateTime::currentDateTime(), expiry.toDateTime());
}

}   // namespace validity
