#pragma once

#include "logic/SqlLines.h"

namespace equipment {

// The state of the equipment picker's filters and order.
struct EquipPickerChoice {
    qint32 installationId = 0;
    qint32 equipType = 0;
    qint32 choiceKind = 0;   // 1: leave out the equipment already in process processId
    qint32 processId = 0;
    QString idFilter;   // the three filter edits, as typed
    QString codeFilter;
    QString designationFilter;
    int order = 0;   // 0 id, 1 code, 2 floor, 3 designation
    bool descending = false;
};

// The whole SQL of the picker's list of active equipment, with its parameters.
sqllines::SqlLines equipPickerSql(const EquipPickerChoice &choice);

}   // namespace equipment
