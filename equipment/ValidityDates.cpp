#include "equipment/ValidityDates.h"

#include <QTime>

namespace validity {

QDateTime dayEnd(const QDate &day)
{
    return QDateTime(day, QTime(23, 59, 59, 99));
}

QDate plusDays(const QDate &day, int days)
{
    return days > 0 ? day.addDays(days) : day;
}

QDate minusDays(const QDate &day, int days)
{
    return days > 0 ? day.addDays(-days) : day;
}

qint32 daysUntilExpiry(const QDateTime &now, const QDateTime &expiry)
{
    return qint32(now.date().daysTo(expiry.date()));
}

} // namespace validity
