/*
 * Holds the workbook's shared strings. parse reads them from the SST record and its CONTINUEs, and
 * write emits them again over records of bounded size, followed by an EXTSST index. Texts are
 * stored end to end in chunks; each entry gives chunk, offset and length, plus a 1-based index
 * into m_rich for strings with formatting runs or phonetic data. add finds an equal plain string
 * through an open-addressing table of slots, which hold entry+1 with 0 meaning empty, and reuses
 * it; rich strings are never entered there. The slot count of the last table written is remembered
 * across tables, so the next one starts at that size.
 */
#include "xls/StringTable.h"

#include "xls/RecordIds.h"
#include "xls/Text.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>

namespace xls {
namespace {

// Reads across the SST record and its CONTINUE records; character data that
// crosses into the next record starts with a fresh option byte there.
class SegmentReader {
public:
    // Keeps a reference: the vector must outlive the reader.
    explicit SegmentReader(const std::vector<const Record *> &records) : m_records(records) {}

    // Steps past exhausted and empty records to the start of the next one.
    bool atEnd()
    {
        while (m_seg < m_records.size() && m_pos >= m_records[m_seg]->data.size()) {
            ++m_seg;
            m_pos = 0;
        }
        return m_seg >= m_records.size();
    }
    std::uint8_t u8()
    {
        if (atEnd())
            throw FormatError("The workbook is damaged: the shared string table ends too soon");
        return m_records[m_seg]->data[m_pos++];
    }
    std::uint16_t u16()
    {
        std::uint16_t lo = u8();
        return std::uint16_t(lo | u8() << 8);
    }
    std::uint32_t u32()
    {
        std::uint32_t lo = u16();
        return lo | std::uint32_t(u16()) << 16;
    }
    Bytes bytes(std::size_t n)
    {
        Bytes b;
        for (std::size_t i = 0; i < n; ++i)
            b.push_back(u8());
        return b;
    }
    // When a record ends inside a string, the next record begins with an option byte, and its bit
    // 0 sets the width of the remaining characters. Example: a 10-character string with 6 narrow
    // characters in one record and option byte 1 in the next reads its last 4 characters as 2
    // bytes each.
    std::u16string chars(std::size_t count, bool wide)
    {
        std::u16string s;
        while (s.size() < count) {
            if (m_pos >= m_records[m_seg]->data.size()) {
                if (atEnd())
                    throw FormatError("The workbook is damaged: a shared string ends too soon");
                wide = u8() & 1;   // the option byte repeated at a CONTINUE boundary
                continue;
            }
            s += wide ? char16_t(u16()) : char16_t(u8());
        }
        return s;
    }

private:
    const std::vector<const Record *> &m_records;
    std::size_t m_seg = 0;
    std::size_t m_pos = 0;
};

// Collects SST payload in records of at most the limit, continuing in CONTINUE.
class SegmentWriter {
public:
    explicit SegmentWriter(RecordWriter &out) : m_out(out) {}
    // Bytes still allowed in the current record's data.
    std::size_t room() const { return rec::kMaxData - m_cur.size(); }
    void flush()
    {
        // The first record written is the SST; every later one is a CONTINUE.
        m_out.write(m_first ? rec::Sst : rec::Continue, m_cur);
        m_first = false;
        m_cur.clear();
    }
    Bytes &cur() { return m_cur; }
    // The stream offset the next byte will land at: the current record's start, plus its 4-byte
    // header, plus the bytes gathered so far. This holds only while nothing else is written to out
    // in between.
    std::size_t nextStreamPos() const { return m_out.pos() + 4 + m_cur.size(); }
    std::size_t nextRecordOffset() const { return 4 + m_cur.size(); }

private:
    RecordWriter &m_out;
    Bytes m_cur;
    bool m_first = true;
};

}   // namespace

// The first count is skipped. For each string, flag bit 0 marks wide characters, bit 3 a 16-bit
// run count and bit 2 a 32-bit size of extra data. Entries are appended in file order, so SST
// index i is entry i.
void StringTable::parse(const std::vector<const Record *> &records)
{
    SegmentReader in(records);
    in.u32();   // total references: recomputed on writing
    std::uint32_t unique = in.u32();
    for (std::uint32_t i = 0; i < unique; ++i) {
        // Stops early when the data runs out before the stated count.
        if (in.atEnd())
            break;   // some writers overstate the count
        std::uint16_t count = in.u16();
        std::uint8_t flags = in.u8();
        std::uint16_t runs = flags & 0x08 ? in.u16() : 0;
        std::uint32_t ext = flags & 0x04 ? in.u32() : 0;
        const std::u16string text = in.chars(count, flags & 1);
        Rich rich{in.bytes(std::size_t(runs) * 4), in.bytes(ext)};
        if (rich.runs.empty() && rich.phonetic.empty()) {
            append(text, 0);
        } else {
            m_rich.push_back(std::move(rich));
            append(text, std::uint32_t(m_rich.size()));
        }
    }
    reindex();
}

namespace {

// Whether two runs of `n` units are equal: a listing's texts are short, and
// comparing a word at a time beats a call to memcmp.
bool sameUnits(const char16_t *a, const char16_t *b, std::size_t n)
{
    // Example with n=6: units 0..3 are compared, then 2..5. With n=4 or 8 the loop covers the
    // first blocks and the final compare covers the last four.
    auto sameFour = [](const char16_t *x, const char16_t *y) {
        std::uint64_t u, v;
        std::memcpy(&u, x, 8);
        std::memcpy(&v, y, 8);
        return u == v;
    };
    if (n < 4) {
        for (; n; ++a, ++b, --n)
            if (*a != *b)
                return false;
        return true;
    }
    // Four units at a time, the last four overlapping the ones before.
    for (std::size_t i = 0; i + 4 < n; i += 4)
        if (!sameFour(a + i, b + i))
            return false;
    return sameFour(a + n - 4, b + n - 4);
}

}   // namespace

std::uint32_t StringTable::append(std::u16string_view text, std::uint32_t rich)
{
    // A new chunk reserves max(kChunk, length), so inserting into it never reallocates and earlier
    // entries' offsets stay valid. There is no duplicate check here: the returned index is always
    // the next entry.
    if (m_chunks.empty() || m_chunks.back().capacity() - m_chunks.back().size() < text.size()) {
        m_chunks.emplace_back().reserve(std::max(kChunk, text.size()));
    }
    Chunk &chunk = m_chunks.back();
    m_entries.push_back(
        {std::uint32_t(m_chunks.size() - 1), std::uint32_t(chunk.size()), std::uint32_t(text.size()), rich});
    chunk.insert(chunk.end(), text.begin(), text.end());
    return std::uint32_t(m_entries.size() - 1);
}

inline StringTable::Slot *StringTable::slotFor(std::u16string_view text, std::uint32_t hash)
{
    // The slot count is a power of two, so the mask wraps the probe. Probing is linear until an
    // empty slot or an equal text is found, and ends because the table is kept at most half full.
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        Slot &slot = m_slots[i];
        if (slot.index == 0)
            return &slot;
        if (slot.hash != hash)
            continue;
        const Entry &e = m_entries[slot.index - 1];
        if (e.length == text.size() && sameUnits(m_chunks[e.chunk].data() + e.offset, text.data(), text.size()))
            return &slot;
    }
}

namespace {

// The slots the last table written needed. A program fills one listing after
// another from the same template: a table sized so from the start does not
// grow step by step, moving every slot at each step, with every fill.
std::atomic<std::size_t> lastTableSize{0};
constexpr std::size_t kMostSlotsAhead = std::size_t(1) << 18;   // 2 MiB

// At least 64 slots and at least twice the strings, rounded up to a power of two: 100 strings give
// 256.
std::size_t slotsFor(std::size_t strings)
{
    return std::bit_ceil(std::max<std::size_t>(64, 2 * strings));
}

}   // namespace

void StringTable::reindex()
{
    // Sized to the larger of what these entries need and the remembered size, which is capped at
    // kMostSlotsAhead.
    const std::size_t size =
        std::max(slotsFor(m_entries.size()), std::min(lastTableSize.load(std::memory_order_relaxed), kMostSlotsAhead));
    m_slots.assign(size, Slot{});
    m_indexed = 0;
    for (std::uint32_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].rich)
            continue;
        const std::u16string_view t = text(m_entries[i]);
        const std::uint32_t hash = textHash(t);
        Slot *slot = slotFor(t, hash);
        if (slot->index == 0) {   // of equal strings, the first is the one shared
            *slot = {hash, i + 1};
            ++m_indexed;
        }
    }
}

// Doubles the table and reinserts each slot by its stored hash, without comparing text, because
// slots already hold distinct strings.
void StringTable::grow()
{
    std::vector<Slot, Recycled<Slot>> old(2 * m_slots.size());
    old.swap(m_slots);
    const std::size_t mask = m_slots.size() - 1;
    for (const Slot &s : old) {
        if (s.index == 0)
            continue;
        std::size_t i = s.hash & mask;
        while (m_slots[i].index != 0)
            i = (i + 1) & mask;
        m_slots[i] = s;
    }
}

std::uint32_t StringTable::add(std::u16string_view text)
{
    return add(text, textHash(text));
}

// `hash` must equal textHash(text), as reindex stores it, or equal strings are not found. The
// table grows once more than half full: in 64 slots, the 33rd string gives 66 > 64, making 128.
std::uint32_t StringTable::add(std::u16string_view text, std::uint32_t hash)
{
    Slot *slot = slotFor(text, hash);
    if (slot->index)
        return slot->index - 1;
    const std::uint32_t at = append(text, 0);
    *slot = {hash, at + 1};
    if (2 * ++m_indexed > m_slots.size())
        grow();
    return at;
}

std::uint32_t StringTable::add(const SharedString &s)
{
    // A string with runs or phonetic data is always appended as a new entry, never shared.
    if (s.runs.empty() && s.phonetic.empty())
        return add(std::u16string_view(s.text));
    m_rich.push_back({s.runs, s.phonetic});
    return append(s.text, std::uint32_t(m_rich.size()));
}

StoredString StringTable::at(std::uint32_t index) const
{
    static const Bytes none;
    // An index out of range yields empty text with no runs or phonetic data; the static empty
    // Bytes keep the returned references valid.
    if (index >= m_entries.size())
        return {{}, none, none};
    const Entry &e = m_entries[index];
    if (!e.rich)
        return {text(e), none, none};
    const Rich &r = m_rich[e.rich - 1];
    return {text(e), r.runs, r.phonetic};
}

std::vector<std::uint32_t> StringTable::compact(const std::vector<bool> &used)
{
    // An empty map means every entry stays at its index; callers must read it as unchanged.
    if (used.size() >= m_entries.size()
        && std::all_of(used.begin(), used.begin() + long(m_entries.size()), [](bool u) { return u; }))
        return {};   // every string stays where it is: nothing to renumber
    // Maps each old index to its new one, and dropped entries also read 0. Example: used {1,0,1}
    // gives {0,0,1}. Rich data is moved out of this table into the new one.
    std::vector<std::uint32_t> map(m_entries.size(), 0);
    StringTable kept;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (i >= used.size() || !used[i])
            continue;
        const Entry &e = m_entries[i];
        std::uint32_t rich = 0;
        if (e.rich) {
            kept.m_rich.push_back(std::move(m_rich[e.rich - 1]));
            rich = std::uint32_t(kept.m_rich.size());
        }
        map[i] = kept.append(text(e), rich);
    }
    *this = std::move(kept);
    reindex();
    return map;
}

void StringTable::write(RecordWriter &out, std::uint32_t references) const
{
    const std::size_t n = m_entries.size();
    // Stores the slot count these strings need for the next table's reindex.
    lastTableSize.store(slotsFor(n), std::memory_order_relaxed);
    // Strings per EXTSST bucket: at least 8, else enough for about 128 buckets. For example, 5000
    // strings give 40.
    const std::size_t perBucket = std::max<std::size_t>(8, (n + 127) / 128);
    struct Bucket {
        std::uint32_t streamPos;
        std::uint16_t recordOffset;
    };
    std::vector<Bucket> buckets;

    SegmentWriter w(out);
    put32(w.cur(), references);
    put32(w.cur(), std::uint32_t(n));
    for (std::size_t i = 0; i < n; ++i) {
        const StoredString s = at(std::uint32_t(i));
        const bool wide = !fitsCompressed(s.text);
        const std::size_t width = wide ? 2 : 1;
        const std::size_t header = 3 + (s.runs.empty() ? 0 : 2) + (s.phonetic.empty() ? 0 : 4);
        // A string's header and its first character must fit together, so the header never ends a
        // record; empty text needs only the header.
        if (w.room() < header + (s.text.empty() ? 0 : width))
            w.flush();
        // Recorded after any flush, so the bucket points at where the string really starts.
        if (i % perBucket == 0)
            buckets.push_back({std::uint32_t(w.nextStreamPos()), std::uint16_t(w.nextRecordOffset())});
        Bytes &b = w.cur();
        // A plain string that fits in the record goes in at once: a listing's
        // ten thousand new texts are all so.
        const std::size_t plainSize = header + width * s.text.size();
        if (header == 3 && plainSize <= w.room()) {
            const std::size_t start = b.size();
            b.resize(start + plainSize);
            std::uint8_t *p = put16At(b.data() + start, std::uint16_t(s.text.size()));
            *p++ = wide ? 1 : 0;
            writeCharsAt(p, s.text, wide);
            continue;
        }
        put16(b, std::uint16_t(s.text.size()));
        put8(b, std::uint8_t((wide ? 1 : 0) | (s.runs.empty() ? 0 : 8) | (s.phonetic.empty() ? 0 : 4)));
        if (!s.runs.empty())
            put16(b, std::uint16_t(s.runs.size() / 4));
        if (!s.phonetic.empty())
            put32(b, std::uint32_t(s.phonetic.size()));
        std::size_t done = 0;
        while (done < s.text.size()) {
            // Characters are split at record ends, and each continuation begins with the width
            // option byte that SegmentReader::chars expects.
            std::size_t fit = std::min(s.text.size() - done, w.room() / width);
            if (fit == 0) {
                w.flush();
                put8(w.cur(), wide ? 1 : 0);
                continue;
            }
            writeChars(w.cur(), s.text, done, fit, wide);
            done += fit;
        }
        // Each 4-byte run stays whole in one record; phonetic bytes may be split anywhere.
        for (std::size_t r = 0; r + 4 <= s.runs.size(); r += 4) {
            if (w.room() < 4)
                w.flush();
            w.cur().insert(w.cur().end(), s.runs.begin() + r, s.runs.begin() + r + 4);
        }
        for (std::uint8_t byte : s.phonetic) {
            if (w.room() == 0)
                w.flush();
            w.cur().push_back(byte);
        }
    }
    w.flush();

    // EXTSST holds the bucket size and then 8 bytes per bucket: stream position, offset within the
    // record and a zero 16-bit field.
    Bytes ext;
    put16(ext, std::uint16_t(perBucket));
    for (const Bucket &b : buckets) {
        put32(ext, b.streamPos);
        put16(ext, b.recordOffset);
        put16(ext, 0);
    }
    out.write(rec::ExtSst, ext);
}

}   // namespace xls
