#pragma once
// The workbook globals substream: sheet directory, string table, formats,
// drawing group, window settings, external sheet references and names.
#include "xls/DrawingGroup.h"
#include "xls/Formats.h"
#include "xls/StringTable.h"

#include <string>
#include <vector>

namespace xls {

struct SheetEntry {
    std::u16string name;
    std::uint32_t offset = 0;
};

class Globals {
public:
    std::vector<Record> records;   // in file order, placeholders included
    StringTable strings;
    Formats formats;
    DrawingGroup drawings;
    std::vector<SheetEntry> sheets;

    void parse(Reader &in);
    // Writes the globals; `sheetOffsetAt` receives where each sheet's stream offset is to be patched.
    void write(RecordWriter &out, std::uint32_t stringReferences, std::vector<std::size_t> &sheetOffsetAt) const;

    int activeTab() const;
    void setActiveTab(int tab);

    // Whether EXTERNSHEET entry `ixti` names exactly sheet `tab` of this workbook.
    bool externNamesSheet(std::uint16_t ixti, int tab) const;
    // Formulas of defined names (NAME records): data and where their tokens lie.
    struct NameFormula {
        std::size_t record, at, length;
    };
    std::vector<NameFormula> nameFormulas() const;

private:
    struct Xti {
        std::uint16_t supBook, first, last;
    };
    std::vector<Xti> m_externs;
    int m_selfBook = -1;
};

}   // namespace xls
