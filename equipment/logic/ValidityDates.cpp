/*
 * Counts the days left until a validity expires, with a null-aware form that counts from the
 * current moment.
 */
#include "equipment/logic/ValidityDates.h"

#include "logic/GestaoDatas.h"

namespace validity {

qint32 daysUntilExpiry(const QDateTime &now, const QDateTime &expiry)
{
    return DateDiff(kDiffDays, now, expiry);
}

QVariant daysUntilExpiryNow(const QVariant &expiry)
{
    // A null expiry stays null, so the list shows an empty cell rather than a count taken from an
    // invalid date.
    if (expiry.isNull())
        return {};
    return daysUntilExpiry(QDateTime::currentDateTime(), expiry.toDateTime());
}

}   // namespace validity
