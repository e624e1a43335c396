#pragma once

#include "logic/AnswerTables.h"

namespace equipment {

// The equipment window's member of the answers-grid family: the active
// questions of one equipment type in the installation (PAR_ID_INST, PAR_TPEQJ)
// and the answers of one equipment (PAR_ID_EQUIP) in Historial.
const AnswerTables &equipmentAnswerTables();

}   // namespace equipment
