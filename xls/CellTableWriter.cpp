#include "xls/CellRecords.h"

#include "xls/RecordIds.h"
#include "xls/Text.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace xls {
namespace {

// The RK encoding of a number when one is exact.
bool toRk(double v, std::uint32_t &rk)
{
    // A whole number in the 30-bit range is exact as an int32: converting
    // there and back tells it without a call to floor.
    if (v >= -536870912.0 && v < 536870912.0 && double(std::int32_t(v)) == v && !(v == 0 && std::signbit(v))) {
        rk = std::uint32_t(std::int32_t(v)) << 2 | 2;
        return true;
    }
    std::uint64_t bits;
    std::memcpy(&bits, &v, 8);
    if ((bits & 0x3FFFFFFFFULL) == 0) {   // low 34 bits free: the value fits the 30-bit form
        rk = std::uint32_t(bits >> 32);
        return true;
    }
    return false;
}

void writeRow(RecordWriter &out, const Row &r)
{
    std::uint8_t *p = headerAt(out.room(4 + 16), rec::Row, 16);
    p = put16At(p, std::uint16_t(r.index));
    p = put16At(p, r.cells.empty() ? 0 : r.cells.front().col);
    p = put16At(p, r.cells.empty() ? 0 : std::uint16_t(r.cells.back().col + 1));
    p = put16At(p, r.height);
    p = put32At(p, r.reserved);
    out.commit(put32At(p, r.flags));
}

// A cell record's header and the cell's row, column and format; `size`
// counts those six bytes and the value after them. Inlined, so that the
// cursor stays in a register.
[[gnu::always_inline]] inline std::uint8_t *cellFieldsAt(std::uint8_t *p, std::uint16_t id, std::uint16_t size,
                                                         std::uint32_t row, const Cell &c)
{
    p = put16At(headerAt(p, id, size), std::uint16_t(row));
    return put16At(put16At(p, c.col), c.xf);
}

constexpr std::size_t kLongestValueRecord = 4 + 14;   // NUMBER

// Writes a number, a text, a boolean or an error cell at `p` and returns where
// its record ends; nullptr for a blank or a formula, whose records are
// written apart.
std::uint8_t *valueCellAt(std::uint8_t *p, std::uint32_t row, const Cell &c)
{
    switch (c.kind) {
    case Cell::Kind::Number: {
        std::uint32_t rk;
        if (toRk(c.number, rk))
            return put32At(cellFieldsAt(p, rec::Rk, 10, row, c), rk);
        std::uint64_t bits;
        std::memcpy(&bits, &c.number, 8);
        p = cellFieldsAt(p, rec::Number, 14, row, c);
        return put32At(put32At(p, std::uint32_t(bits)), std::uint32_t(bits >> 32));
    }
    case Cell::Kind::Text: return put32At(cellFieldsAt(p, rec::LabelSst, 10, row, c), c.sst);
    case Cell::Kind::Boolean:
    case Cell::Kind::Error:
        p = cellFieldsAt(p, rec::BoolErr, 8, row, c);
        *p++ = c.code;
        *p++ = c.kind == Cell::Kind::Error ? 1 : 0;
        return p;
    case Cell::Kind::Blank:
    case Cell::Kind::Formula: break;
    }
    return nullptr;
}

void writeStringRecord(RecordWriter &out, const std::u16string &s)
{
    bool wide = !fitsCompressed(s);
    std::size_t width = wide ? 2 : 1;
    Bytes b;
    put16(b, std::uint16_t(s.size()));
    put8(b, wide ? 1 : 0);
    std::size_t done = 0;
    bool first = true;
    do {
        std::size_t fit = std::min(s.size() - done, (rec::kMaxData - b.size()) / width);
        writeChars(b, s, done, fit, wide);
        done += fit;
        out.write(first ? rec::String : rec::Continue, b);
        first = false;
        b.clear();
        put8(b, wide ? 1 : 0);
    } while (done < s.size());
}

// Writes the blank cells from cells[i] on (a BLANK, or a MULBLANK for a run
// of adjacent blanks), or the formula at cells[i]; returns the index of the
// last cell written.
std::size_t writeBlanksOrFormula(RecordWriter &out, const Row &r, std::size_t i)
{
    const CellList &cells = r.cells;
    const Cell &c = cells[i];
    if (c.kind == Cell::Kind::Blank) {
        std::size_t j = i;
        while (j + 1 < cells.size() && cells[j + 1].kind == Cell::Kind::Blank && cells[j + 1].col == cells[j].col + 1
               && j + 1 - i < 1000)
            ++j;
        if (j == i) {
            out.commit(cellFieldsAt(out.room(4 + 6), rec::Blank, 6, r.index, c));
            return i;
        }
        out.write(rec::MulBlank, 6 + 2 * (j - i + 1), [&](Bytes &b) {
            put16(b, std::uint16_t(r.index));
            put16(b, c.col);
            for (std::size_t k = i; k <= j; ++k)
                put16(b, cells[k].xf);
            put16(b, cells[j].col);
        });
        return j;
    }
    const Formula &f = *c.formula;
    out.write(rec::Formula, 6 + f.body.size(), [&](Bytes &b) {
        put16(b, std::uint16_t(r.index));
        put16(b, c.col);
        put16(b, c.xf);
        putBytes(b, f.body);
    });
    if (f.attached.id)
        out.write(f.attached);
    if (f.hasString)
        writeStringRecord(out, f.string);
    return i;
}

void writeCells(RecordWriter &out, const Row &r)
{
    // Value cells go to the stream a batch at a time, through a cursor the
    // compiler keeps in a register.
    constexpr std::size_t kBatch = RecordWriter::kRoom / kLongestValueRecord;
    const CellList &cells = r.cells;
    std::size_t i = 0;
    while (i < cells.size()) {
        const std::size_t batchEnd = i + std::min(kBatch, cells.size() - i);
        std::uint8_t *p = out.room((batchEnd - i) * kLongestValueRecord);
        for (; i < batchEnd; ++i) {
            std::uint8_t *const next = valueCellAt(p, r.index, cells[i]);
            if (!next)
                break;
            p = next;
        }
        out.commit(p);
        if (i < batchEnd)
            i = writeBlanksOrFormula(out, r, i) + 1;
    }
}

}   // namespace

std::vector<std::uint32_t> writeCellTable(RecordWriter &out, const CellStore &cells)
{
    std::vector<std::uint32_t> dbcells;
    // Blocks of 32 written rows (a row with no record and no cell is not
    // written), each walked twice: its ROW records, then its cells.
    const RowList &all = cells.rows();
    auto written = [](const Row &r) { return r.hasRecord || !r.cells.empty(); };
    auto next = std::find_if(all.begin(), all.end(), written);
    while (next != all.end()) {
        const Row *block[32];
        std::size_t n = 0;
        for (; next != all.end() && n < 32; ++next)
            if (written(*next))
                block[n++] = &*next;
        next = std::find_if(next, all.end(), written);
        const std::size_t firstRow = out.pos();
        for (std::size_t i = 0; i < n; ++i)
            writeRow(out, *block[i]);
        std::size_t cellStarts[32];
        for (std::size_t i = 0; i < n; ++i) {
            cellStarts[i] = out.pos();
            writeCells(out, *block[i]);
        }
        const std::size_t dbcell = out.pos();
        out.write(rec::DbCell, 4 + 2 * n, [&](Bytes &b) {
            put32(b, std::uint32_t(dbcell - firstRow));
            std::size_t previous = firstRow + 20;
            for (std::size_t i = 0; i < n; ++i) {
                put16(b, std::uint16_t(cellStarts[i] - previous));
                previous = cellStarts[i];
            }
        });
        dbcells.push_back(std::uint32_t(dbcell));
    }
    return dbcells;
}

}   // namespace xls
