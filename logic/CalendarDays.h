#pragma once

// Calendar days as the system steps and bounds them: through the date class,
// a day starting at 00:00:00.000 and its window in queries ending at 23:59:59.099
// (99 milliseconds, not 999).

#include <QDate>
#include <QDateTime>

namespace calendar {

QDateTime dayStart(const QDate &day);
QDateTime dayEnd(const QDate &day);

// Calendar days forward or back through the date class.
QDate plusDays(const QDate &day, int days);
QDate minusDays(const QDate &day, int days);

// `today` minus `days` calendar days, at the first moment of that day: the
// bound of the lists' "+ de N dias" choices.
QDateTime daysAgo(const QDate &today, int days);

}   // namespace calendar
