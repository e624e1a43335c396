#pragma once

// The small reads of the equipment and validity windows, as statements with
// their parameters; the windows run them through sqllines::lookup or reopen.

#include "logic/SqlLines.h"

namespace equipment {

// The type's row (its name is NomeTpEq): the equipment window's caption.
sqllines::SqlLines typeNameSql(qint32 type);

// How many validity processes the installation uses for the type (one column):
// the equipment window shows its validity page only when there is one.
sqllines::SqlLines processCountSql(qint32 installation, qint32 type);

// The validity processes the installation uses for a type, by DesigProc
// (IdRegProc, DiasValid, DesigProc). The validity page binds the type as
// PAR_TPEQJ, the validity-management window as PAR_TP_EQUIP.
sqllines::SqlLines processesOfTypeSql(qint32 installation, qint32 type, const QString &typeParam);

// The equipment types the installation uses (IdRegTpEq, NomeTpEq).
sqllines::SqlLines installationTypesSql(qint32 installation);

}   // namespace equipment
