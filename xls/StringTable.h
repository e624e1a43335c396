#pragma once
// The shared string table (SST) with its EXTSST index. Strings keep their
// formatting runs and phonetic data byte for byte; plain strings are shared.
#include "xls/RecordStream.h"

#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace xls {

struct SharedString {
    std::u16string text;
    Bytes runs;       // 4 bytes per formatting run
    Bytes phonetic;   // the ExtRst block
};

class StringTable {
public:
    // `records` holds the SST record followed by its CONTINUE records.
    void parse(const std::vector<const Record *> &records);
    std::uint32_t add(std::u16string_view text);
    std::uint32_t add(const SharedString &s);
    const SharedString &at(std::uint32_t index) const;
    std::size_t size() const { return strings_.size(); }

    // Keeps only the strings `used` marks, in their order; returns old -> new index.
    std::vector<std::uint32_t> compact(const std::vector<bool> &used);
    // Writes SST, CONTINUE and EXTSST records; `references` is the count of cells using strings.
    void write(RecordWriter &out, std::uint32_t references) const;

private:
    // The plain strings (no runs, no phonetic data) are found by their text in
    // an open-addressed table of {hash, index + 1} beside the strings, so a
    // string is stored once and a lookup touches one slot and one string.
    struct Slot {
        std::uint32_t hash = 0;
        std::uint32_t index = 0;   // 0: empty
    };
    static bool plain(const SharedString &s) { return s.runs.empty() && s.phonetic.empty(); }
    Slot *slotFor(std::u16string_view text, std::uint32_t hash);
    void place(std::uint32_t at);
    // Sizes the table for `room` plain strings and places every plain string.
    void reindex(std::size_t room);

    // A deque: the strings never move while a listing adds thousands of them.
    std::deque<SharedString> strings_;
    std::vector<Slot> slots_ = std::vector<Slot>(64);   // a power of two, at most half full
    std::size_t indexed_ = 0;
};

}   // namespace xls
