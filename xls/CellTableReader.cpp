/*
 * Reads a sheet's cell records into a CellStore and its StringTable. read takes one record at a
 * time: it keeps the last FORMULA so that a following STRING, ARRAY or TABLE record lands on it,
 * and stores SHRFMLA data by first cell. formula queues the cells flagged as shared. finish must
 * follow the last record. It finishes the store, gives each queued cell a formula of its own or
 * else its cached value, and summarizes every formula read.
 */
#include "xls/CellRecords.h"

#include "xls/RecordIds.h"
#include "xls/Text.h"

#include <cstring>

namespace xls {
namespace {

double rkValue(std::uint32_t rk)
{
    double v;
    // With bit 1 set, the upper 30 bits are a signed integer, so 0x00000012 gives 4; with it
    // clear, they are the high bits of a double. Bit 0 divides by 100.
    if (rk & 2) {
        v = double(std::int32_t(rk) >> 2);
    } else {
        std::uint64_t bits = std::uint64_t(rk & 0xFFFFFFFC) << 32;
        std::memcpy(&v, &bits, 8);
    }
    return rk & 1 ? v / 100 : v;
}

// The RK encoding of a number when one is exact.
void checkCol(std::uint32_t col)
{
    // BIFF8 sheets stop at 256 columns.
    if (col > 0xFF)
        throw FormatError("The workbook is damaged: a cell lies beyond column IV");
}

Cell makeCell(std::uint16_t col, std::uint16_t xf)
{
    Cell c;
    c.col = col;
    c.xf = xf;
    return c;
}

}   // namespace

bool isCellTableRecord(std::uint16_t id)
{
    switch (id) {
    case rec::Row:
    case rec::LabelSst:
    case rec::Label:
    case rec::RString:
    case rec::Rk:
    case rec::MulRk:
    case rec::Number:
    case rec::Formula:
    case rec::String:
    case rec::Array:
    case rec::Table:
    case rec::SharedFormula:
    case rec::BoolErr:
    case rec::Blank:
    case rec::MulBlank:
    case rec::DbCell: return true;
    default: return false;
    }
}

void CellTableReader::read(const Record &r)
{
    Reader in(r.data, "cell record");
    switch (r.id) {
    case rec::Row: {
        Row row;
        row.index = in.u16();
        // First and last column are skipped; writing recomputes them from the cells.
        in.skip(4);
        row.height = in.u16();
        row.reserved = in.u32();
        row.flags = in.u32();
        row.hasRecord = true;
        m_cells.rows().push_back(std::move(row));
        // A ROW record ends any formula's following records.
        m_last.reset();
        return;
    }
    case rec::LabelSst: {
        std::uint16_t row = in.u16(), col = in.u16();
        checkCol(col);
        Cell c = makeCell(col, in.u16());
        c.kind = Cell::Kind::Text;
        c.sst = in.u32();
        // Shared strings must already be loaded for this check to pass.
        if (c.sst >= m_strings.size())
            throw FormatError("The workbook is damaged: a cell names a missing shared string");
        m_cells.load(row, std::move(c));
        break;
    }
    case rec::Label:
    case rec::RString: {
        std::uint16_t row = in.u16(), col = in.u16();
        checkCol(col);
        Cell c = makeCell(col, in.u16());
        c.kind = Cell::Kind::Text;
        SharedString s;
        s.text = readUnicodeString(in);
        if (r.id == rec::RString)
            s.runs = in.bytes(std::size_t(in.u16()) * 4);
        c.sst = m_strings.add(s);
        m_cells.load(row, std::move(c));
        break;
    }
    case rec::Rk:
    case rec::Number: {
        std::uint16_t row = in.u16(), col = in.u16();
        checkCol(col);
        Cell c = makeCell(col, in.u16());
        c.kind = Cell::Kind::Number;
        c.number = r.id == rec::Rk ? rkValue(in.u32()) : in.f64();
        m_cells.load(row, std::move(c));
        break;
    }
    case rec::MulRk:
    case rec::MulBlank: {
        std::uint16_t row = in.u16(), col = in.u16();
        std::size_t each = r.id == rec::MulRk ? 6 : 2;
        if (r.data.size() < 6)
            throw FormatError("The workbook is damaged: a cell record ends too soon");
        // The 6 bytes left out are the row, the first column and the trailing last column.
        // Example: a 10-byte MULBLANK gives (10 - 6) / 2 = 2 cells.
        std::size_t count = (r.data.size() - 6) / each;
        // Checks the last column; with zero cells it checks col itself.
        checkCol(col + count - (count ? 1 : 0));
        for (std::size_t k = 0; k < count; ++k) {
            Cell c = makeCell(std::uint16_t(col + k), in.u16());
            if (r.id == rec::MulRk) {
                c.kind = Cell::Kind::Number;
                c.number = rkValue(in.u32());
            }
            m_cells.load(row, std::move(c));
        }
        break;
    }
    case rec::BoolErr: {
        std::uint16_t row = in.u16(), col = in.u16();
        checkCol(col);
        Cell c = makeCell(col, in.u16());
        c.code = in.u8();
        // A nonzero second byte marks an error code, zero a boolean.
        c.kind = in.u8() ? Cell::Kind::Error : Cell::Kind::Boolean;
        m_cells.load(row, std::move(c));
        break;
    }
    case rec::Blank: {
        std::uint16_t row = in.u16(), col = in.u16();
        checkCol(col);
        m_cells.load(row, makeCell(col, in.u16()));
        break;
    }
    case rec::Formula: formula(r); return;
    case rec::String:
        if (m_last) {
            m_last->string = readUnicodeString(in);
            m_last->hasString = true;
        }
        break;
    case rec::Array:
    case rec::Table:
        // Returning keeps m_last, so a STRING after this record still reaches the formula.
        if (m_last && r.data.size() >= 6)
            m_last->attached = r;
        return;
    case rec::SharedFormula: {
        std::uint16_t row = in.u16();
        in.skip(2);
        std::uint8_t col = in.u8();
        // Row and one-byte first column form the key; the last-row field is skipped.
        m_shared[std::uint32_t(row) << 8 | col] = r.data;
        return;
    }
    default: break;
    }
    m_last.reset();
}

void CellTableReader::formula(const Record &r)
{
    Reader in(r.data, "FORMULA record");
    std::uint16_t row = in.u16(), col = in.u16();
    checkCol(col);
    Cell c = makeCell(col, in.u16());
    c.kind = Cell::Kind::Formula;
    auto f = std::make_shared<Formula>();
    f->body = in.bytes(in.left());
    if (f->body.size() < Formula::kTokens || Formula::kTokens + f->tokenLength() > f->body.size())
        throw FormatError("The workbook is damaged: a formula ends too soon");
    // A shared cell's tokens only point at its SHRFMLA, which is resolved in finish.
    if (get16(f->body, 8) & 0x0008)
        m_sharedUsers.push_back({row, col});
    c.formula = m_cells.keep(f);
    m_last = f;
    m_created.push_back(f);
    m_cells.load(row, std::move(c));
}

void CellTableReader::finish()
{
    // find needs the finished store.
    m_cells.finishLoading();
    for (const Pending &p : m_sharedUsers) {
        const Cell *found = m_cells.find(p.row, p.col);
        if (!found || found->kind != Cell::Kind::Formula)
            continue;
        // find hands back a const pointer; the cell in the store is replaced in place.
        Cell &c = const_cast<Cell &>(*found);
        const Formula &f = *c.formula;
        auto use = std::make_shared<Formula>(f);
        Bytes &body = use->body;
        // The copy is no longer shared, so its flag is cleared.
        body[8] = std::uint8_t(body[8] & ~0x08);
        // A shared formula's cells hold one PtgExp pointing at the formula's first cell.
        bool done = false;
        // Only a single PtgExp is understood; its row and column rebuild the SHRFMLA key.
        if (f.tokenLength() == 5 && body[Formula::kTokens] == 0x01) {
            std::uint32_t key =
                std::uint32_t(get16(body, Formula::kTokens + 1)) << 8 | (get16(body, Formula::kTokens + 3) & 0xFF);
            auto it = m_shared.find(key);
            if (it != m_shared.end() && it->second.size() >= 10) {
                const Bytes &s = it->second;
                std::size_t cce = get16(s, 8);
                // The cell's own formula must still fit one record with its address.
                if (10 + cce <= s.size() && 6 + 16 + (s.size() - 10) <= rec::kMaxData) {
                    Bytes tokens(s.begin() + 10, s.end());
                    if (unshareTokens(tokens, 0, cce, std::uint16_t(p.row), p.col)) {
                        // The first 14 body bytes stay, then the SHRFMLA's token length and its
                        // tokens.
                        body.resize(14);
                        put16(body, std::uint16_t(cce));
                        putBytes(body, tokens);
                        done = true;
                    }
                }
            }
        }
        if (!done) {
            // Not understood: keep the cached result as a plain value.
            Cell v = makeCell(c.col, c.xf);
            // Bytes 6-7 other than 0xFFFF mean bytes 0-7 hold a double; otherwise byte 0 tells
            // boolean, error or string.
            if (get16(f.body, 6) != 0xFFFF) {
                v.kind = Cell::Kind::Number;
                std::memcpy(&v.number, f.body.data(), 8);
            } else if (f.body[0] == 1) {
                v.kind = Cell::Kind::Boolean;
                v.code = f.body[2];
            } else if (f.body[0] == 2) {
                v.kind = Cell::Kind::Error;
                v.code = f.body[2];
            } else if (f.hasString) {
                v.kind = Cell::Kind::Text;
                v.sst = m_strings.add(f.string);
            }
            c = std::move(v);
            continue;
        }
        use->summarize();
        c.formula = m_cells.keep(std::move(use));
    }
    // Summarizes every formula read, including those just replaced, and releases the list.
    for (auto &f : m_created)
        f->summarize();
    m_created.clear();
}

}   // namespace xls
