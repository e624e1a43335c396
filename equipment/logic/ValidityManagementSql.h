#pragma once

#include "logic/SqlLines.h"

#include <QDateTime>

namespace validity {

// The state of the validity-management window's choosers.
struct ValidityManagementChoice {
    qint32 installationId = 0;
    qint32 equipType = 0;   // IdRegTpEq of the chosen type
    qint32 processId = 0;   // IdRegProc of the chosen process; 0 = every process ("????")
    int expiryItem = 0;     // item of the expiry chooser
    int order = 0;          // 0 expiry, 1 id, 2 code, 3 designation
    bool descending = false;
    QDateTime now;   // the moment the list is built
};

// The whole SQL of the window's list (EquipProcVal, ProcValid, Equip, TpEquip;
// only active equipment), with its parameters.
sqllines::SqlLines validityManagementSql(const ValidityManagementChoice &choice);

}   // namespace validity
