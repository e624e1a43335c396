#pragma once
// One sheet's substream: its records in file order, with the parts the engine
// rebuilds on writing (INDEX, DIMENSIONS, the cell table, page breaks, merged
// cells) held as values and marked by placeholders in the record list.
#include "xls/Cells.h"
#include "xls/StringTable.h"

#include <string>
#include <vector>

namespace xls {

struct CellRange {
    std::uint16_t firstRow, lastRow, firstCol, lastCol;   // 0-based, inclusive
    bool operator==(const CellRange &) const = default;
};

struct PageBreak {
    std::uint16_t row;   // first row of the new page, 0-based
    std::uint16_t firstCol, lastCol;
};

class Sheet {
public:
    std::u16string name;
    bool isWorksheet = false;      // chart, macro and module sheets are kept as they are
    std::vector<Record> records;   // the substream, BOF to EOF, placeholders included
    CellStore cells;
    std::vector<CellRange> merges;
    std::vector<PageBreak> breaks;

    // Reads from the BOF at the reader's position to its EOF.
    void parse(Reader &in, StringTable &strings);
    void write(RecordWriter &out) const;

    void setSelected(bool selected);

private:
    void placeMissingPlaceholders();
    void writeIndex(RecordWriter &out, const CellStore::Extent &extent, std::size_t &indexAt) const;
};

}   // namespace xls
