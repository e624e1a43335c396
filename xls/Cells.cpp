#include "xls/Cells.h"

#include <algorithm>
#include <utility>

namespace xls {

void Formula::summarize()
{
    if (body.size() >= kTokens + tokenLength())
        refs = summarizeReferences(body, kTokens, tokenLength());
    else
        refs = {0xFFFF, true, false, 0xFFFF};
    if (attached.id != 0) {
        // The attached array or table holds references of its own.
        refs.maxRow = refs.maxRow3d = 0xFFFF;
        refs.has3d = true;
    }
}

RowList::iterator CellStore::lower(std::uint32_t row)
{
    return m_rows.begin() + std::ptrdiff_t(std::as_const(*this).lower(row) - m_rows.cbegin());
}

RowList::const_iterator CellStore::lower(std::uint32_t row) const
{
    // A fill writes one row's cells one after another, then the row below: the
    // row found last is tried first, then the place right after it.
    if (m_hint < m_rows.size() && m_rows[m_hint].index == row)
        return m_rows.begin() + std::ptrdiff_t(m_hint);
    if (m_hint < m_rows.size() && m_rows[m_hint].index < row
        && (m_hint + 1 == m_rows.size() || m_rows[m_hint + 1].index >= row))
        return m_rows.begin() + std::ptrdiff_t(++m_hint);
    auto it =
        std::lower_bound(m_rows.begin(), m_rows.end(), row, [](const Row &r, std::uint32_t i) { return r.index < i; });
    m_hint = std::size_t(it - m_rows.begin());
    return it;
}

const Row *CellStore::findRow(std::uint32_t row) const
{
    auto it = lower(row);
    return it != m_rows.end() && it->index == row ? &*it : nullptr;
}

Row &CellStore::row(std::uint32_t row)
{
    if (row > 0xFFFF)
        throw FormatError(ErrorKind::SheetLimit, "A workbook sheet holds at most 65536 rows");
    auto it = lower(row);
    if (it != m_rows.end() && it->index == row)
        return *it;
    Row r;
    r.index = row;
    r.height = std::uint16_t(m_defaultHeight | 0x8000);
    return *m_rows.insert(it, std::move(r));
}

const Cell *CellStore::find(std::uint32_t row, std::uint16_t col) const
{
    const Row *r = findRow(row);
    if (!r)
        return nullptr;
    auto it = std::lower_bound(r->cells.begin(), r->cells.end(), col,
                               [](const Cell &c, std::uint16_t k) { return c.col < k; });
    return it != r->cells.end() && it->col == col ? &*it : nullptr;
}

std::uint16_t CellStore::defaultXf(std::uint32_t row, std::uint16_t col) const
{
    const Row *r = findRow(row);
    if (r && r->hasFormat())
        return r->xf();
    for (const ColumnFormat &c : m_columns)
        if (col >= c.first && col <= c.last)
            return c.xf;
    return 15;
}

Cell &CellStore::findOrAddCell(std::uint32_t rowIndex, std::uint16_t col)
{
    if (col > 0xFF)
        throw FormatError(ErrorKind::SheetLimit, "A workbook sheet holds at most 256 columns");
    Row &r = row(rowIndex);
    // A template's row mostly holds one cell a column from its first: that place is tried first.
    if (!r.cells.empty() && col >= r.cells.front().col) {
        const std::size_t guess = col - r.cells.front().col;
        if (guess < r.cells.size() && r.cells[guess].col == col)
            return r.cells[guess];
    }
    auto it =
        std::lower_bound(r.cells.begin(), r.cells.end(), col, [](const Cell &c, std::uint16_t k) { return c.col < k; });
    if (it != r.cells.end() && it->col == col)
        return *it;
    Cell c;
    c.col = col;
    c.xf = defaultXf(rowIndex, col);   // a row made just now has no format of its own
    return *r.cells.insert(it, std::move(c));
}

void CellStore::load(std::uint32_t rowIndex, Cell c)
{
    if (m_rows.empty() || m_rows.back().index != rowIndex) {
        Row r;
        r.index = rowIndex;
        r.height = std::uint16_t(m_defaultHeight | 0x8000);
        m_rows.push_back(std::move(r));
    }
    if (c.kind == Cell::Kind::Formula)
        m_rows.back().mayHoldFormulas = true;
    m_rows.back().cells.push_back(std::move(c));
}

void CellStore::finishLoading()
{
    // Files list ROW records before their cells, and some writers list rows or
    // cells out of order: merge duplicates of a row and sort everything.
    std::stable_sort(m_rows.begin(), m_rows.end(), [](const Row &a, const Row &b) { return a.index < b.index; });
    RowList merged;
    for (Row &r : m_rows) {
        if (!merged.empty() && merged.back().index == r.index) {
            Row &m = merged.back();
            if (r.hasRecord) {
                m.hasRecord = true;
                m.height = r.height;
                m.flags = r.flags;
                m.reserved = r.reserved;
            }
            m.mayHoldFormulas = m.mayHoldFormulas || r.mayHoldFormulas;
            for (Cell &c : r.cells)
                m.cells.push_back(std::move(c));
        } else {
            merged.push_back(std::move(r));
        }
    }
    for (Row &r : merged) {
        std::stable_sort(r.cells.begin(), r.cells.end(), [](const Cell &a, const Cell &b) { return a.col < b.col; });
        // A cell written twice keeps its last value.
        CellList unique;
        for (Cell &c : r.cells) {
            if (!unique.empty() && unique.back().col == c.col)
                unique.back() = std::move(c);
            else
                unique.push_back(std::move(c));
        }
        r.cells = std::move(unique);
    }
    m_rows = std::move(merged);
}

void CellStore::insertRows(std::uint32_t at, std::uint32_t count)
{
    if (count == 0)
        return;
    auto it = lower(at);
    if (it != m_rows.end() && m_rows.back().index + count > 0xFFFF)
        throw FormatError(ErrorKind::SheetLimit, "A workbook sheet holds at most 65536 rows");
    for (; it != m_rows.end(); ++it)
        it->index += count;
}

void CellStore::deleteRows(std::uint32_t at, std::uint32_t count)
{
    if (count == 0)
        return;
    auto from = lower(at);
    auto to = lower(at + count);
    for (auto it = to; it != m_rows.end(); ++it)
        it->index -= count;
    m_rows.erase(from, to);
}

RowList::const_iterator CellStore::copyStart(std::uint32_t first) const
{
    // A walk copies the same model rows again and again, above the rows it
    // writes: the model is looked for where it was found last, and lower()'s
    // hint stays where the walk writes.
    if (m_copyHint >= m_rows.size() || m_rows[m_copyHint].index != first)
        m_copyHint = std::size_t(std::lower_bound(m_rows.begin(), m_rows.end(), first,
                                                  [](const Row &r, std::uint32_t i) { return r.index < i; })
                                 - m_rows.begin());
    return m_rows.begin() + std::ptrdiff_t(m_copyHint);
}

RowList CellStore::copyRows(std::uint32_t first, std::uint32_t last) const
{
    auto from = copyStart(first);
    auto to = from;
    while (to != m_rows.end() && to->index <= last)
        ++to;
    return RowList(from, to);
}

const Row *CellStore::modelRow(std::uint32_t row) const
{
    auto it = copyStart(row);
    return it != m_rows.end() && it->index == row ? &*it : nullptr;
}

void CellStore::placeRows(RowList rows)
{
    if (rows.empty())
        return;
    if (rows.back().index > 0xFFFF)
        throw FormatError(ErrorKind::SheetLimit, "A workbook sheet holds at most 65536 rows");
    auto it = lower(rows.front().index);
    m_rows.insert(it, std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
}

void CellStore::placeRow(Row row)
{
    if (row.index > 0xFFFF)
        throw FormatError(ErrorKind::SheetLimit, "A workbook sheet holds at most 65536 rows");
    m_rows.insert(lower(row.index), std::move(row));
}

void CellStore::dropUnusedFormulas()
{
    // Row moves give the formulas they change new copies: without this a
    // walk that moves formula rows again and again would keep every version.
    if (m_formulas.size() < 2 * m_formulasAfterDrop + 256)
        return;
    std::vector<const Formula *> used;
    for (const Row &r : m_rows)
        for (const Cell &c : r.cells)
            if (c.kind == Cell::Kind::Formula)
                used.push_back(c.formula);
    std::sort(used.begin(), used.end());
    std::erase_if(m_formulas, [&used](const std::shared_ptr<const Formula> &f) {
        return !std::binary_search(used.begin(), used.end(), f.get());
    });
    m_formulasAfterDrop = m_formulas.size();
}

CellStore::Extent CellStore::extent() const
{
    Extent e;
    std::uint32_t colFirst = 0xFFFF;
    for (const Row &r : m_rows) {
        if (r.cells.empty() && !r.hasRecord)
            continue;
        if (e.writtenRows++ == 0)
            e.rowFirst = r.index;
        e.rowEnd = r.index + 1;
        if (!r.cells.empty()) {
            colFirst = std::min<std::uint32_t>(colFirst, r.cells.front().col);
            e.colEnd = std::max<std::uint32_t>(e.colEnd, r.cells.back().col + 1u);
        }
    }
    e.colFirst = colFirst == 0xFFFF ? 0 : colFirst;
    return e;
}

}   // namespace xls
