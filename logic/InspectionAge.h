#pragma once

// The age items shared by the state choosers of the equipment and works lists:
// "+ de 30 dias", "+ de 60 dias", "+ de 180 dias" and "+ de 365 dias" (items 1
// to 4) list what was last inspected on or before today minus that many days.

#include "logic/SqlLines.h"

#include <QDate>

namespace sqllines {

// The days of an age item (1..4), 0 for any other item.
int inspectionAgeDays(int item);

// "AND DataUltVist <= :PAR_Dt" with :PAR_Dt today minus `days` calendar days
// at 00:00:00.000 (inclusive); a row never inspected is never listed by it.
SqlLines inspectedOnOrBefore(const QDate &today, int days);

}   // namespace sqllines
