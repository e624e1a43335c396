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
    if (v == std::floor(v) && v >= -536870912.0 && v < 536870912.0 && !(v == 0 && std::signbit(v))) {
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
    out.write(rec::Row,
              FixedRecord<16>()
                  .u16(std::uint16_t(r.index))
                  .u16(r.cells.empty() ? 0 : r.cells.front().col)
                  .u16(r.cells.empty() ? 0 : std::uint16_t(r.cells.back().col + 1))
                  .u16(r.height)
                  .u32(r.reserved)
                  .u32(r.flags));
}

// A cell record's fields: row, column and format, the value after them.
template<std::size_t N>
FixedRecord<N> cellRecord(std::uint32_t row, const Cell &c)
{
    FixedRecord<N> r;
    r.u16(std::uint16_t(row)).u16(c.col).u16(c.xf);
    return r;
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

void writeCells(RecordWriter &out, const Row &r)
{
    const CellList &cells = r.cells;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const Cell &c = cells[i];
        switch (c.kind) {
        case Cell::Kind::Blank: {
            std::size_t j = i;
            while (j + 1 < cells.size() && cells[j + 1].kind == Cell::Kind::Blank
                   && cells[j + 1].col == cells[j].col + 1 && j + 1 - i < 1000)
                ++j;
            if (j == i) {
                out.write(rec::Blank, cellRecord<6>(r.index, c));
            } else {
                out.write(rec::MulBlank, 6 + 2 * (j - i + 1), [&](Bytes &b) {
                    put16(b, std::uint16_t(r.index));
                    put16(b, c.col);
                    for (std::size_t k = i; k <= j; ++k)
                        put16(b, cells[k].xf);
                    put16(b, cells[j].col);
                });
                i = j;
            }
            break;
        }
        case Cell::Kind::Number: {
            std::uint32_t rk;
            if (toRk(c.number, rk)) {
                out.write(rec::Rk, cellRecord<10>(r.index, c).u32(rk));
            } else {
                std::uint64_t bits;
                std::memcpy(&bits, &c.number, 8);
                out.write(rec::Number,
                          cellRecord<14>(r.index, c).u32(std::uint32_t(bits)).u32(std::uint32_t(bits >> 32)));
            }
            break;
        }
        case Cell::Kind::Text: out.write(rec::LabelSst, cellRecord<10>(r.index, c).u32(c.sst)); break;
        case Cell::Kind::Boolean:
        case Cell::Kind::Error:
            out.write(rec::BoolErr, cellRecord<8>(r.index, c).u8(c.code).u8(c.kind == Cell::Kind::Error ? 1 : 0));
            break;
        case Cell::Kind::Formula: {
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
            break;
        }
        }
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
