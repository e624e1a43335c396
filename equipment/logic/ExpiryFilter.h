#pragma once

#include "logic/SqlLines.h"

#include <QDateTime>

namespace validity {

// The expiry chooser of the validity lists (the equipment window's validity page
// and the validity-management window share it):
//   0 "????"        no condition
//   1 "válido"      DataValidade at or after now
//   2 "vencido"     DataValidade before now
//   3..6 "vencido+30d" .. "vencido+365d"  DataValidade before today minus
//                   30, 60, 180 or 365 calendar days at 23:59:59.099
// Valid and expired are split at the current moment, so a record stays valid
// until the very millisecond it was written for.
enum ExpiryItem {
    ExpiryAll = 0,
    ExpiryValid = 1,
    ExpiryExpired = 2,
    ExpiryExpired30 = 3,
    ExpiryExpired60 = 4,
    ExpiryExpired180 = 5,
    ExpiryExpired365 = 6
};

// The line that item `item` of the expiry chooser adds to a validity list (none
// for "????" or an item outside 0..6), with its `:PAR_DT_VAL` for the moment `now`.
sqllines::SqlLines expiryFilter(int item, const QDateTime &now);

}   // namespace validity
