#pragma once

// The dates of the works editor: what a new work proposes, and how a picked
// moment is stored.

#include <QDate>
#include <QDateTime>

namespace works {

struct ProposedDates {
    QDateTime start;            // today at 00:00:00.000
    QDateTime lastInspection;   // today at 00:00:00.000
    QDateTime end;              // today + 30 calendar days at 23:59:59.099
};

ProposedDates proposedDates(const QDate &today);

// Every date of a work is stored at 00:00:00.000 of its day; the time a picker shows is dropped.
QDateTime storedDay(const QDateTime &picked);

}   // namespace works
