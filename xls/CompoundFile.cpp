#include "xls/CompoundFile.h"

#include <algorithm>
#include <functional>

namespace xls {
namespace {

constexpr std::uint32_t kFree = 0xFFFFFFFF;
constexpr std::uint32_t kEnd = 0xFFFFFFFE;
constexpr std::uint32_t kFatSector = 0xFFFFFFFD;
constexpr std::uint32_t kDifSector = 0xFFFFFFFC;
constexpr std::uint32_t kNoStream = 0xFFFFFFFF;
constexpr std::uint8_t kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
constexpr std::uint32_t kMiniCutoff = 4096;
constexpr std::size_t kMaxDepth = 64;

[[noreturn]] void damaged(const std::string& why)
{
    throw FormatError("The file is not a readable workbook: " + why);
}

class Reading {
public:
    explicit Reading(const Bytes& file) : file_(file)
    {
        if (file.size() < 512 || !std::equal(kSignature, kSignature + 8, file.begin()))
            damaged("it is not a compound document");
        Reader h(file.data(), 512, "compound file header");
        h.seek(0x1A);
        std::uint16_t major = h.u16();
        h.seek(0x1E);
        std::uint16_t shift = h.u16();
        std::uint16_t miniShift = h.u16();
        if (!((major == 3 && shift == 9) || (major == 4 && shift == 12)) || miniShift != 6)
            damaged("unsupported sector sizes");
        sectorSize_ = std::size_t(1) << shift;
        if (file.size() < sectorSize_)
            damaged("the header is truncated");
        sectorCount_ = (file.size() - sectorSize_ + sectorSize_ - 1) / sectorSize_;
        h.seek(0x2C);
        std::uint32_t fatSectors = h.u32();
        firstDir_ = h.u32();
        h.skip(4);
        h.skip(4); // mini stream cutoff: always 4096 for the versions read here
        firstMiniFat_ = h.u32();
        h.skip(4);
        std::uint32_t firstDifat = h.u32();
        std::uint32_t difatSectors = h.u32();
        if (fatSectors > sectorCount_ || difatSectors > sectorCount_)
            damaged("the allocation table is larger than the file");

        std::vector<std::uint32_t> fatIds;
        for (int i = 0; i < 109 && fatIds.size() < fatSectors; ++i)
            fatIds.push_back(h.u32());
        std::vector<bool> seen(sectorCount_, false);
        std::uint32_t next = firstDifat;
        for (std::uint32_t n = 0; n < difatSectors && fatIds.size() < fatSectors; ++n) {
            checkSector(next);
            if (seen[next]) damaged("the allocation index loops");
            seen[next] = true;
            Reader d(sector(next), sectorSize_, "allocation index");
            for (std::size_t i = 0; i + 1 < sectorSize_ / 4 && fatIds.size() < fatSectors; ++i)
                fatIds.push_back(d.u32());
            d.seek(sectorSize_ - 4);
            next = d.u32();
        }
        if (fatIds.size() < fatSectors)
            damaged("the allocation index is incomplete");
        fat_.reserve(fatIds.size() * sectorSize_ / 4);
        for (std::uint32_t id : fatIds) {
            checkSector(id);
            Reader f(sector(id), sectorSize_, "allocation table");
            for (std::size_t i = 0; i < sectorSize_ / 4; ++i)
                fat_.push_back(f.u32());
        }
    }

    CompoundEntry read()
    {
        Bytes dir = chain(firstDir_, fat_, nullptr, 0);
        std::size_t count = dir.size() / 128;
        if (count == 0) damaged("the directory is empty");
        entries_.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            Reader e(dir.data() + i * 128, 128, "directory entry");
            RawEntry& r = entries_[i];
            e.seek(0x40);
            std::uint16_t nameBytes = e.u16();
            r.type = e.u8();
            e.skip(1);
            r.left = e.u32();
            r.right = e.u32();
            r.child = e.u32();
            e.seek(0);
            std::size_t units = nameBytes >= 2 && nameBytes <= 64 ? nameBytes / 2 - 1 : 0;
            for (std::size_t k = 0; k < units; ++k) r.name += char16_t(e.u16());
            e.seek(0x50);
            std::copy_n(e.here(), 16, r.clsid.begin());
            e.skip(16);
            r.stateBits = e.u32();
            std::copy_n(e.here(), 16, r.times.begin());
            e.skip(16);
            r.start = e.u32();
            r.size = e.u32();
            if (sectorSize_ == 512) e.skip(4); // the high half is unused in version 3
            else if (e.u32() != 0) damaged("a stream is impossibly large");
        }
        if (entries_[0].type != CompoundEntry::Root) damaged("the root entry is missing");
        RawEntry& root = entries_[0];
        if (root.size > file_.size()) damaged("the mini stream is larger than the file");
        miniStream_ = chain(root.start, fat_, nullptr, root.size);
        if (miniStream_.size() < root.size) damaged("the mini stream is truncated");
        miniStream_.resize(root.size);
        if (firstMiniFat_ != kEnd && firstMiniFat_ != kFree) {
            Bytes mf = chain(firstMiniFat_, fat_, nullptr, 0);
            Reader m(mf, "mini allocation table");
            while (m.left() >= 4) miniFat_.push_back(m.u32());
        }
        used_.assign(count, false);
        used_[0] = true;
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
        if (id >= sectorCount_) damaged("a sector number points outside the file");
    }
    const std::uint8_t* sector(std::uint32_t id) const { return file_.data() + (std::size_t(id) + 1) * sectorSize_; }

    // Follows a chain; unitSize is sectorSize_ for the FAT, 64 for the mini FAT.
    // `wanted` (when not 0) stops early once that many bytes are gathered.
    Bytes chain(std::uint32_t start, const std::vector<std::uint32_t>& table, const Bytes* mini, std::size_t wanted)
    {
        std::size_t unit = mini ? 64 : sectorSize_;
        std::size_t limit = mini ? mini->size() / 64 + 1 : sectorCount_;
        Bytes out;
        std::vector<bool> seen(std::min(table.size(), limit), false);
        std::uint32_t id = start;
        while (id != kEnd) {
            if (wanted && out.size() >= wanted) break;
            if (id >= table.size() || id >= seen.size()) damaged("a sector chain leaves the file");
            if (seen[id]) damaged("a sector chain loops");
            seen[id] = true;
            if (mini) {
                std::size_t at = std::size_t(id) * 64;
                if (at + 64 > mini->size()) {
                    if (at >= mini->size()) damaged("a small stream lies outside the mini stream");
                    out.insert(out.end(), mini->begin() + at, mini->end());
                } else {
                    out.insert(out.end(), mini->begin() + at, mini->begin() + at + 64);
                }
            } else {
                checkSector(id);
                std::size_t at = (std::size_t(id) + 1) * sectorSize_;
                std::size_t n = std::min(unit, file_.size() - at);
                out.insert(out.end(), file_.begin() + at, file_.begin() + at + n);
            }
            id = table[id];
        }
        return out;
    }

    void addChildren(CompoundEntry& parent, std::uint32_t top, std::size_t depth)
    {
        if (depth > kMaxDepth) damaged("the directory is nested too deeply");
        // Walk the sibling tree iteratively: a damaged tree must not recurse without end.
        std::vector<std::uint32_t> todo;
        if (top != kNoStream) todo.push_back(top);
        while (!todo.empty()) {
            std::uint32_t id = todo.back();
            todo.pop_back();
            if (id >= entries_.size()) damaged("a directory link points nowhere");
            if (used_[id]) damaged("the directory tree loops");
            used_[id] = true;
            const RawEntry& r = entries_[id];
            if (r.left != kNoStream) todo.push_back(r.left);
            if (r.right != kNoStream) todo.push_back(r.right);
            if (r.type != CompoundEntry::Storage && r.type != CompoundEntry::Stream) continue;
            CompoundEntry e;
            e.name = r.name;
            e.type = CompoundEntry::Type(r.type);
            e.clsid = r.clsid;
            e.stateBits = r.stateBits;
            e.times = r.times;
            if (r.type == CompoundEntry::Stream) {
                if (r.size > file_.size()) damaged("a stream is larger than the file");
                e.data = r.size < kMiniCutoff ? chain(r.start, miniFat_, &miniStream_, r.size)
                                              : chain(r.start, fat_, nullptr, r.size);
                if (e.data.size() < r.size) damaged("a stream is truncated");
                e.data.resize(r.size);
            } else {
                addChildren(e, r.child, depth + 1);
            }
            parent.children.push_back(std::move(e));
        }
    }

    const Bytes& file_;
    std::size_t sectorSize_ = 512;
    std::size_t sectorCount_ = 0;
    std::uint32_t firstDir_ = kEnd;
    std::uint32_t firstMiniFat_ = kEnd;
    std::vector<std::uint32_t> fat_;
    std::vector<std::uint32_t> miniFat_;
    Bytes miniStream_;
    std::vector<RawEntry> entries_;
    std::vector<bool> used_;
};

// ---- writing ---------------------------------------------------------------

bool siblingLess(const CompoundEntry* a, const CompoundEntry* b)
{
    if (a->name.size() != b->name.size()) return a->name.size() < b->name.size();
    for (std::size_t i = 0; i < a->name.size(); ++i) {
        auto up = [](char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c; };
        char16_t x = up(a->name[i]), y = up(b->name[i]);
        if (x != y) return x < y;
    }
    return false;
}

struct OutEntry {
    const CompoundEntry* entry;
    std::uint32_t left = kNoStream, right = kNoStream, child = kNoStream;
    std::uint8_t color = 1; // black
    std::uint32_t start = kEnd;
    std::uint32_t size = 0;
};

class Writing {
public:
    explicit Writing(const CompoundEntry& root)
    {
        out_.push_back({&root});
        flatten(0);
    }

    Bytes run()
    {
        // Streams below the cutoff go to the mini stream, the others to sectors.
        Bytes mini;
        std::vector<std::uint32_t> miniFat;
        std::vector<std::pair<std::size_t, const Bytes*>> big;
        for (std::size_t i = 1; i < out_.size(); ++i) {
            const CompoundEntry& e = *out_[i].entry;
            if (e.type != CompoundEntry::Stream) continue;
            out_[i].size = std::uint32_t(e.data.size());
            if (e.data.empty()) continue;
            if (e.data.size() < kMiniCutoff) {
                std::uint32_t first = std::uint32_t(miniFat.size());
                std::size_t n = (e.data.size() + 63) / 64;
                for (std::size_t k = 0; k < n; ++k) miniFat.push_back(k + 1 < n ? first + std::uint32_t(k) + 1 : kEnd);
                out_[i].start = first;
                mini.insert(mini.end(), e.data.begin(), e.data.end());
                mini.resize(miniFat.size() * 64, 0);
            } else {
                big.emplace_back(i, &e.data);
            }
        }
        auto sectorsFor = [](std::size_t bytes) { return (bytes + 511) / 512; };
        std::size_t contentSectors = 0;
        for (auto& b : big) contentSectors += sectorsFor(b.second->size());
        std::size_t miniSectors = sectorsFor(mini.size());
        std::size_t miniFatSectors = sectorsFor(miniFat.size() * 4);
        std::size_t dirSectors = sectorsFor(out_.size() * 128);
        std::size_t fatSectors = 1, difatSectors = 0;
        for (;;) {
            std::size_t total = contentSectors + miniSectors + miniFatSectors + dirSectors + fatSectors + difatSectors;
            std::size_t needFat = (total + 127) / 128;
            std::size_t needDifat = needFat > 109 ? (needFat - 109 + 126) / 127 : 0;
            if (needFat <= fatSectors && needDifat <= difatSectors) break;
            fatSectors = std::max(fatSectors, needFat);
            difatSectors = std::max(difatSectors, needDifat);
        }
        std::vector<std::uint32_t> fat;
        Bytes body;
        auto place = [&](const Bytes& data) -> std::uint32_t {
            if (data.empty()) return kEnd;
            std::uint32_t first = std::uint32_t(fat.size());
            std::size_t n = sectorsFor(data.size());
            for (std::size_t k = 0; k < n; ++k) fat.push_back(k + 1 < n ? first + std::uint32_t(k) + 1 : kEnd);
            body.insert(body.end(), data.begin(), data.end());
            body.resize(fat.size() * 512, 0);
            return first;
        };
        for (auto& b : big) out_[b.first].start = place(*b.second);
        out_[0].start = place(mini);
        out_[0].size = std::uint32_t(mini.size());
        Bytes miniFatBytes;
        for (std::uint32_t v : miniFat) put32(miniFatBytes, v);
        std::uint32_t miniFatStart = place(miniFatBytes);
        std::uint32_t dirStart = place(directory());
        std::vector<std::uint32_t> fatIds, difatIds;
        for (std::size_t k = 0; k < fatSectors; ++k) { fatIds.push_back(std::uint32_t(fat.size())); fat.push_back(kFatSector); }
        for (std::size_t k = 0; k < difatSectors; ++k) { difatIds.push_back(std::uint32_t(fat.size())); fat.push_back(kDifSector); }
        fat.resize(fatSectors * 128, kFree);
        for (std::uint32_t v : fat) put32(body, v);
        for (std::size_t k = 0; k < difatSectors; ++k) {
            for (std::size_t j = 0; j < 127; ++j) {
                std::size_t idx = 109 + k * 127 + j;
                put32(body, idx < fatIds.size() ? fatIds[idx] : kFree);
            }
            put32(body, k + 1 < difatSectors ? difatIds[k + 1] : kEnd);
        }

        Bytes file;
        file.insert(file.end(), kSignature, kSignature + 8);
        file.resize(24, 0);
        put16(file, 0x003E);
        put16(file, 3);
        put16(file, 0xFFFE);
        put16(file, 9);
        put16(file, 6);
        file.resize(0x28, 0);
        put32(file, 0);
        put32(file, std::uint32_t(fatSectors));
        put32(file, dirStart);
        put32(file, 0);
        put32(file, kMiniCutoff);
        put32(file, miniFat.empty() ? kEnd : miniFatStart);
        put32(file, std::uint32_t(miniFatSectors));
        put32(file, difatSectors ? difatIds[0] : kEnd);
        put32(file, std::uint32_t(difatSectors));
        for (std::size_t k = 0; k < 109; ++k) put32(file, k < fatIds.size() ? fatIds[k] : kFree);
        file.insert(file.end(), body.begin(), body.end());
        return file;
    }

private:
    void flatten(std::size_t index)
    {
        const CompoundEntry& e = *out_[index].entry;
        if (e.children.empty()) return;
        std::vector<const CompoundEntry*> kids;
        for (const CompoundEntry& c : e.children) kids.push_back(&c);
        std::sort(kids.begin(), kids.end(), siblingLess);
        std::size_t base = out_.size();
        for (const CompoundEntry* c : kids) out_.push_back({c});
        // A balanced tree from the sorted list: nodes on an incomplete last level
        // are red, all others black, which keeps every path's black count equal.
        std::size_t levels = 0;
        while ((std::size_t(1) << levels) - 1 < kids.size()) ++levels;
        bool perfect = (std::size_t(1) << levels) - 1 == kids.size();
        std::function<std::uint32_t(std::size_t, std::size_t, std::size_t)> build =
            [&](std::size_t lo, std::size_t hi, std::size_t depth) -> std::uint32_t {
            if (lo >= hi) return kNoStream;
            std::size_t mid = lo + (hi - lo) / 2;
            OutEntry& node = out_[base + mid];
            node.left = build(lo, mid, depth + 1);
            node.right = build(mid + 1, hi, depth + 1);
            node.color = (!perfect && depth + 1 == levels) ? 0 : 1;
            return std::uint32_t(base + mid);
        };
        out_[index].child = build(0, kids.size(), 0);
        for (std::size_t i = 0; i < kids.size(); ++i)
            if (kids[i]->type == CompoundEntry::Storage) flatten(base + i);
    }

    Bytes directory() const
    {
        Bytes d;
        for (const OutEntry& o : out_) {
            const CompoundEntry& e = *o.entry;
            std::size_t start = d.size();
            std::size_t units = std::min<std::size_t>(e.name.size(), 31);
            for (std::size_t k = 0; k < units; ++k) put16(d, e.name[k]);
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
        while (d.size() % 512) { // unused entries: empty names, no links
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

    std::vector<OutEntry> out_;
};

} // namespace

CompoundFile CompoundFile::parse(const Bytes& file)
{
    CompoundFile cf;
    cf.root_ = Reading(file).read();
    return cf;
}

Bytes CompoundFile::serialize() const
{
    return Writing(root_).run();
}

CompoundEntry* CompoundFile::stream(const std::u16string& name)
{
    auto upper = [](std::u16string s) {
        for (char16_t& c : s) if (c >= u'a' && c <= u'z') c = char16_t(c - 32);
        return s;
    };
    for (CompoundEntry& e : root_.children)
        if (e.type == CompoundEntry::Stream && upper(e.name) == upper(name)) return &e;
    return nullptr;
}

} // namespace xls
