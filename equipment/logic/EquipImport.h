#pragma once

// The equipment import of service mode: sheet 1 of a workbook, one equipment a
// row from row 3, inserted or updated in the window's installation with up to
// three validity records each.
//
// Columns: 1 id (a new equipment when it is not one of the installation's),
// 2 last inspection, 3 code, 4 floor, 5 designation, 6 floor-plan position,
// 8 record card, 9 manufacturer number, 10 capacity (type 1) or identification
// (types 3 and 8) kept in the notes, 11 level (type 1); then three validity
// blocks of (process id, last done, valid until) in columns 12-14, 15-17, 18-20.
// Dates are written dd.mm.yyyy. Each block finds the equipment's record of its
// own process id, or appends one.

#include "logic/ImportSheet.h"

#include <QString>

namespace db {
class Connection;
}

namespace equipment {

struct EquipImportTarget {
    db::Connection *connection = nullptr;
    qint32 installation = 0;
    qint32 type = 0;   // the window's equipment type
};

// The notes an imported equipment gets, by type, from the text of column 10;
// empty text (never null) for the types without notes.
QString importedNotes(qint32 type, const QString &column10);

// Writes one row of the sheet in one transaction: its equipment, then its
// validity blocks; a row that fails leaves nothing of itself.
void importRow(const EquipImportTarget &target, const importframe::ImportSheet &sheet, int row);

}   // namespace equipment
