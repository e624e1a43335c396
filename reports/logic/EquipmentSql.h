#pragma once

// Statements that several reports of the reports window share.

#include "logic/SqlLines.h"

namespace reports {

// The installation's active equipment with its type's name, floors together
// (compared in upper case), then by type and code; `alsoSelected`, the lines
// of one more column, comes after the tables' fields.
sqllines::SqlLines activeEquipmentByFloorSql(qint32 installationId, const QStringList &alsoSelected = {});

// The test "the item's last inspection left open problems" on the Equip row
// at hand: an answer of it with SitParaResolv = 1 dated at or after its
// DataUltVist (the item's own answers looked up by their index).
QStringList openProblemsTest();
// The same test as one more condition of a Where clause.
QStringList openProblemsCondition();

}   // namespace reports
