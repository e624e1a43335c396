/*
 * Derives a new work's proposed start, last-inspection and end moments from today, and drops the
 * time from a picked moment.
 */
#include "works/logic/WorkDates.h"

#include "logic/CalendarDays.h"

namespace works {

ProposedDates proposedDates(const QDate &today)
{
    // Start and last inspection are both the start of today; the end is the end of the day 30 days
    // later.
    return {calendar::dayStart(today), calendar::dayStart(today), calendar::dayEnd(calendar::plusDays(today, 30))};
}

QDateTime storedDay(const QDateTime &picked)
{
    return calendar::dayStart(picked.date());
}

}   // namespace works
