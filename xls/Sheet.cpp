/*
 * Reads one sheet's substream into a record list and writes it back, rebuilding five parts from
 * values: INDEX, DIMENSIONS, the cell table, page breaks and merged cells. parse keeps every other
 * record in order and puts a placeholder with an unused id where each rebuilt part belongs. For a
 * worksheet, it makes sure each placeholder is present, inserting a missing one at a fitting
 * place. write walks the list and emits fresh records at the placeholders. It then goes back and
 * patches INDEX with the DEFCOLWIDTH and DBCELL offsets, which are known only after the rest is
 * written.
 */
#include "xls/Sheet.h"

#include "xls/CellRecords.h"
#include "xls/RecordIds.h"

#include <algorithm>

namespace xls {
namespace {

// Ids no BIFF record uses: where the rebuilt parts go when writing.
constexpr std::uint16_t kIndexHere = 0xFFF0;
constexpr std::uint16_t kDimensionsHere = 0xFFF1;
constexpr std::uint16_t kCellsHere = 0xFFF2;
constexpr std::uint16_t kBreaksHere = 0xFFF3;
constexpr std::uint16_t kMergesHere = 0xFFF4;

// Cap on records per sheet; parse throws once the list grows past it, so a damaged stream cannot
// fill memory.
constexpr std::size_t kMaxRecords = 4'000'000;

// Returns the position of the first record with this id, or records.size() when there is none;
// callers test for that value.
std::size_t findId(const std::vector<Record> &records, std::uint16_t id)
{
    for (std::size_t i = 0; i < records.size(); ++i)
        if (records[i].id == id)
            return i;
    return records.size();
}

}   // namespace

void Sheet::parse(Reader &in, StringTable &strings)
{
    // The sheet must open with a BOF of at least 4 bytes; its 16-bit field at offset 2 decides
    // whether the sheet is a worksheet.
    Record bof = readRecord(in);
    if (bof.id != rec::Bof || bof.data.size() < 4)
        throw FormatError("The workbook is damaged: a sheet does not start where its directory says");
    isWorksheet = get16(bof.data, 2) == 0x0010;
    records.push_back(std::move(bof));
    CellTableReader table(cells, strings);
    bool sawIndex = false, sawCells = false, sawBreaks = false, sawMerges = false;
    // depth starts at 1 for the sheet's own BOF, so the loop ends at the matching EOF, and nested
    // BOF..EOF substreams inside are read through whole.
    int depth = 1;
    while (depth > 0) {
        if (records.size() > kMaxRecords)
            throw FormatError("The workbook is damaged: a sheet has too many records");
        Record r = readRecord(in);
        if (r.id == rec::Bof)
            ++depth;
        if (r.id == rec::Eof)
            --depth;
        // Non-worksheet records, records of nested substreams, and every BOF and EOF (the final
        // EOF included) are kept unchanged.
        if (!isWorksheet || depth > 1 || r.id == rec::Bof || r.id == rec::Eof) {
            records.push_back(std::move(r));
            continue;
        }
        switch (r.id) {
        // Only the first INDEX leaves a placeholder; any later ones are dropped, since write
        // builds a single INDEX.
        case rec::Index:
            if (!sawIndex)
                records.push_back({kIndexHere, {}});
            sawIndex = true;
            continue;
        // Each DIMENSIONS record is replaced by a placeholder; write fills it from the cell
        // store's extent.
        case rec::Dimensions: records.push_back({kDimensionsHere, {}}); continue;
        // Breaks from every HPAGEBREAKS record are gathered into one list, and a single
        // placeholder stands where the first record was.
        case rec::HPageBreaks: {
            Reader b(r.data, "page break record");
            std::uint16_t count = b.u16();
            for (std::uint16_t k = 0; k < count; ++k) {
                PageBreak p;
                p.row = b.u16();
                p.firstCol = b.u16();
                p.lastCol = b.u16();
                breaks.push_back(p);
            }
            if (!sawBreaks)
                records.push_back({kBreaksHere, {}});
            sawBreaks = true;
            continue;
        }
        case rec::MergeCells: {
            Reader b(r.data, "merged cells record");
            std::uint16_t count = b.u16();
            for (std::uint16_t k = 0; k < count; ++k) {
                CellRange m;
                m.firstRow = b.u16();
                m.lastRow = b.u16();
                m.firstCol = b.u16();
                m.lastCol = b.u16();
                // Ranges whose first row or column lies after the last are dropped.
                if (m.firstRow <= m.lastRow && m.firstCol <= m.lastCol)
                    merges.push_back(m);
            }
            if (!sawMerges)
                records.push_back({kMergesHere, {}});
            sawMerges = true;
            continue;
        }
        // These two cases end in break, not continue, so the record also stays in the list after
        // the cell store has taken its values; the height's top bit is masked off.
        case rec::DefaultRowHeight:
            if (r.data.size() >= 4)
                cells.setDefaultHeight(get16(r.data, 2) & 0x7FFF);
            break;
        case rec::ColInfo:
            if (r.data.size() >= 8)
                cells.addColumnFormat({get16(r.data, 0), get16(r.data, 2), get16(r.data, 6)});
            break;
        default: break;
        }
        // Cell records go to the table reader; a single placeholder marks where the first one
        // stood.
        if (isCellTableRecord(r.id)) {
            if (!sawCells)
                records.push_back({kCellsHere, {}});
            sawCells = true;
            table.read(r);
            continue;
        }
        records.push_back(std::move(r));
    }
    if (!isWorksheet)
        return;
    table.finish();
    // With no INDEX in the file, its placeholder goes right after the BOF.
    if (!sawIndex)
        records.insert(records.begin() + 1, {kIndexHere, {}});
    // A missing DIMENSIONS goes before the cell table, else before WINDOW2. If neither exists,
    // findId returns size() and the min turns it into size()-1, so the placeholder lands before
    // the closing EOF.
    std::size_t dims = findId(records, kDimensionsHere);
    if (dims == records.size()) {
        std::size_t at = sawCells ? findId(records, kCellsHere) : findId(records, rec::Window2);
        records.insert(records.begin() + long(std::min(at, records.size() - 1)), {kDimensionsHere, {}});
    }
    // A sheet without cell records still gets a cell-table placeholder, right after DIMENSIONS.
    if (!sawCells) {
        std::size_t at = findId(records, kDimensionsHere) + 1;
        records.insert(records.begin() + long(at), {kCellsHere, {}});
    }
    placeMissingPlaceholders();
}

void Sheet::placeMissingPlaceholders()
{
    // The outer loop stops at the first record in file order whose id is on the list.
    // kDimensionsHere is always present by now, so the search always finds a place.
    if (findId(records, kBreaksHere) == records.size()) {
        // Page breaks lead the page settings: before the first of them, else before the columns.
        static const std::uint16_t after[] = {0x001A, 0x0014, 0x0015, 0x0083, 0x0084, 0x0026, 0x0027,
                                              0x0028, 0x0029, 0x004D, 0x00A1, 0x0055, 0x007D, kDimensionsHere};
        std::size_t at = records.size();
        for (std::size_t i = 0; i < records.size() && at == records.size(); ++i)
            for (std::uint16_t id : after)
                if (records[i].id == id) {
                    at = i;
                    break;
                }
        records.insert(records.begin() + long(at), {kBreaksHere, {}});
    }
    if (findId(records, kMergesHere) == records.size()) {
        // Merged cells follow the window settings (WINDOW2, PLV, SCL, PANE, SELECTION).
        std::size_t at = findId(records, rec::Window2);
        // Without WINDOW2, the merges go just before the last record, the EOF.
        if (at == records.size())
            at = records.size() - 1;
        else {
            ++at;
            while (at < records.size()
                   && (records[at].id == 0x088B || records[at].id == 0x00A0 || records[at].id == 0x0041
                       || records[at].id == 0x001D))
                ++at;
        }
        records.insert(records.begin() + long(at), {kMergesHere, {}});
    }
}

// Only the first WINDOW2 is changed; both flag bits of the mask are set or cleared together.
void Sheet::setSelected(bool selected)
{
    for (Record &r : records) {
        if (r.id != rec::Window2 || r.data.size() < 2)
            continue;
        std::uint16_t flags = get16(r.data, 0);
        flags = selected ? std::uint16_t(flags | 0x0600) : std::uint16_t(flags & ~0x0600);
        set16(r.data, 0, flags);
        return;
    }
}

void Sheet::write(RecordWriter &out) const
{
    // indexAt stays 0 when no INDEX was written; 0 cannot be INDEX's position, because the BOF is
    // written before it.
    std::size_t indexAt = 0;
    std::size_t defColWidthAt = 0;
    std::vector<std::uint32_t> dbcells;
    // The extent is computed once so that INDEX and DIMENSIONS give the same rows.
    const CellStore::Extent extent = cells.extent();
    for (const Record &r : records) {
        switch (r.id) {
        case kIndexHere: writeIndex(out, extent, indexAt); break;
        case kDimensionsHere: {
            Bytes b;
            put32(b, extent.rowFirst);
            put32(b, extent.rowEnd);
            put16(b, std::uint16_t(extent.colFirst));
            put16(b, std::uint16_t(extent.colEnd));
            put16(b, 0);
            out.write(rec::Dimensions, b);
            break;
        }
        // writeCellTable returns the stream positions of the DBCELL records, which INDEX must
        // list.
        case kCellsHere: dbcells = writeCellTable(out, cells); break;
        // No record is written without breaks. Breaks are sorted by row, and only the first 1026
        // after sorting are kept, all in one record.
        case kBreaksHere: {
            if (breaks.empty())
                break;
            std::vector<PageBreak> sorted = breaks;
            std::sort(sorted.begin(), sorted.end(),
                      [](const PageBreak &a, const PageBreak &b) { return a.row < b.row; });
            if (sorted.size() > 1026)
                sorted.resize(1026);
            Bytes b;
            put16(b, std::uint16_t(sorted.size()));
            for (const PageBreak &p : sorted) {
                put16(b, p.row);
                put16(b, p.firstCol);
                put16(b, p.lastCol);
            }
            out.write(rec::HPageBreaks, b);
            break;
        }
        case kMergesHere:
            // Merges are split into records of at most 1026 ranges: 2100 merges give records of
            // 1026, 1026 and 48. None are written when the list is empty.
            for (std::size_t at = 0; at < merges.size(); at += 1026) {
                std::size_t n = std::min<std::size_t>(1026, merges.size() - at);
                Bytes b;
                put16(b, std::uint16_t(n));
                for (std::size_t k = at; k < at + n; ++k) {
                    put16(b, merges[k].firstRow);
                    put16(b, merges[k].lastRow);
                    put16(b, merges[k].firstCol);
                    put16(b, merges[k].lastCol);
                }
                out.write(rec::MergeCells, b);
            }
            break;
        default:
            // The position of the record with id 0x0055 is kept for INDEX's fourth field.
            if (r.id == 0x0055)
                defColWidthAt = out.pos();
            out.write(r);
            break;
        }
    }
    if (!indexAt)
        return;
    // INDEX points at the DBCELL records and the DEFCOLWIDTH record written after it.
    Bytes &bytes = out.bytes();
    // The +4 skips the record header. Data offset 12 is the fourth 32-bit field, which writeIndex
    // left 0, and the DBCELL offsets follow from 16, one every 4 bytes.
    set32(bytes, indexAt + 4 + 12, std::uint32_t(defColWidthAt));
    for (std::size_t k = 0; k < dbcells.size(); ++k)
        set32(bytes, indexAt + 4 + 16 + 4 * k, dbcells[k]);
}

void Sheet::writeIndex(RecordWriter &out, const CellStore::Extent &extent, std::size_t &indexAt) const
{
    Bytes b;
    put32(b, 0);
    put32(b, extent.rowFirst);
    put32(b, extent.rowEnd);
    put32(b, 0);
    // One 4-byte DBCELL slot per block of 32 written rows: 70 rows give 3 slots, 12 bytes.
    b.resize(b.size() + 4 * ((extent.writtenRows + 31) / 32), 0);
    // When the slots overflow one record, indexAt stays 0 and write skips the patching.
    if (b.size() > rec::kMaxData)
        return;   // too many blocks to index: readers do without INDEX
    indexAt = out.pos();
    out.write(rec::Index, b);
}

}   // namespace xls
