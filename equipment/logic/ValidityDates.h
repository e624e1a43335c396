#pragma once

#include <QDateTime>
#include <QVariant>

namespace validity {

// Days left until a validity expires: the day of `expiry` minus the day of
// `now` (DateDiff in days); 0 on the day of expiry, negative after it.
qint32 daysUntilExpiry(const QDateTime &now, const QDateTime &expiry);

// The days until expiry of a stored DataValidade, counted from this moment;
// null when there is no expiry. The calculated field of the validity lists.
QVariant daysUntilExpiryNow(const QVariant &expiry);

}   // namespace validity
