/*
 * Edits a sheet's drawing, which is spread over its MSODRAWING records and their CONTINUEs. index
 * joins the data of those records into one blob and keeps, for each record, where its bytes begin
 * in the blob. It also finds the FDG, the top shape group and, for each shape, its anchor, shape
 * id and picture. Every change goes through set16At, which writes the same bytes into both the
 * blob and the owning record. Adding a shape inserts records and runs index again, so blob offsets
 * and record indexes taken before an insertion are stale after it.
 */
#include "xls/SheetDrawing.h"

#include "xls/RecordIds.h"

#include <algorithm>
#include <functional>

namespace xls {
namespace {

// Indexes of 16-bit words in ClientAnchor data: field k is at byte 2*k. The low two bits of word 0
// give the anchor kind that moveAnchors acts on.
constexpr std::size_t kAnchorRow1 = 3, kAnchorDy1 = 4, kAnchorRow2 = 7, kAnchorDy2 = 8;   // 16-bit fields of the anchor

// Visits every record inside [at, end), descending into containers.
void visit(const Bytes &blob, std::size_t at, std::size_t end,
           const std::function<void(const art::Header &, std::size_t)> &fn, int depth = 0)
{
    // Throws past 32 levels, so a damaged drawing cannot recurse without bound.
    if (depth > 32)
        throw FormatError("The workbook is damaged: its drawing is nested too deeply");
    // Stops when a full 8-byte header no longer fits. fn sees each header with its offset, and a
    // container is always seen before its children.
    while (at + 8 <= end) {
        art::Header h = art::readHeader(blob, at, end);
        fn(h, at);
        if (h.isContainer())
            visit(blob, at + 8, at + 8 + h.length, fn, depth + 1);
        at += 8 + h.length;
    }
}

// Matches an OBJ record of at least 8 bytes whose first 16-bit field is 0x15 and whose field at
// offset 4 equals objectType.
bool isObj(const Record &r, std::uint16_t objectType)
{
    return r.id == rec::Obj && r.data.size() >= 8 && get16(r.data, 0) == 0x15 && get16(r.data, 4) == objectType;
}

}   // namespace

// Only a reference is kept: the vector must outlive this object, and every edit is made in it.
SheetDrawing::SheetDrawing(std::vector<Record> &records) : m_records(records)
{
    index();
}

// All derived state is cleared first, so index can be run again after records are inserted.
void SheetDrawing::index()
{
    m_blob.clear();
    m_segments.clear();
    m_shapes.clear();
    m_fdg = m_spgr = 0;
    int depth = 0;
    bool inDrawing = false;
    for (std::size_t i = 0; i < m_records.size(); ++i) {
        const Record &r = m_records[i];
        if (r.id == rec::Bof)
            ++depth;
        // Only records of the sheet's own level count, not those of nested substreams. A CONTINUE
        // counts only when it directly follows a counted record.
        bool part = depth == 1 && (r.id == rec::Drawing || (r.id == rec::Continue && inDrawing));
        if (part) {
            m_segments.push_back({i, m_blob.size()});
            putBytes(m_blob, r.data);
        }
        inDrawing = part;
        if (r.id == rec::Eof)
            --depth;
    }
    // Without a drawing, m_fdg and m_spgr stay 0 and m_shapes stays empty.
    if (m_blob.empty())
        return;
    // Among the top-level children, the last FDG wins and supplies m_dgid from its instance. The
    // first group container is the one used; offset 0 is the Dg header itself, so 0 safely means
    // not found.
    art::Header dg = art::readHeader(m_blob, 0, m_blob.size());
    if (dg.type != art::DgContainer)
        throw FormatError("The workbook is damaged: a sheet's drawing is not a drawing");
    std::size_t end = 8 + dg.length;
    for (std::size_t at = 8; at < end;) {
        art::Header h = art::readHeader(m_blob, at, end);
        if (h.type == art::Fdg) {
            m_fdg = at;
            m_dgid = h.inst;
        }
        if (h.type == art::SpgrContainer && !m_spgr)
            m_spgr = at;
        at += 8 + h.length;
    }
    if (!m_fdg || !m_spgr)
        throw FormatError("The workbook is damaged: a sheet's drawing has no shape group");
    art::Header group = art::readHeader(m_blob, m_spgr, end);
    std::size_t groupEnd = m_spgr + 8 + group.length;
    // Each direct child of the top group counts as one shape. Its first anchor, FSP and picture
    // property are searched for at any depth inside it.
    for (std::size_t at = m_spgr + 8; at < groupEnd;) {
        art::Header h = art::readHeader(m_blob, at, groupEnd);
        Shape s;
        s.start = at;
        s.end = at + 8 + h.length;
        visit(m_blob, at + 8, s.end, [&](const art::Header &k, std::size_t p) {
            // Offsets stored point past the 8-byte header at the data, so they are never 0 and 0
            // can mean none.
            if (k.type == art::ClientAnchor && !s.anchor && k.length >= 18)
                s.anchor = p + 8;
            if (k.type == art::Fsp && !s.spid && k.length >= 8)
                s.spid = p + 8;
            if (k.type == art::Opt && !s.pib) {
                // An OPT's instance holds its property count. Each property is 6 bytes, a 16-bit
                // id and a 32-bit value, and the loop also stops at the record's end.
                for (std::size_t q = 0; q < k.inst && p + 8 + q * 6 + 6 <= p + 8 + k.length; ++q)
                    if ((get16(m_blob, p + 8 + q * 6) & 0x3FFF) == 0x0104)
                        s.pib = get32(m_blob, p + 8 + q * 6 + 2);
            }
        });
        m_shapes.push_back(s);
        at = s.end;
    }
}

// upper_bound finds the first segment starting after `at`; the one before it holds `at`. With
// segments starting at 0, 8224 and 16448, at=9000 gives 2-1=1. `at` must lie in the blob.
std::size_t SheetDrawing::segmentOf(std::size_t at) const
{
    auto it = std::upper_bound(m_segments.begin(), m_segments.end(), at,
                               [](std::size_t v, const Segment &s) { return v < s.start; });
    return std::size_t(it - m_segments.begin()) - 1;
}

// Written a byte at a time, low byte first, so a value straddling two records lands partly in
// each.
void SheetDrawing::set16At(std::size_t at, std::uint16_t v)
{
    for (int k = 0; k < 2; ++k) {
        const Segment &s = m_segments[segmentOf(at + k)];
        m_records[s.record].data[at + k - s.start] = std::uint8_t(v >> (8 * k));
        m_blob[at + k] = std::uint8_t(v >> (8 * k));
    }
}

void SheetDrawing::set32At(std::size_t at, std::uint32_t v)
{
    set16At(at, std::uint16_t(v));
    set16At(at + 2, std::uint16_t(v >> 16));
}

// A positive count inserts that many rows at m.first; a negative count deletes -count rows from
// m.first.
void SheetDrawing::moveAnchors(const RowMove &m)
{
    for (const Shape &s : m_shapes) {
        if (!s.anchor)
            continue;
        std::uint16_t kind = get16(m_blob, s.anchor) & 3;
        long r1 = get16(m_blob, s.anchor + 2 * kAnchorRow1), r2 = get16(m_blob, s.anchor + 2 * kAnchorRow2);
        long dy2 = get16(m_blob, s.anchor + 2 * kAnchorDy2);
        long first = m.first;
        if (m.count > 0) {
            if (kind == 3)
                continue;   // neither moves nor resizes
            // When inserting, a shape starting at or below the insertion point moves down whole.
            // For kinds 0 and 1, a shape starting above it grows when its bottom edge reaches into
            // row first: for rows 2..5 with 3 rows inserted at 4, r2 becomes 8.
            if (r1 >= first) {
                r1 += m.count;
                r2 += m.count;
            } else if (kind < 2 && (r2 > first || (r2 == first && dy2 > 0))) {
                r2 += m.count;   // moves and resizes: grows with rows inserted inside it
            }
            if (r2 > 0xFFFF || r1 > 0xFFFF)
                throw FormatError(ErrorKind::SheetLimit, "A workbook sheet holds at most 65536 rows");
        } else {
            // Example: deleting 3 rows from row 4 gives first=4, last=7. An edge at row 5 moves to
            // row 4 with its offset cleared, and an edge at row 9 moves to row 6. On deletion,
            // kind 3 falls through unchanged.
            long gone = -m.count, last = first + gone;
            if (kind < 2) {
                // Moves and resizes: each edge moves with its row; edges in deleted rows meet at the cut.
                auto moved = [&](long r, std::size_t dyField) {
                    if (r < first)
                        return r;
                    if (r >= last)
                        return r - gone;
                    set16At(s.anchor + 2 * dyField, 0);
                    return first;
                };
                r1 = moved(r1, kAnchorDy1);
                r2 = moved(r2, kAnchorDy2);
            } else if (kind == 2 && r1 >= first) {
                // Moves without resizing: the whole picture moves up, keeping its rows.
                long shift = r1 >= last ? gone : r1 - first;
                r1 -= shift;
                r2 -= shift;
            }
        }
        set16At(s.anchor + 2 * kAnchorRow1, std::uint16_t(r1));
        set16At(s.anchor + 2 * kAnchorRow2, std::uint16_t(r2));
    }
}

// Takes the largest bottom-edge row over all anchored shapes.
std::uint32_t SheetDrawing::lastAnchoredRow() const
{
    std::uint32_t last = 0;
    for (const Shape &s : m_shapes)
        if (s.anchor)
            last = std::max<std::uint32_t>(last, get16(m_blob, s.anchor + 2 * kAnchorRow2));
    return last;
}

// Returns the record index just after the record that holds the group's last byte. It skips the
// OBJ, TXO and CONTINUE records that follow, and whole nested BOF..EOF substreams, so the new
// records come after the last shape's records.
std::size_t SheetDrawing::insertionPoint() const
{
    art::Header group = art::readHeader(m_blob, m_spgr, m_blob.size());
    std::size_t groupEnd = m_spgr + 8 + group.length;
    const Segment &last = m_segments[segmentOf(groupEnd - 1)];
    std::size_t lastEnd = last.start + m_records[last.record].data.size();
    // If that record carries bytes beyond the group's end, new records placed after it would not
    // directly follow the group, so the method throws.
    if (lastEnd > groupEnd)
        throw FormatError(ErrorKind::Unsupported,
                          "This sheet's drawing is laid out in a way that does not take new pictures");
    std::size_t j = last.record + 1;
    while (j < m_records.size()) {
        const Record &r = m_records[j];
        if (r.id == rec::Bof) {
            int depth = 0;
            for (; j < m_records.size(); ++j) {
                if (m_records[j].id == rec::Bof)
                    ++depth;
                if (m_records[j].id == rec::Eof && --depth == 0)
                    break;
            }
            ++j;
        } else if (r.id == rec::Obj || r.id == rec::Txo || r.id == rec::Continue) {
            ++j;
        } else {
            break;
        }
    }
    return j;
}

// Returns one more than the highest id at offset 6 among the sheet's own OBJ records of the form
// isObj checks.
std::uint16_t SheetDrawing::nextObjId() const
{
    std::uint16_t top = 0;
    int depth = 0;
    for (const Record &r : m_records) {
        if (r.id == rec::Bof)
            ++depth;
        if (depth == 1 && r.id == rec::Obj && r.data.size() >= 8 && get16(r.data, 0) == 0x15)
            top = std::max(top, get16(r.data, 6));
        if (r.id == rec::Eof)
            --depth;
    }
    return std::uint16_t(top + 1);
}

std::uint32_t SheetDrawing::maxShapeId() const
{
    // Starts from the FDG's field at +12, which appendShape keeps at the highest id given out, and
    // takes the maximum with every FSP id in the group.
    std::uint32_t top = get32(m_blob, m_fdg + 12);
    visit(m_blob, m_spgr,
          m_blob.size() >= m_spgr ? m_spgr + 8 + art::readHeader(m_blob, m_spgr, m_blob.size()).length : m_spgr,
          [&](const art::Header &h, std::size_t p) {
              if (h.type == art::Fsp && h.length >= 8)
                  top = std::max(top, get32(m_blob, p + 8));
          });
    return top;
}

void SheetDrawing::appendShape(DrawingGroup &group, Bytes shape, std::size_t spidAt, Bytes obj)
{
    // The new id is written at spidAt inside the shape's bytes before they are inserted.
    std::uint32_t spid = group.allocateShapeId(m_dgid, maxShapeId());
    set32(shape, spidAt, spid);
    std::size_t at = insertionPoint();
    std::uint32_t added = std::uint32_t(shape.size());
    // Lengths and counts are raised through set32At while the segments still match the records.
    // The edits are: the Dg container's length (+4) and the group's length by the shape's size,
    // the FDG's shape count (+8) by one, and its last id (+12). Inserting first would shift the
    // record indexes that the segments hold.
    set32At(4, get32(m_blob, 4) + added);
    set32At(m_spgr + 4, get32(m_blob, m_spgr + 4) + added);
    set32At(m_fdg + 8, get32(m_blob, m_fdg + 8) + 1);
    set32At(m_fdg + 12, std::max(get32(m_blob, m_fdg + 12), spid));
    m_records.insert(m_records.begin() + long(at),
                     {Record{rec::Drawing, std::move(shape)}, Record{rec::Obj, std::move(obj)}});
    // The shape goes in as its own MSODRAWING record followed by its OBJ, and the offsets are
    // rebuilt.
    index();
}

void SheetDrawing::addPicture(DrawingGroup &group, std::uint32_t pib, const art::CellAnchor &anchor)
{
    // With no drawing yet, an empty one is added before WINDOW2 (or before the last record) and
    // indexed, so that m_spgr and m_fdg are set before appendShape.
    if (m_blob.empty()) {
        std::uint16_t dgid = group.newDrawingId();
        std::uint32_t patriarch = group.allocateShapeId(dgid, 0);
        auto window =
            std::find_if(m_records.begin(), m_records.end(), [](const Record &r) { return r.id == rec::Window2; });
        if (window == m_records.end())
            window = m_records.end() - 1;
        m_records.insert(window, Record{rec::Drawing, art::emptyDrawing(dgid, patriarch)});
        index();
    }
    appendShape(group, art::pictureShape(0, pib, anchor), 16, art::pictureObj(nextObjId()));
}

// Only shapes with an anchor, a shape id and a picture are copied. Each must lie within
// first..last, with its bottom edge allowed on row last+1 at offset 0, sit in a single record, and
// be followed directly by an OBJ of type 8. Example with first=10, last=12: rows 10..13 with dy2 0
// qualify, while dy2 5 does not.
bool SheetDrawing::copyPictures(std::uint32_t first, std::uint32_t last, const std::vector<std::uint32_t> &targets,
                                DrawingGroup &group)
{
    // Pictures are picked before adding copies: copies must not be copied again.
    struct Source {
        Bytes shape;
        std::size_t anchorAt, spidAt;
        std::uint32_t pib;
        Bytes obj;
        long row1, row2;
    };
    std::vector<Source> sources;
    for (const Shape &s : m_shapes) {
        if (!s.anchor || !s.spid || !s.pib)
            continue;
        long r1 = get16(m_blob, s.anchor + 2 * kAnchorRow1), r2 = get16(m_blob, s.anchor + 2 * kAnchorRow2);
        long dy2 = get16(m_blob, s.anchor + 2 * kAnchorDy2);
        if (r1 < long(first) || r1 > long(last) || r2 > long(last) + 1 || (r2 == long(last) + 1 && dy2 != 0))
            continue;
        std::size_t seg = segmentOf(s.start);
        if (segmentOf(s.end - 1) != seg)
            continue;
        std::size_t recordIndex = m_segments[seg].record;
        if (recordIndex + 1 >= m_records.size() || !isObj(m_records[recordIndex + 1], 8))
            continue;
        // Anchor and id offsets are kept relative to the copied bytes, since appendShape's
        // reindexing invalidates blob offsets.
        Bytes shape(m_blob.begin() + long(s.start), m_blob.begin() + long(s.end));
        sources.push_back(
            {shape, s.anchor - s.start, s.spid - s.start, s.pib, m_records[recordIndex + 1].data, r1, r2});
    }
    for (std::uint32_t target : targets) {
        for (Source &src : sources) {
            Bytes shape = src.shape;
            // Each copy is shifted by target-first. With first=10 and target=40, a picture on rows
            // 11..12 goes to 41..42.
            long offset = long(target) - long(first);
            if (src.row2 + offset > 0xFFFF)
                throw FormatError(ErrorKind::SheetLimit, "A workbook sheet holds at most 65536 rows");
            set16(shape, src.anchorAt + 2 * kAnchorRow1, std::uint16_t(src.row1 + offset));
            set16(shape, src.anchorAt + 2 * kAnchorRow2, std::uint16_t(src.row2 + offset));
            Bytes obj = src.obj;
            set16(obj, 6, nextObjId());
            // Every copy adds one reference to the picture and gets a fresh OBJ id and shape id.
            group.addReference(src.pib);
            appendShape(group, std::move(shape), src.spidAt, std::move(obj));
        }
    }
    return !sources.empty();
}

}   // namespace xls
