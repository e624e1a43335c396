/*
 * Reads a sheet's cell records into a CellStore, writes that store back as blocks of ROW records,
 * cells and DBCELL records, and turns numbers and error codes into display text.
 * CellTableReader::read takes one record at a time: it remembers the last formula, so that a
 * following STRING, ARRAY or TABLE record attaches to it, and keeps SHRFMLA data by first cell.
 * finish must run once after the last record. It sorts the store and gives each shared-formula
 * cell either a formula of its own or its cached value. On writing, a number uses RK whenever that
 * encoding holds it exactly.
 */
#include "xls/CellRecords.h"

#include "xls/RecordIds.h"
#include "xls/Text.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace xls {
namespace {

// With bit 1 set, the upper 30 bits are a signed integer; with it clear, they are the top 30 bits
// of a double whose lower 34 bits are zero. Bit 0 then divides by 100. Example: 0x0000000A gives
// 10 >> 2 = 2.0, and 0x0000000B gives 0.02.
double rkValue(std::uint32_t rk)
{
    double v;
    if (rk & 2) {
        // Shifting the signed value keeps its sign, so 0xFFFFFFFE decodes to -2 >> 2 = -1.
        v = double(std::int32_t(rk) >> 2);
    } else {
        std::uint64_t bits = std::uint64_t(rk & 0xFFFFFFFC) << 32;
        std::memcpy(&v, &bits, 8);
    }
    return rk & 1 ? v / 100 : v;
}

// The RK encoding of a number when one is exact.
bool toRk(double v, std::uint32_t& rk)
{
    // Whole numbers from -2^29 up to, but not including, 2^29 take the integer form; 5 becomes 5
    // << 2 | 2 = 22. Negative zero is left out because the integer form would turn it into +0. The
    // divide-by-100 flag is never set here.
    if (v == std::floor(v) && v >= -536870912.0 && v < 536870912.0 && !(v == 0 && std::signbit(v))) {
        rk = std::uint32_t(std::int32_t(v)) << 2 | 2;
        return true;
    }
    std::uint64_t bits;
    std::memcpy(&bits, &v, 8);
    if ((bits & 0x3FFFFFFFFULL) == 0) { // low 34 bits free: the value fits the 30-bit form
        // Bits 32 and 33 of the double are zero, so both flag bits come out clear; 0.5, stored as
        // 0x3FE0000000000000, becomes 0x3FE00000.
        rk = std::uint32_t(bits >> 32);
        return true;
    }
    return false;
}

void checkCol(std::uint32_t col)
{
    // BIFF8 sheets have 256 columns, so a column above 0xFF means a damaged file.
    if (col > 0xFF) throw FormatError("The workbook is damaged: a cell lies beyond column IV");
}

Cell makeCell(std::uint16_t col, std::uint16_t xf)
{
    Cell c;
    c.col = col;
    c.xf = xf;
    return c;
}

void writeRow(RecordWriter& out, const Row& r)
{
    Bytes b;
    put16(b, std::uint16_t(r.index));
    // The first column and the one-past-last column come from the first and last cell, so the
    // cells must be in column order. An empty row writes 0 for both. Sixteen data bytes make each
    // ROW record 20 bytes with its header.
    put16(b, r.cells.empty() ? 0 : r.cells.front().col);
    put16(b, r.cells.empty() ? 0 : std::uint16_t(r.cells.back().col + 1));
    put16(b, r.height);
    put32(b, r.reserved);
    put32(b, r.flags);
    out.write(rec::Row, b);
}

Bytes cellHeader(std::uint32_t row, const Cell& c)
{
    Bytes b;
    b.reserve(24);
    // Row, column and format index open every single-cell record; callers append the value after
    // them.
    put16(b, std::uint16_t(row));
    put16(b, c.col);
    put16(b, c.xf);
    return b;
}

void writeStringRecord(RecordWriter& out, const std::u16string& s)
{
    // The first record holds the 16-bit length and a flag byte; each CONTINUE starts with its own
    // flag byte. Because of the do/while, an empty string still writes one STRING record.
    bool wide = !fitsCompressed(s);
    std::size_t width = wide ? 2 : 1;
    Bytes b;
    put16(b, std::uint16_t(s.size()));
    put8(b, wide ? 1 : 0);
    std::size_t done = 0;
    bool first = true;
    do {
        // The room left in this record is divided by the character width, so a two-byte character
        // is never split between records.
        std::size_t fit = std::min(s.size() - done, (rec::kMaxData - b.size()) / width);
        writeChars(b, s, done, fit, wide);
        done += fit;
        out.write(first ? rec::String : rec::Continue, b);
        first = false;
        b.clear();
        put8(b, wide ? 1 : 0);
    } while (done < s.size());
}

void writeCells(RecordWriter& out, const Row& r)
{
    const std::vector<Cell>& cells = r.cells;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const Cell& c = cells[i];
        switch (c.kind) {
        case Cell::Kind::Blank: {
            std::size_t j = i;
            while (j + 1 < cells.size() && cells[j + 1].kind == Cell::Kind::Blank && cells[j + 1].col == cells[j].col + 1 && j + 1 - i < 1000) ++j;
            if (j == i) {
                out.write(rec::Blank, cellHeader(r.index, c));
            } else {
                // MULBLANK holds the row, the first column, one format per cell and the last
                // column; i then moves to the last blank written.
                Bytes b;
                put16(b, std::uint16_t(r.index));
                put16(b, c.col);
                for (std::size_t k = i; k <= j; ++k) put16(b, cells[k].xf);
                put16(b, cells[j].col);
                out.write(rec::MulBlank, b);
                i = j;
            }
            break;
        }
        case Cell::Kind::Number: {
            Bytes b = cellHeader(r.index, c);
            std::uint32_t rk;
            // Exact numbers take the 4-byte RK form; the rest take the 8-byte NUMBER form.
            if (toRk(c.number, rk)) {
                put32(b, rk);
                out.write(rec::Rk, b);
            } else {
                putF64(b, c.number);
                out.write(rec::Number, b);
            }
            break;
        }
        case Cell::Kind::Text: {
            Bytes b = cellHeader(r.index, c);
            put32(b, c.sst);
            out.write(rec::LabelSst, b);
            break;
        }
        case Cell::Kind::Boolean:
        case Cell::Kind::Error: {
            Bytes b = cellHeader(r.index, c);
            put8(b, c.code);
            // The value or error code comes first, then 1 for an error or 0 for a boolean.
            put8(b, c.kind == Cell::Kind::Error ? 1 : 0);
            out.write(rec::BoolErr, b);
            break;
        }
        case Cell::Kind::Formula: {
            const Formula& f = *c.formula;
            Bytes b = cellHeader(r.index, c);
            putBytes(b, f.body);
            out.write(rec::Formula, b);
            // The ARRAY or TABLE record (nonzero id) and the cached string follow FORMULA
            // directly, which is the order read attaches them in.
            if (f.attached.id) out.write(f.attached);
            if (f.hasString) writeStringRecord(out, f.string);
            break;
        }
        }
    }
}

} // namespace

bool isCellTableRecord(std::uint16_t id)
{
    // DBCELL counts as a cell table record, although read keeps nothing of it and writeCellTable
    // writes new ones.
    switch (id) {
    case rec::Row: case rec::LabelSst: case rec::Label: case rec::RString: case rec::Rk: case rec::MulRk:
    case rec::Number: case rec::Formula: case rec::String: case rec::Array: case rec::Table:
    case rec::SharedFormula: case rec::BoolErr: case rec::Blank: case rec::MulBlank: case rec::DbCell:
        return true;
    default:
        return false;
    }
}

void CellTableReader::read(const Record& r)
{
    Reader in(r.data, "cell record");
    switch (r.id) {
    // Only ARRAY, TABLE, SHRFMLA and FORMULA return without clearing the last formula. So a STRING
    // attaches only to a FORMULA with nothing else between them except those records.
    case rec::Row: {
        Row row;
        row.index = in.u16();
        // Skips the first and last column fields; writeRow recomputes them from the cells.
        in.skip(4);
        row.height = in.u16();
        row.reserved = in.u32();
        row.flags = in.u32();
        row.hasRecord = true;
        cells_.rows().push_back(std::move(row));
        last_.reset();
        return;
    }
    case rec::LabelSst: {
        std::uint16_t row = in.u16(), col = in.u16();
        checkCol(col);
        Cell c = makeCell(col, in.u16());
        c.kind = Cell::Kind::Text;
        c.sst = in.u32();
        // Indices are checked against the strings already loaded, so the shared strings must be
        // read before the sheet.
        if (c.sst >= strings_.size()) throw FormatError("The workbook is damaged: a cell names a missing shared string");
        cells_.load(row, std::move(c));
        break;
    }
    case rec::Label:
    case rec::RString: {
        std::uint16_t row = in.u16(), col = in.u16();
        checkCol(col);
        Cell c = makeCell(col, in.u16());
        c.kind = Cell::Kind::Text;
        SharedString s;
        // Inline text is added to the string table, so every text cell ends up as an index into
        // it. RSTRING's run count is followed by 4 bytes per run.
        s.text = readUnicodeString(in);
        if (r.id == rec::RString) s.runs = in.bytes(std::size_t(in.u16()) * 4);
        c.sst = strings_.add(s);
        cells_.load(row, std::move(c));
        break;
    }
    case rec::Rk:
    case rec::Number: {
        std::uint16_t row = in.u16(), col = in.u16();
        checkCol(col);
        Cell c = makeCell(col, in.u16());
        c.kind = Cell::Kind::Number;
        c.number = r.id == rec::Rk ? rkValue(in.u32()) : in.f64();
        cells_.load(row, std::move(c));
        break;
    }
    case rec::MulRk:
    case rec::MulBlank: {
        std::uint16_t row = in.u16(), col = in.u16();
        // After the row and first column, MULRK holds 6 bytes per cell (format and RK) and
        // MULBLANK 2 (format). The 6 bytes left out cover the row, the first column and the
        // trailing last column. Example: 24 bytes of MULRK give (24 - 6) / 6 = 3 cells, in columns
        // col to col + 2.
        std::size_t each = r.id == rec::MulRk ? 6 : 2;
        if (r.data.size() < 6) throw FormatError("The workbook is damaged: a cell record ends too soon");
        std::size_t count = (r.data.size() - 6) / each;
        checkCol(col + count - (count ? 1 : 0));
        for (std::size_t k = 0; k < count; ++k) {
            Cell c = makeCell(std::uint16_t(col + k), in.u16());
            if (r.id == rec::MulRk) {
                c.kind = Cell::Kind::Number;
                c.number = rkValue(in.u32());
            }
            cells_.load(row, std::move(c));
        }
        break;
    }
    case rec::BoolErr: {
        std::uint16_t row = in.u16(), col = in.u16();
        checkCol(col);
        Cell c = makeCell(col, in.u16());
        c.code = in.u8();
        c.kind = in.u8() ? Cell::Kind::Error : Cell::Kind::Boolean;
        cells_.load(row, std::move(c));
        break;
    }
    case rec::Blank: {
        std::uint16_t row = in.u16(), col = in.u16();
        checkCol(col);
        cells_.load(row, makeCell(col, in.u16()));
        break;
    }
    case rec::Formula:
        formula(r);
        return;
    case rec::String:
        if (last_) {
            last_->string = readUnicodeString(in);
            last_->hasString = true;
        }
        break;
    case rec::Array:
    case rec::Table:
        // A record shorter than 6 bytes is dropped; return keeps the last formula for a STRING
        // that may follow.
        if (last_ && r.data.size() >= 6) last_->attached = r;
        return;
    case rec::SharedFormula: {
        std::uint16_t row = in.u16();
        in.skip(2);
        std::uint8_t col = in.u8();
        // The key is the first row and the one-byte first column, skipping the last-row field;
        // finish builds the same key from a PtgExp.
        shared_[std::uint32_t(row) << 8 | col] = r.data;
        return;
    }
    default:
        break;
    }
    last_.reset();
}

void CellTableReader::formula(const Record& r)
{
    Reader in(r.data, "FORMULA record");
    std::uint16_t row = in.u16(), col = in.u16();
    checkCol(col);
    Cell c = makeCell(col, in.u16());
    c.kind = Cell::Kind::Formula;
    auto f = std::make_shared<Formula>();
    // The body is every byte after row, column and format. It must reach kTokens and hold the
    // token length it declares.
    f->body = in.bytes(in.left());
    if (f->body.size() < Formula::kTokens || Formula::kTokens + f->tokenLength() > f->body.size())
        throw FormatError("The workbook is damaged: a formula ends too soon");
    // Bit 0x0008 of the flags at body offset 8 marks a shared formula. Its SHRFMLA is looked up in
    // finish, after every record is read.
    if (get16(f->body, 8) & 0x0008) sharedUsers_.push_back({row, col});
    c.formula = f;
    last_ = f;
    created_.push_back(f);
    cells_.load(row, std::move(c));
}

void CellTableReader::finish()
{
    // The store is finished first, so that find locates each queued cell.
    cells_.finishLoading();
    for (const Pending& p : sharedUsers_) {
        const Cell* found = cells_.find(p.row, p.col);
        if (!found || found->kind != Cell::Kind::Formula) continue;
        Cell& c = const_cast<Cell&>(*found);
        const Formula& f = *c.formula;
        auto use = std::make_shared<Formula>(f);
        Bytes& body = use->body;
        // The copy drops the shared flag, since its tokens become the cell's own.
        body[8] = std::uint8_t(body[8] & ~0x08);
        // A shared formula's cells hold one PtgExp pointing at the formula's first cell.
        bool done = false;
        // Only a lone 5-byte PtgExp is handled: token 0x01, then the row and column that rebuild
        // the row << 8 | col key.
        if (f.tokenLength() == 5 && body[Formula::kTokens] == 0x01) {
            std::uint32_t key = std::uint32_t(get16(body, Formula::kTokens + 1)) << 8 | (get16(body, Formula::kTokens + 3) & 0xFF);
            auto it = shared_.find(key);
            if (it != shared_.end() && it->second.size() >= 10) {
                const Bytes& s = it->second;
                // SHRFMLA holds its token length at offset 8 and its tokens from offset 10; any
                // bytes after the tokens are copied as well.
                std::size_t cce = get16(s, 8);
                // The cell's own formula must still fit one record with its address.
                if (10 + cce <= s.size() && 6 + 16 + (s.size() - 10) <= rec::kMaxData) {
                    Bytes tokens(s.begin() + 10, s.end());
                    if (unshareTokens(tokens, 0, cce, std::uint16_t(p.row), p.col)) {
                        // The first 14 body bytes are kept, then the new length and tokens follow.
                        // The check above bounds 6 address bytes plus these 16 plus the tokens.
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
            // When bytes 6-7 are not 0xFFFF, bytes 0-7 are the double. Otherwise byte 0 selects a
            // boolean (1) or an error (2) with its code in byte 2, or text when a STRING followed.
            if (get16(f.body, 6) != 0xFFFF) { v.kind = Cell::Kind::Number; std::memcpy(&v.number, f.body.data(), 8); }
            else if (f.body[0] == 1) { v.kind = Cell::Kind::Boolean; v.code = f.body[2]; }
            else if (f.body[0] == 2) { v.kind = Cell::Kind::Error; v.code = f.body[2]; }
            else if (f.hasString) { v.kind = Cell::Kind::Text; v.sst = strings_.add(f.string); }
            c = std::move(v);
            continue;
        }
        use->summarize();
        c.formula = use;
    }
    // Every formula read is summarized here, including originals whose cells were just replaced;
    // then the list is released.
    for (auto& f : created_) f->summarize();
    created_.clear();
}

std::vector<std::uint32_t> writeCellTable(RecordWriter& out, const CellStore& cells)
{
    std::vector<std::uint32_t> dbcells;
    std::vector<const Row*> rows;
    for (const Row& r : cells.rows())
        if (r.hasRecord || !r.cells.empty()) rows.push_back(&r);
    for (std::size_t start = 0; start < rows.size(); start += 32) {
        std::size_t end = std::min(rows.size(), start + 32);
        std::size_t firstRow = out.pos();
        for (std::size_t i = start; i < end; ++i) writeRow(out, *rows[i]);
        std::vector<std::size_t> cellStarts;
        for (std::size_t i = start; i < end; ++i) {
            cellStarts.push_back(out.pos());
            writeCells(out, *rows[i]);
        }
        std::size_t dbcell = out.pos();
        Bytes b;
        // The first field is the distance back to the block's first ROW record. Each row's cells
        // are then measured from the previous row's cells, the first from firstRow + 20, where the
        // second ROW record starts. Example: with firstRow 100 and 2 rows, the cells start at 140
        // and 180, giving offsets 20 and 40.
        put32(b, std::uint32_t(dbcell - firstRow));
        std::size_t previous = firstRow + 20;
        for (std::size_t at : cellStarts) {
            put16(b, std::uint16_t(at - previous));
            previous = at;
        }
        out.write(rec::DbCell, b);
        dbcells.push_back(std::uint32_t(dbcell));
    }
    return dbcells;
}

std::string numberText(double v)
{
    // Whole numbers below 1e15 in magnitude print as plain integers, so 3.0 gives "3". Other
    // values, such as 0.1, take to_chars' shortest round-trip form.
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15) {
        char buf[32];
        auto res = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(v));
        return std::string(buf, res.ptr);
    }
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

std::string errorText(std::uint8_t code)
{
    switch (code) {
    case 0x00: return "#NULL!";
    case 0x07: return "#DIV/0!";
    case 0x0F: return "#VALUE!";
    case 0x17: return "#REF!";
    case 0x1D: return "#NAME?";
    case 0x24: return "#NUM!";
    case 0x2A: return "#N/A";
    // Codes not listed show as "#ERR".
    default: return "#ERR";
    }
}

} // namespace xls
