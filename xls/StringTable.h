#pragma once
// The shared string table (SST) with its EXTSST index. Strings keep their
// formatting runs and phonetic data byte for byte; plain strings are shared.
#include "xls/RecordStream.h"
#include "xls/Recycling.h"

#include <string>
#include <string_view>
#include <vector>

namespace xls {

struct SharedString {
    std::u16string text;
    Bytes runs;       // 4 bytes per formatting run
    Bytes phonetic;   // the ExtRst block
};

// A string of the table as stored: its characters, and its formatting runs
// and phonetic data (empty for a plain string).
struct StoredString {
    std::u16string_view text;
    const Bytes &runs;
    const Bytes &phonetic;
};

class StringTable {
public:
    // `records` holds the SST record followed by its CONTINUE records.
    void parse(const std::vector<const Record *> &records);
    std::uint32_t add(std::u16string_view text);
    // The same, its hash (textHash) known.
    std::uint32_t add(std::u16string_view text, std::uint32_t hash);
    std::uint32_t add(const SharedString &s);
    // A missing index gives an empty string.
    StoredString at(std::uint32_t index) const;
    std::size_t size() const { return m_entries.size(); }

    // Keeps only the strings `used` marks, in their order; returns old -> new
    // index, or nothing when every string is kept where it is.
    std::vector<std::uint32_t> compact(const std::vector<bool> &used);
    // Writes SST, CONTINUE and EXTSST records; `references` is the count of cells using strings.
    void write(RecordWriter &out, std::uint32_t references) const;

private:
    // The strings' characters lie one after another in buffers of kChunk
    // characters (a longer string has one of its own), so that a listing's
    // thousands of new texts cost no allocation each and nothing is copied
    // as they grow. Strings with runs or phonetic data keep those beside, in `m_rich`.
    struct Entry {
        std::uint32_t chunk = 0;
        std::uint32_t offset = 0;
        std::uint32_t length = 0;
        std::uint32_t rich = 0;   // index + 1 in m_rich; 0: a plain string
    };
    using Chunk = std::vector<char16_t, Recycled<char16_t>>;
    static constexpr std::size_t kChunk = 32768;
    struct Rich {
        Bytes runs, phonetic;
    };
    // The plain strings are found by their text in an open-addressed table of
    // {hash, index + 1}, so a lookup touches one slot and one string.
    struct Slot {
        std::uint32_t hash = 0;
        std::uint32_t index = 0;   // 0: empty
    };
    std::u16string_view text(const Entry &e) const { return {m_chunks[e.chunk].data() + e.offset, e.length}; }
    std::uint32_t append(std::u16string_view text, std::uint32_t rich);
    Slot *slotFor(std::u16string_view text, std::uint32_t hash);
    // Sizes the table for the strings there are and places every plain string.
    void reindex();
    // Doubles the table, moving its slots without reading their strings.
    void grow();

    std::vector<Chunk> m_chunks;
    std::vector<Entry, Recycled<Entry>> m_entries;
    std::vector<Rich> m_rich;
    std::vector<Slot, Recycled<Slot>> m_slots =
        std::vector<Slot, Recycled<Slot>>(64);   // a power of two, at most half full
    std::size_t m_indexed = 0;
};

}   // namespace xls
