#pragma once

// One item of equipment, read only when it belongs to the installation: the
// check every import makes before it touches an item named by its id.

#include "logic/SqlLines.h"

namespace equipsql {

// An id no equipment can have (beyond the 32-bit key) finds no row.
sqllines::SqlLines installationEquipSql(qint32 installation, qint64 equipment);

}   // namespace equipsql
