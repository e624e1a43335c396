/*
 * Serialises a tree of CompoundEntry storages and streams into a compound file of 512-byte sectors
 * and 64-byte mini sectors, passing the bytes to a ByteSink in file order. The Writing constructor
 * flattens the tree into m_out, where index 0 is the root and each sibling group forms a balanced
 * red-black tree. run then packs streams below kMiniCutoff into the mini stream, sizes the FAT and
 * DIFAT, gives each buffer a sector chain, and emits the header, data sectors and tables.
 * writeTree builds a fresh Writing for each call.
 */
#include "xls/CompoundFileFormat.h"

#include <algorithm>
#include <functional>

namespace xls::cfb {
namespace {

// Orders siblings by name length first, then unit by unit with only ASCII a to z folded to upper
// case. For example, "Zz" comes before "abc" because it is shorter, and neither of "abc" and "ABC"
// is less than the other.
bool siblingLess(const CompoundEntry *a, const CompoundEntry *b)
{
    if (a->name.size() != b->name.size())
        return a->name.size() < b->name.size();
    for (std::size_t i = 0; i < a->name.size(); ++i) {
        auto up = [](char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c; };
        char16_t x = up(a->name[i]), y = up(b->name[i]);
        if (x != y)
            return x < y;
    }
    return false;
}

struct OutEntry {
    const CompoundEntry *entry;
    std::uint32_t left = kNoStream, right = kNoStream, child = kNoStream;
    std::uint8_t color = 1;   // black
    std::uint32_t start = kEnd;
    std::uint32_t size = 0;
};

class Writing {
public:
    explicit Writing(const CompoundEntry &root)
    {
        m_out.push_back({&root});
        flatten(0);
    }

    void run(const ByteSink &sink)
    {
        // Streams below the cutoff go to the mini stream, the others to sectors.
        Bytes mini;
        std::vector<std::uint32_t> miniFat;
        std::vector<std::pair<std::size_t, const Bytes *>> big;
        for (std::size_t i = 1; i < m_out.size(); ++i) {
            const CompoundEntry &e = *m_out[i].entry;
            if (e.type != CompoundEntry::Stream)
                continue;
            m_out[i].size = std::uint32_t(e.data.size());
            if (e.data.empty())
                continue;
            // A small stream takes whole 64-byte mini sectors chained in a row. For example, 100
            // bytes starting at mini sector 3 give n = 2 and entries 3→4 and 4→kEnd. mini is then
            // zero-padded to the 64-byte boundary, so the next stream starts on one.
            if (e.data.size() < kMiniCutoff) {
                std::uint32_t first = std::uint32_t(miniFat.size());
                std::size_t n = (e.data.size() + 63) / 64;
                for (std::size_t k = 0; k < n; ++k)
                    miniFat.push_back(k + 1 < n ? first + std::uint32_t(k) + 1 : kEnd);
                m_out[i].start = first;
                mini.insert(mini.end(), e.data.begin(), e.data.end());
                mini.resize(miniFat.size() * 64, 0);
            } else {
                big.emplace_back(i, &e.data);
            }
        }
        auto sectorsFor = [](std::size_t bytes) { return (bytes + 511) / 512; };
        std::size_t contentSectors = 0;
        for (auto &b : big)
            contentSectors += sectorsFor(b.second->size());
        std::size_t miniSectors = sectorsFor(mini.size());
        std::size_t miniFatSectors = sectorsFor(miniFat.size() * 4);
        std::size_t dirSectors = sectorsFor(m_out.size() * 128);
        std::size_t fatSectors = 1, difatSectors = 0;
        // The FAT must also map its own sectors and the DIFAT's, so the counts grow until they
        // cover the total. For example, 250 content sectors, one directory sector and one FAT
        // sector total 252 and need 2 FAT sectors; the next pass totals 253, still needs 2, and
        // the loop stops. The header holds 109 FAT ids, and each further 127 need a DIFAT sector.
        for (;;) {
            std::size_t total = contentSectors + miniSectors + miniFatSectors + dirSectors + fatSectors + difatSectors;
            std::size_t needFat = (total + 127) / 128;
            std::size_t needDifat = needFat > 109 ? (needFat - 109 + 126) / 127 : 0;
            if (needFat <= fatSectors && needDifat <= difatSectors)
                break;
            fatSectors = std::max(fatSectors, needFat);
            difatSectors = std::max(difatSectors, needDifat);
        }
        // The sectors follow the 512-byte header in the order they are placed;
        // each placed buffer goes to the sink as it is, a big stream uncopied.
        std::vector<std::uint32_t> fat;
        std::vector<const Bytes *> placed;
        // Chains a buffer's sectors from the next FAT index, which is also its sector number
        // because buffers are written in placement order. An empty buffer gets kEnd and no
        // sectors.
        auto place = [&](const Bytes &data) -> std::uint32_t {
            if (data.empty())
                return kEnd;
            std::uint32_t first = std::uint32_t(fat.size());
            std::size_t n = sectorsFor(data.size());
            for (std::size_t k = 0; k < n; ++k)
                fat.push_back(k + 1 < n ? first + std::uint32_t(k) + 1 : kEnd);
            placed.push_back(&data);
            return first;
        };
        // This placement order must match the write loop below. The directory is built only once
        // every start and size in m_out is set.
        for (auto &b : big)
            m_out[b.first].start = place(*b.second);
        m_out[0].start = place(mini);
        m_out[0].size = std::uint32_t(mini.size());
        Bytes miniFatBytes;
        for (std::uint32_t v : miniFat)
            put32(miniFatBytes, v);
        std::uint32_t miniFatStart = place(miniFatBytes);
        const Bytes dir = directory();
        std::uint32_t dirStart = place(dir);
        std::vector<std::uint32_t> fatIds, difatIds;
        for (std::size_t k = 0; k < fatSectors; ++k) {
            fatIds.push_back(std::uint32_t(fat.size()));
            fat.push_back(kFatSector);
        }
        for (std::size_t k = 0; k < difatSectors; ++k) {
            difatIds.push_back(std::uint32_t(fat.size()));
            fat.push_back(kDifSector);
        }
        fat.resize(fatSectors * 128, kFree);
        Bytes tables;
        for (std::uint32_t v : fat)
            put32(tables, v);
        // Each DIFAT sector holds 127 FAT sector ids beyond the header's 109, then the id of the
        // next DIFAT sector, or kEnd for the last one.
        for (std::size_t k = 0; k < difatSectors; ++k) {
            for (std::size_t j = 0; j < 127; ++j) {
                std::size_t idx = 109 + k * 127 + j;
                put32(tables, idx < fatIds.size() ? fatIds[idx] : kFree);
            }
            put32(tables, k + 1 < difatSectors ? difatIds[k + 1] : kEnd);
        }

        // The header is exactly 512 bytes: 24 bytes of signature and zeros, five 16-bit fields up
        // to byte 34, zeros up to 40, nine 32-bit fields up to 76, and 109 FAT ids up to 512.
        Bytes header;
        header.insert(header.end(), kSignature, kSignature + 8);
        header.resize(24, 0);
        put16(header, 0x003E);
        put16(header, 3);
        put16(header, 0xFFFE);
        put16(header, 9);
        put16(header, 6);
        header.resize(0x28, 0);
        put32(header, 0);
        put32(header, std::uint32_t(fatSectors));
        put32(header, dirStart);
        put32(header, 0);
        put32(header, kMiniCutoff);
        put32(header, miniFat.empty() ? kEnd : miniFatStart);
        put32(header, std::uint32_t(miniFatSectors));
        put32(header, difatSectors ? difatIds[0] : kEnd);
        put32(header, std::uint32_t(difatSectors));
        for (std::size_t k = 0; k < 109; ++k)
            put32(header, k < fatIds.size() ? fatIds[k] : kFree);
        sink(header.data(), header.size());
        static const std::uint8_t zeros[512] = {};
        // Zero padding keeps sector k at file offset 512 * (k + 1).
        for (const Bytes *data : placed) {
            sink(data->data(), data->size());
            if (data->size() % 512)
                sink(zeros, 512 - data->size() % 512);
        }
        sink(tables.data(), tables.size());
    }

private:
    // Appends the children of m_out[index] as one sorted, contiguous block, links them as a tree
    // under the parent's child field, then recurses into child storages. e points into the
    // CompoundEntry tree rather than into m_out, so it stays valid through the pushes.
    void flatten(std::size_t index)
    {
        const CompoundEntry &e = *m_out[index].entry;
        if (e.children.empty())
            return;
        std::vector<const CompoundEntry *> kids;
        for (const CompoundEntry &c : e.children)
            kids.push_back(&c);
        std::sort(kids.begin(), kids.end(), siblingLess);
        std::size_t base = m_out.size();
        for (const CompoundEntry *c : kids)
            m_out.push_back({c});
        // A balanced tree from the sorted list: nodes on an incomplete last level
        // are red, all others black, which keeps every path's black count equal.
        std::size_t levels = 0;
        while ((std::size_t(1) << levels) - 1 < kids.size())
            ++levels;
        bool perfect = (std::size_t(1) << levels) - 1 == kids.size();
        std::function<std::uint32_t(std::size_t, std::size_t, std::size_t)> build =
            [&](std::size_t lo, std::size_t hi, std::size_t depth) -> std::uint32_t {
            if (lo >= hi)
                return kNoStream;
            std::size_t mid = lo + (hi - lo) / 2;
            OutEntry &node = m_out[base + mid];
            node.left = build(lo, mid, depth + 1);
            node.right = build(mid + 1, hi, depth + 1);
            node.color = (!perfect && depth + 1 == levels) ? 0 : 1;
            return std::uint32_t(base + mid);
        };
        m_out[index].child = build(0, kids.size(), 0);
        for (std::size_t i = 0; i < kids.size(); ++i)
            if (kids[i]->type == CompoundEntry::Storage)
                flatten(base + i);
    }

    // Entries are written in m_out order, so the link indexes are directory entry numbers. Each
    // entry takes 128 bytes, 64 of them for the name, so four entries fill a sector.
    Bytes directory() const
    {
        Bytes d;
        for (const OutEntry &o : m_out) {
            const CompoundEntry &e = *o.entry;
            std::size_t start = d.size();
            // At most 31 units are written so a terminator fits. The length field counts the
            // terminator in bytes, so "Workbook" gives 18.
            std::size_t units = std::min<std::size_t>(e.name.size(), 31);
            for (std::size_t k = 0; k < units; ++k)
                put16(d, e.name[k]);
            d.resize(start + 64, 0);
            put16(d, std::uint16_t((units + 1) * 2));
            put8(d, e.type);
            put8(d, o.color);
            put32(d, o.left);
            put32(d, o.right);
            put32(d, o.child);
            d.insert(d.end(), e.clsid.begin(), e.clsid.end());
            put32(d, e.stateBits);
            d.insert(d.end(), e.times.begin(), e.times.end());
            put32(d, o.start);
            put32(d, o.size);
            put32(d, 0);
        }
        while (d.size() % 512) {   // unused entries: empty names, no links
            std::size_t start = d.size();
            d.resize(start + 64, 0);
            put16(d, 0);
            put8(d, 0);
            put8(d, 0);
            put32(d, kNoStream);
            put32(d, kNoStream);
            put32(d, kNoStream);
            d.resize(start + 128, 0);
        }
        return d;
    }

    std::vector<OutEntry> m_out;
};

}   // namespace

void writeTree(const CompoundEntry &root, const ByteSink &sink)
{
    Writing(root).run(sink);
}

}   // namespace xls::cfb
