#pragma once
// Inside the compound file: the constants of its layout, and the reading and
// writing of its tree of storages and streams.
#include "xls/CompoundFile.h"

namespace xls::cfb {

inline constexpr std::uint32_t kFree = 0xFFFFFFFF;
inline constexpr std::uint32_t kEnd = 0xFFFFFFFE;
inline constexpr std::uint32_t kFatSector = 0xFFFFFFFD;
inline constexpr std::uint32_t kDifSector = 0xFFFFFFFC;
inline constexpr std::uint32_t kNoStream = 0xFFFFFFFF;
inline constexpr std::uint8_t kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
inline constexpr std::uint32_t kMiniCutoff = 4096;
inline constexpr std::size_t kMaxDepth = 64;

// The root of the tree a file holds; FormatError when the file is damaged.
CompoundEntry readTree(const Bytes &file);
// A version-3 file holding the tree, handed to `sink` piece after piece.
void writeTree(const CompoundEntry &root, const ByteSink &sink);

}   // namespace xls::cfb
