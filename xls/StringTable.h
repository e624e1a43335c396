#pragma once
// The shared string table (SST) with its EXTSST index. Strings keep their
// formatting runs and phonetic data byte for byte; plain strings are shared.
#include "xls/RecordStream.h"

#include <string>
#include <unordered_map>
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
    std::uint32_t add(const std::u16string &text);
    std::uint32_t add(const SharedString &s);
    const SharedString &at(std::uint32_t index) const;
    std::size_t size() const { return strings_.size(); }

    // Keeps only the strings `used` marks, in their order; returns old -> new index.
    std::vector<std::uint32_t> compact(const std::vector<bool> &used);
    // Writes SST, CONTINUE and EXTSST records; `references` is the count of cells using strings.
    void write(RecordWriter &out, std::uint32_t references) const;

private:
    std::vector<SharedString> strings_;
    std::unordered_map<std::u16string, std::uint32_t> plain_;
};

}   // namespace xls
