#pragma once
// A whole workbook in memory: its compound file (for the other streams), the
// globals and the sheets.
#include "xls/CompoundFile.h"
#include "xls/Globals.h"
#include "xls/Sheet.h"

#include <string>
#include <vector>

namespace xls {

struct Book {
    CompoundFile container;
    Globals globals;
    std::vector<Sheet> sheets;

    static Book read(const Bytes &file);
    // Writes the workbook as a file, piece after piece, to `sink`.
    void write(const ByteSink &sink);
};

}   // namespace xls
