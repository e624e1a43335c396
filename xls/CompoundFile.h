#pragma once
// The compound file (OLE2 structured storage) that holds a workbook's streams.
// Reading checks every sector number, chain and size against the real file;
// writing lays out a fresh version-3 file (512-byte sectors) holding the same
// tree of storages and streams with their class ids, state bits and times.
#include "xls/Bytes.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace xls {

struct CompoundEntry {
    enum Type : std::uint8_t { Storage = 1, Stream = 2, Root = 5 };
    std::u16string name;
    Type type = Stream;
    std::array<std::uint8_t, 16> clsid{};
    std::uint32_t stateBits = 0;
    std::array<std::uint8_t, 16> times{};   // creation and modification FILETIMEs
    Bytes data;                             // streams only
    std::vector<CompoundEntry> children;    // storages only
};

// Receives a file being written, piece after piece in file order.
using ByteSink = std::function<void(const std::uint8_t *data, std::size_t size)>;

class CompoundFile {
public:
    static CompoundFile parse(const Bytes &file);
    // Writes the file to `sink`; the streams go to it from their own buffers.
    void write(const ByteSink &sink) const;
    // The whole file in one buffer.
    Bytes serialize() const;

    // A stream directly under the root, or nullptr.
    CompoundEntry *stream(const std::u16string &name);

private:
    CompoundEntry m_root;
};

}   // namespace xls
