#pragma once

// Statements that several reports of the reports window share.

#include "logic/SqlLines.h"

namespace reports {

// The installation's active equipment with its type's name, floors together
// (compared in upper case), then by type and code.
sqllines::SqlLines activeEquipmentByFloorSql(qint32 installationId);

// The condition "the item's last inspection left open problems": an answer of
// it with SitParaResolv = 1 dated at or after its DataUltVist.
QStringList openProblemsCondition();

}   // namespace reports
