#pragma once
// OfficeArt (Escher) record headers and the few records the engine builds:
// picture blips, picture shapes and an empty drawing.
#include "xls/Bytes.h"

namespace xls::art {

inline constexpr std::uint16_t DggContainer = 0xF000;
inline constexpr std::uint16_t BStoreContainer = 0xF001;
inline constexpr std::uint16_t DgContainer = 0xF002;
inline constexpr std::uint16_t SpgrContainer = 0xF003;
inline constexpr std::uint16_t SpContainer = 0xF004;
inline constexpr std::uint16_t Fdgg = 0xF006;
inline constexpr std::uint16_t Bse = 0xF007;
inline constexpr std::uint16_t Fdg = 0xF008;
inline constexpr std::uint16_t Fspgr = 0xF009;
inline constexpr std::uint16_t Fsp = 0xF00A;
inline constexpr std::uint16_t Opt = 0xF00B;
inline constexpr std::uint16_t ClientAnchor = 0xF010;
inline constexpr std::uint16_t ClientData = 0xF011;

struct Header {
    std::uint16_t ver = 0;
    std::uint16_t inst = 0;
    std::uint16_t type = 0;
    std::uint32_t length = 0;
    bool isContainer() const { return ver == 0xF; }
};

// Reads the header at `at`; throws FormatError when it or its body overruns `end`.
Header readHeader(const Bytes &data, std::size_t at, std::size_t end);
void putHeader(Bytes &out, std::uint16_t ver, std::uint16_t inst, std::uint16_t type, std::uint32_t length);

enum class PictureKind { Png, Jpeg };
// PNG or JPEG by the file's signature; FormatError for anything else.
PictureKind pictureKind(const Bytes &bytes);
// A BSE record embedding the picture, with one reference.
Bytes blipStoreEntry(const Bytes &picture, PictureKind kind);
// True when a BSE embeds exactly this picture.
bool blipStoreEntryHolds(const Bytes &bse, const Bytes &picture);

struct CellAnchor {
    std::uint16_t col1, row1, col2, row2;   // 0-based, top-left corners
    std::uint16_t rowOffset1 = 0;           // below row1's top, in 1/256 of its height; the other offsets zero
};
// SpContainer of a picture that moves with its cells without resizing.
Bytes pictureShape(std::uint32_t spid, std::uint32_t pib, const CellAnchor &anchor);
// OBJ record data of a picture.
Bytes pictureObj(std::uint16_t objId);
// DgContainer holding the patriarch group shape (and no other shape yet).
Bytes emptyDrawing(std::uint16_t dgid, std::uint32_t patriarchSpid);

}   // namespace xls::art
