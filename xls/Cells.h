#pragma once
// The cells and rows of one sheet, kept sorted by row and column so that
// writing walks them in file order and row moves shift whole rows at once.
#include "xls/Bytes.h"
#include "xls/FormulaRefs.h"
#include "xls/RecordStream.h"
#include "xls/Recycling.h"

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace xls {

// A formula as stored after its cell address and format: cached value (8),
// flags (2), chn (4), token length (2), tokens, extra data.
struct Formula {
    Bytes body;
    bool hasString = false;   // the cached result is a text
    std::u16string string;
    Record attached;   // ARRAY or TABLE record owned by this cell (id 0: none)
    ReferenceSummary refs;

    static constexpr std::size_t kTokens = 16;
    std::size_t tokenLength() const { return get16(body, 14); }
    void summarize();
};

// Sixteen bytes, copied as they are: a listing holds hundreds of thousands.
struct Cell {
    enum class Kind : std::uint8_t { Blank, Number, Text, Boolean, Error, Formula };
    std::uint16_t col = 0;
    std::uint16_t xf = 15;
    Kind kind = Kind::Blank;
    std::uint8_t code = 0;   // Boolean 0/1 or error code
    union {
        double number = 0;        // Number
        std::uint32_t sst;        // Text
        const Formula *formula;   // Formula, kept by the cell's store (CellStore::keep)
    };
};
static_assert(sizeof(Cell) == 16 && std::is_trivially_copyable_v<Cell>);
using CellList = std::vector<Cell, Recycled<Cell>>;

struct Row {
    std::uint32_t index = 0;
    bool hasRecord = false;
    std::uint16_t height = 0x00FF;   // twips; bit 15 marks "default height"
    std::uint32_t reserved = 0;      // the two unused words of the ROW record
    std::uint32_t flags = 0x00000100;
    CellList cells;
    // What row moves need to know to skip the row: whether it may hold formulas,
    // the highest row they refer to and whether any refers to another sheet
    // (kept as upper bounds; unknown until a row move has looked at the row).
    bool mayHoldFormulas = false;
    std::uint32_t formulaReach = 0xFFFFFFFF;
    bool formula3d = true;

    bool hasFormat() const { return flags & 0x80; }
    std::uint16_t xf() const { return std::uint16_t(flags >> 16 & 0x0FFF); }
};
using RowList = std::vector<Row, Recycled<Row>>;

class CellStore {
public:
    struct ColumnFormat {
        std::uint16_t first, last, xf;
    };

    RowList &rows() { return m_rows; }
    // Keeps a formula for as long as the store lives, and gives the pointer
    // its cells hold: a formula never changes once kept, so copies of a cell
    // share it until one is given a changed formula of its own.
    const Formula *keep(std::shared_ptr<const Formula> formula)
    {
        m_formulas.push_back(std::move(formula));
        return m_formulas.back().get();
    }
    // Lets go of the kept formulas that no cell holds any more, once they are
    // twice as many as after the last time. Only where every cell of the
    // sheet lies in the store: a row copied out and not yet placed may hold
    // formulas that no cell of the store holds.
    void dropUnusedFormulas();
    std::size_t keptFormulas() const { return m_formulas.size(); }
    const RowList &rows() const { return m_rows; }
    void addColumnFormat(ColumnFormat c) { m_columns.push_back(c); }
    void setDefaultHeight(std::uint16_t twips) { m_defaultHeight = twips; }
    std::uint16_t defaultHeight() const { return m_defaultHeight; }

    const Row *findRow(std::uint32_t row) const;
    Row &row(std::uint32_t row);
    const Cell *find(std::uint32_t row, std::uint16_t col) const;
    Cell &cell(std::uint32_t row, std::uint16_t col)
    {
        // A fill writes one row's cells one after another, a cell a column
        // from the row's first: the row found last answers without a call.
        if (m_hint < m_rows.size()) {
            Row &r = m_rows[m_hint];
            if (r.index == row && !r.cells.empty() && col >= r.cells.front().col) {
                const std::size_t guess = col - r.cells.front().col;
                if (guess < r.cells.size() && r.cells[guess].col == col)
                    return r.cells[guess];
            }
        }
        return findOrAddCell(row, col);
    }
    std::uint16_t defaultXf(std::uint32_t row, std::uint16_t col) const;

    // Adds a cell read from the file; rows and cells arrive in any order.
    void load(std::uint32_t row, Cell cell);
    void finishLoading();

    void insertRows(std::uint32_t at, std::uint32_t count);
    void deleteRows(std::uint32_t at, std::uint32_t count);
    RowList copyRows(std::uint32_t first, std::uint32_t last) const;
    // The row a walk copies again and again, or nullptr when it has no Row:
    // found as copyRows() finds its first row, leaving lower()'s hint alone.
    const Row *modelRow(std::uint32_t row) const;
    // Puts rows (with indexes already set) where no rows are.
    void placeRows(RowList rows);
    void placeRow(Row row);
    // Room for `more` rows than there are, so that placing them moves no row.
    void reserve(std::size_t more) { m_rows.reserve(m_rows.size() + more); }

    // What DIMENSIONS and INDEX tell of the rows written (those with a ROW
    // record or a cell): the first and last row and column, each last plus
    // one, and how many there are.
    struct Extent {
        std::uint32_t rowFirst = 0, rowEnd = 0, colFirst = 0, colEnd = 0;
        std::size_t writtenRows = 0;
    };
    Extent extent() const;

private:
    Cell &findOrAddCell(std::uint32_t row, std::uint16_t col);
    RowList::iterator lower(std::uint32_t row);
    RowList::const_iterator lower(std::uint32_t row) const;
    RowList::const_iterator copyStart(std::uint32_t first) const;

    RowList m_rows;
    mutable std::size_t m_hint = 0;       // where lower() found its last row
    mutable std::size_t m_copyHint = 0;   // where copyStart() found the last model row
    std::vector<ColumnFormat> m_columns;
    std::vector<std::shared_ptr<const Formula>> m_formulas;
    std::size_t m_formulasAfterDrop = 0;
    std::uint16_t m_defaultHeight = 0x00FF;
};

}   // namespace xls
