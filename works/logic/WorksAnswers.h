#pragma once

#include "logic/AnswerTables.h"

namespace works {

// The works window's member of the answers-grid family: the active works
// questions of the installation (PAR_ID_INST, no type) and the answers of one
// work (PAR_ID_OBR) in HistorialObr.
const AnswerTables &worksAnswerTables();

}   // namespace works
