/*
 * Maps the four age items to day counts and makes the SQL line that keeps rows last inspected no
 * later than that many days before today.
 */
#include "logic/InspectionAge.h"

#include "logic/CalendarDays.h"

namespace sqllines {

int inspectionAgeDays(int item)
{
    switch (item) {
    case 1: return 30;
    case 2: return 60;
    case 3: return 180;
    case 4: return 365;
    default: return 0;
    }
}

SqlLines inspectedOnOrBefore(const QDate &today, int days)
{
    SqlLines sql;
    sql.lines << QStringLiteral("AND DataUltVist <= :PAR_Dt");
    sql.bind(QStringLiteral("PAR_Dt"), calendar::daysAgo(today, days));
    return sql;
}

}   // namespace sqllines
