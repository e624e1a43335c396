#pragma once
// Cell records (LABELSST, LABEL, RSTRING, RK, MULRK, NUMBER, FORMULA with
// STRING/ARRAY/TABLE/SHRFMLA, BOOLERR, BLANK, MULBLANK, ROW) read into a
// CellStore, and the cell table written back with ROW blocks and DBCELL.
#include "xls/Cells.h"
#include "xls/StringTable.h"

#include <map>

namespace xls {

bool isCellTableRecord(std::uint16_t id);

class CellTableReader {
public:
    CellTableReader(CellStore &cells, StringTable &strings) : m_cells(cells), m_strings(strings) {}
    void read(const Record &r);
    // Turns shared formulas into formulas of their own cells and sorts the store.
    void finish();

private:
    void formula(const Record &r);

    CellStore &m_cells;
    StringTable &m_strings;
    std::shared_ptr<Formula> m_last;           // the formula a STRING/ARRAY/TABLE belongs to
    std::map<std::uint32_t, Bytes> m_shared;   // SHRFMLA by first cell (row << 8 | col)
    struct Pending {
        std::uint32_t row;
        std::uint16_t col;
    };
    std::vector<Pending> m_sharedUsers;
    std::vector<std::shared_ptr<Formula>> m_created;
};

// Writes ROW records, cells and DBCELL records in blocks of 32 rows; returns
// the stream positions of the DBCELL records for INDEX.
std::vector<std::uint32_t> writeCellTable(RecordWriter &out, const CellStore &cells);

std::string numberText(double value);
std::string errorText(std::uint8_t code);

}   // namespace xls
