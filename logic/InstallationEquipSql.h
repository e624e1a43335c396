#pragma once

// One item of equipment, read only when it belongs to the installation: the
// check every import makes before it touches an item named by its id.

#include "logic/SqlLines.h"

namespace equipsql {

sqllines::SqlLines installationEquipSql(qint32 installation, qint64 equipment);

}   // namespace equipsql
