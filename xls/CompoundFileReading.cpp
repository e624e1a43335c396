/*
 * Reads a compound file into a tree of storages and streams, throwing FormatError on damage.
 * Reading's constructor checks the header and sector sizes, then gathers the allocation table from
 * the header's 109 slots and the DIFAT chain. read() then loads the directory chain, the root's
 * mini stream and the mini allocation table, and walks the directory from the root. Every sector
 * number, chain and sibling link is checked against the file, and seen-sets stop loops. readTree
 * builds one Reading and calls read() once.
 */
#include "xls/CompoundFileFormat.h"

#include <algorithm>

namespace xls::cfb {
namespace {

// Every message shares one prefix; the kind is Damaged unless a caller passes another, as the
// constructor does with NotAWorkbook when the signature is missing.
[[noreturn]] void damaged(const std::string &why, ErrorKind kind = ErrorKind::Damaged)
{
    throw FormatError(kind, "The file is not a readable workbook: " + why);
}

// The constructor must finish, and so have built the allocation table, before read() can follow
// any chain.
class Reading {
public:
    explicit Reading(const Bytes &file) : m_file(file)
    {
        if (file.size() < 512 || !std::equal(kSignature, kSignature + 8, file.begin()))
            damaged("it is not a compound document", ErrorKind::NotAWorkbook);
        Reader h(file.data(), 512, "compound file header");
        h.seek(0x1A);
        std::uint16_t major = h.u16();
        h.seek(0x1E);
        std::uint16_t shift = h.u16();
        std::uint16_t miniShift = h.u16();
        // Only two layouts are accepted: version 3 with 512-byte sectors or version 4 with
        // 4096-byte sectors, both with 64-byte mini sectors.
        if (!((major == 3 && shift == 9) || (major == 4 && shift == 12)) || miniShift != 6)
            damaged("unsupported sector sizes");
        m_sectorSize = std::size_t(1) << shift;
        if (file.size() < m_sectorSize)
            damaged("the header is truncated");
        // This counts the sectors after the header, with a partial last one included: a 1500-byte
        // version-3 file gives (1500 - 512 + 511) / 512 = 2 sectors, numbered 0 and 1.
        m_sectorCount = (file.size() - m_sectorSize + m_sectorSize - 1) / m_sectorSize;
        h.seek(0x2C);
        std::uint32_t fatSectors = h.u32();
        m_firstDir = h.u32();
        h.skip(4);
        h.skip(4);   // mini stream cutoff: always 4096 for the versions read here
        m_firstMiniFat = h.u32();
        h.skip(4);
        std::uint32_t firstDifat = h.u32();
        std::uint32_t difatSectors = h.u32();
        // Neither count can exceed the file's sectors, which also bounds the loops below.
        if (fatSectors > m_sectorCount || difatSectors > m_sectorCount)
            damaged("the allocation table is larger than the file");

        std::vector<std::uint32_t> fatIds;
        // The header holds at most 109 sector numbers of the allocation table; any more come from
        // the DIFAT chain.
        for (int i = 0; i < 109 && fatIds.size() < fatSectors; ++i)
            fatIds.push_back(h.u32());
        std::vector<bool> seen(m_sectorCount, false);
        std::uint32_t next = firstDifat;
        for (std::uint32_t n = 0; n < difatSectors && fatIds.size() < fatSectors; ++n) {
            checkSector(next);
            // A DIFAT sector met twice would make the chain loop without end.
            if (seen[next])
                damaged("the allocation index loops");
            seen[next] = true;
            Reader d(sector(next), m_sectorSize, "allocation index");
            // Each DIFAT sector holds sectorSize/4 - 1 numbers, 127 for 512-byte sectors, and its
            // last four bytes name the next DIFAT sector.
            for (std::size_t i = 0; i + 1 < m_sectorSize / 4 && fatIds.size() < fatSectors; ++i)
                fatIds.push_back(d.u32());
            d.seek(m_sectorSize - 4);
            next = d.u32();
        }
        if (fatIds.size() < fatSectors)
            damaged("the allocation index is incomplete");
        // Each table sector adds sectorSize/4 next-sector entries, 128 for 512-byte sectors.
        m_fat.reserve(fatIds.size() * m_sectorSize / 4);
        for (std::uint32_t id : fatIds) {
            checkSector(id);
            Reader f(sector(id), m_sectorSize, "allocation table");
            for (std::size_t i = 0; i < m_sectorSize / 4; ++i)
                m_fat.push_back(f.u32());
        }
    }

    CompoundEntry read()
    {
        // The directory is read to its chain's end at 128 bytes an entry, and a partial trailing
        // entry is dropped.
        Bytes dir = chain(m_firstDir, m_fat, nullptr, 0);
        std::size_t count = dir.size() / 128;
        if (count == 0)
            damaged("the directory is empty");
        m_entries.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            Reader e(dir.data() + i * 128, 128, "directory entry");
            RawEntry &r = m_entries[i];
            e.seek(0x40);
            std::uint16_t nameBytes = e.u16();
            r.type = e.u8();
            e.skip(1);
            r.left = e.u32();
            r.right = e.u32();
            r.child = e.u32();
            e.seek(0);
            // The stored length counts bytes including the terminating zero: 12 bytes gives 5
            // UTF-16 units, and lengths outside 2..64 give an empty name.
            std::size_t units = nameBytes >= 2 && nameBytes <= 64 ? nameBytes / 2 - 1 : 0;
            for (std::size_t k = 0; k < units; ++k)
                r.name += char16_t(e.u16());
            e.seek(0x50);
            std::copy_n(e.here(), 16, r.clsid.begin());
            e.skip(16);
            r.stateBits = e.u32();
            std::copy_n(e.here(), 16, r.times.begin());
            e.skip(16);
            r.start = e.u32();
            r.size = e.u32();
            if (m_sectorSize == 512)
                e.skip(4);   // the high half is unused in version 3
            else if (e.u32() != 0)
                damaged("a stream is impossibly large");
        }
        if (m_entries[0].type != CompoundEntry::Root)
            damaged("the root entry is missing");
        RawEntry &root = m_entries[0];
        // Checking the size against the file first bounds how much the chain below may gather.
        if (root.size > m_file.size())
            damaged("the mini stream is larger than the file");
        // The mini stream lives in ordinary sectors, and its length is the root entry's size.
        m_miniStream = chain(root.start, m_fat, nullptr, root.size);
        if (m_miniStream.size() < root.size)
            damaged("the mini stream is truncated");
        m_miniStream.resize(root.size);
        // Without a mini table, a small stream can be read only when its chain starts at
        // end-of-chain; any other start fails the bounds check in chain().
        if (m_firstMiniFat != kEnd && m_firstMiniFat != kFree) {
            Bytes mf = chain(m_firstMiniFat, m_fat, nullptr, 0);
            Reader m(mf, "mini allocation table");
            while (m.left() >= 4)
                m_miniFat.push_back(m.u32());
        }
        // Entries reached are marked, the root included, so a link back to any of them counts as a
        // loop.
        m_used.assign(count, false);
        m_used[0] = true;
        CompoundEntry out;
        out.type = CompoundEntry::Root;
        out.name = root.name;
        out.clsid = root.clsid;
        out.stateBits = root.stateBits;
        out.times = root.times;
        addChildren(out, root.child, 0);
        return out;
    }

private:
    struct RawEntry {
        std::u16string name;
        std::uint8_t type = 0;
        std::uint32_t left = kNoStream, right = kNoStream, child = kNoStream;
        std::array<std::uint8_t, 16> clsid{};
        std::uint32_t stateBits = 0;
        std::array<std::uint8_t, 16> times{};
        std::uint32_t start = kEnd;
        std::uint32_t size = 0;
    };

    void checkSector(std::uint32_t id) const
    {
        if (id >= m_sectorCount)
            damaged("a sector number points outside the file");
    }
    // Sector n starts one sector in, past the header, so sector 0 lies at offset 512 in version 3.
    const std::uint8_t *sector(std::uint32_t id) const { return m_file.data() + (std::size_t(id) + 1) * m_sectorSize; }

    // Follows a chain; unitSize is m_sectorSize for the FAT, 64 for the mini FAT.
    // `wanted` (when not 0) stops early once that many bytes are gathered.
    Bytes chain(std::uint32_t start, const std::vector<std::uint32_t> &table, const Bytes *mini, std::size_t wanted)
    {
        std::size_t unit = mini ? 64 : m_sectorSize;
        // Mini chains are limited to the mini stream's 64-byte units plus one, and ordinary chains
        // to the file's sectors. seen is sized to the smaller of that limit and the table, so any
        // id beyond either is rejected.
        std::size_t limit = mini ? mini->size() / 64 + 1 : m_sectorCount;
        Bytes out;
        std::vector<bool> seen(std::min(table.size(), limit), false);
        std::uint32_t id = start;
        while (id != kEnd) {
            // Gathering stops once the wanted bytes are in; the caller's resize trims the last
            // unit's extra bytes.
            if (wanted && out.size() >= wanted)
                break;
            if (id >= table.size() || id >= seen.size())
                damaged("a sector chain leaves the file");
            if (seen[id])
                damaged("a sector chain loops");
            seen[id] = true;
            if (mini) {
                std::size_t at = std::size_t(id) * 64;
                // The mini stream was cut to the root's size, so its last unit may be short; a
                // unit starting past its end is damage.
                if (at + 64 > mini->size()) {
                    if (at >= mini->size())
                        damaged("a small stream lies outside the mini stream");
                    out.insert(out.end(), mini->begin() + at, mini->end());
                } else {
                    out.insert(out.end(), mini->begin() + at, mini->begin() + at + 64);
                }
            } else {
                checkSector(id);
                std::size_t at = (std::size_t(id) + 1) * m_sectorSize;
                // The file's last sector may be cut short; only the bytes present are taken, and
                // the caller's size check catches the shortfall.
                std::size_t n = std::min(unit, m_file.size() - at);
                out.insert(out.end(), m_file.begin() + at, m_file.begin() + at + n);
            }
            id = table[id];
        }
        return out;
    }

    void addChildren(CompoundEntry &parent, std::uint32_t top, std::size_t depth)
    {
        // Only storage nesting recurses, at most kMaxDepth levels deep; siblings use the explicit
        // stack below.
        if (depth > kMaxDepth)
            damaged("the directory is nested too deeply");
        // Walk the sibling tree iteratively: a damaged tree must not recurse without end.
        std::vector<std::uint32_t> todo;
        if (top != kNoStream)
            todo.push_back(top);
        while (!todo.empty()) {
            std::uint32_t id = todo.back();
            todo.pop_back();
            if (id >= m_entries.size())
                damaged("a directory link points nowhere");
            if (m_used[id])
                damaged("the directory tree loops");
            m_used[id] = true;
            const RawEntry &r = m_entries[id];
            // The right sibling is popped before the left, so children are appended in stack
            // order, not sorted by name.
            if (r.left != kNoStream)
                todo.push_back(r.left);
            if (r.right != kNoStream)
                todo.push_back(r.right);
            // Entries of other types, root or unused, add nothing, but their siblings are still
            // walked.
            if (r.type != CompoundEntry::Storage && r.type != CompoundEntry::Stream)
                continue;
            CompoundEntry e;
            e.name = r.name;
            e.type = CompoundEntry::Type(r.type);
            e.clsid = r.clsid;
            e.stateBits = r.stateBits;
            e.times = r.times;
            if (r.type == CompoundEntry::Stream) {
                if (r.size > m_file.size())
                    damaged("a stream is larger than the file");
                // Streams under 4096 bytes live in the mini stream and follow the mini table;
                // larger ones use ordinary sectors.
                e.data = r.size < kMiniCutoff ? chain(r.start, m_miniFat, &m_miniStream, r.size)
                                              : chain(r.start, m_fat, nullptr, r.size);
                if (e.data.size() < r.size)
                    damaged("a stream is truncated");
                e.data.resize(r.size);
            } else {
                addChildren(e, r.child, depth + 1);
            }
            parent.children.push_back(std::move(e));
        }
    }

    // The file is held by reference, so it must outlive this object; readTree keeps both within
    // one expression.
    const Bytes &m_file;
    std::size_t m_sectorSize = 512;
    std::size_t m_sectorCount = 0;
    std::uint32_t m_firstDir = kEnd;
    std::uint32_t m_firstMiniFat = kEnd;
    std::vector<std::uint32_t> m_fat;
    std::vector<std::uint32_t> m_miniFat;
    Bytes m_miniStream;
    std::vector<RawEntry> m_entries;
    std::vector<bool> m_used;
};

}   // namespace

CompoundEntry readTree(const Bytes &file)
{
    return Reading(file).read();
}

}   // namespace xls::cfb
