#include "equipment/logic/ExpiryFilter.h"

#include "logic/CalendarDays.h"

#include <array>

namespace validity {

sqllines::SqlLines expiryFilter(int item, const QDateTime &now)
{
    // Items 3..6: how many days before today the expiry must lie. The last
    // item counts a full year although one of its captions says 360.
    static constexpr std::array<int, 4> daysBack{30, 60, 180, 365};

    sqllines::SqlLines piece;
    switch (item) {
    case ExpiryValid:
        piece.lines << QStringLiteral("AND DataValidade >= :PAR_DT_VAL ");
        piece.params.emplace_back(QStringLiteral("PAR_DT_VAL"), now);
        break;
    case ExpiryExpired:
        piece.lines << QStringLiteral("AND DataValidade < :PAR_DT_VAL ");
        piece.params.emplace_back(QStringLiteral("PAR_DT_VAL"), now);
        break;
    case ExpiryExpired30:
    case ExpiryExpired60:
    case ExpiryExpired180:
    case ExpiryExpired365:
        piece.lines << QStringLiteral("AND DataValidade < :PAR_DT_VAL ");
        piece.params.emplace_back(
            QStringLiteral("PAR_DT_VAL"),
            calendar::dayEnd(calendar::minusDays(now.date(), daysBack[size_t(item - ExpiryExpired30)])));
        break;
    default: break;
    }
    return piece;
}

}   // namespace validity
