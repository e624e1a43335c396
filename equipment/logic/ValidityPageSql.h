#pragma once

#include "logic/SqlLines.h"

#include <QDateTime>

namespace validity {

// The state of the validity page's choosers and filter edits.
struct ValidityPageChoice {
    qint32 installationId = 0;
    qint32 processId = 0;   // IdRegProc of the chosen process
    int expiryItem = 0;     // item of the expiry chooser
    QString idFilter;       // the four filter edits, as typed
    QString codeFilter;
    QString makerCodeFilter;
    QString designationFilter;
    int order = 0;   // 0 last inspection, 1 id, 2 code, 3 designation
    bool descending = false;
    QDateTime now;   // the moment the list is built
};

// The whole SQL of the validity page's list (EquipProcVal joined to Equip, only
// active equipment), with its parameters.
sqllines::SqlLines validityPageSql(const ValidityPageChoice &choice);

}   // namespace validity
