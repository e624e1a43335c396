#include "xls/OfficeArt.h"

#include <algorithm>

namespace xls::art {
namespace {

// 128-bit identity of a picture for its BSE (readers compare, never verify it).
void putUid(Bytes &out, const Bytes &data)
{
    std::uint64_t a = 0xcbf29ce484222325ULL, b = 0x84222325cbf29ce4ULL;
    for (std::uint8_t byte : data) {
        a = (a ^ byte) * 0x100000001b3ULL;
        b = (b ^ byte) * 0x100000001b3ULL + 0x9E3779B97F4A7C15ULL;
    }
    for (int i = 0; i < 8; ++i)
        out.push_back(std::uint8_t(a >> (8 * i)));
    for (int i = 0; i < 8; ++i)
        out.push_back(std::uint8_t(b >> (8 * i)));
}

constexpr std::size_t kBseFixed = 36;         // BSE fields before the embedded blip
constexpr std::size_t kBlipPrefix = 8 + 17;   // blip header, uid and tag before the picture bytes

}   // namespace

Header readHeader(const Bytes &data, std::size_t at, std::size_t end)
{
    if (end > data.size() || at + 8 > end)
        throw FormatError("The workbook is damaged: a drawing record ends too soon");
    Header h;
    std::uint16_t vi = get16(data, at);
    h.ver = vi & 0xF;
    h.inst = vi >> 4;
    h.type = get16(data, at + 2);
    h.length = get32(data, at + 4);
    if (h.length > end - at - 8)
        throw FormatError("The workbook is damaged: a drawing record is longer than its container");
    return h;
}

void putHeader(Bytes &out, std::uint16_t ver, std::uint16_t inst, std::uint16_t type, std::uint32_t length)
{
    put16(out, std::uint16_t(ver | inst << 4));
    put16(out, type);
    put32(out, length);
}

PictureKind pictureKind(const Bytes &b)
{
    static const std::uint8_t png[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (b.size() >= 8 && std::equal(png, png + 8, b.begin()))
        return PictureKind::Png;
    if (b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF)
        return PictureKind::Jpeg;
    throw FormatError(ErrorKind::BadPicture, "The picture is neither a PNG nor a JPEG image");
}

Bytes blipStoreEntry(const Bytes &picture, PictureKind kind)
{
    const bool png = kind == PictureKind::Png;
    const std::uint8_t blipType = png ? 6 : 5;
    const std::uint32_t blipSize = std::uint32_t(kBlipPrefix + picture.size());
    Bytes b;
    putHeader(b, 2, blipType, Bse, std::uint32_t(kBseFixed + blipSize));
    put8(b, blipType);
    put8(b, blipType);
    putUid(b, picture);
    put16(b, 0x00FF);
    put32(b, blipSize);
    put32(b, 1);   // references
    put32(b, 0);   // no delay stream: the blip is embedded
    put32(b, 0);   // unused, no name, unused
    putHeader(b, 0, png ? 0x6E0 : 0x46A, png ? 0xF01E : 0xF01D, std::uint32_t(17 + picture.size()));
    putUid(b, picture);
    put8(b, 0xFF);
    putBytes(b, picture);
    return b;
}

bool blipStoreEntryHolds(const Bytes &bse, const Bytes &picture)
{
    std::size_t at = 8 + kBseFixed + kBlipPrefix;
    return bse.size() == at + picture.size() && std::equal(picture.begin(), picture.end(), bse.begin() + at);
}

Bytes pictureShape(std::uint32_t spid, std::uint32_t pib, const CellAnchor &a)
{
    Bytes body;
    putHeader(body, 2, 75, Fsp, 8);   // 75: picture frame
    put32(body, spid);
    put32(body, 0x0A00);   // has an anchor, has a shape type
    putHeader(body, 3, 1, Opt, 6);
    put16(body, 0x4104);   // the blip to show, an index into the BStore
    put32(body, pib);
    putHeader(body, 0, 0, ClientAnchor, 18);
    put16(body, 2);   // moves with its cells, keeps its size
    put16(body, a.col1);
    put16(body, 0);
    put16(body, a.row1);
    put16(body, a.rowOffset1);
    put16(body, a.col2);
    put16(body, 0);
    put16(body, a.row2);
    put16(body, 0);
    putHeader(body, 0, 0, ClientData, 0);
    Bytes b;
    putHeader(b, 0xF, 0, SpContainer, std::uint32_t(body.size()));
    putBytes(b, body);
    return b;
}

Bytes pictureObj(std::uint16_t objId)
{
    Bytes b;
    put16(b, 0x15);
    put16(b, 0x12);   // common object data
    put16(b, 8);      // a picture
    put16(b, objId);
    put16(b, 0x6011);   // locked, printed, automatic fill and line
    b.resize(b.size() + 12, 0);
    put16(b, 0x07);
    put16(b, 2);
    put16(b, 0xFFFF);   // picture format: neither metafile nor bitmap
    put16(b, 0x08);
    put16(b, 2);
    put16(b, 0x0001);   // picture flags: keep aspect
    put16(b, 0x00);
    put16(b, 0);   // end
    return b;
}

Bytes emptyDrawing(std::uint16_t dgid, std::uint32_t patriarchSpid)
{
    Bytes patriarch;
    putHeader(patriarch, 1, 0, Fspgr, 16);
    patriarch.resize(patriarch.size() + 16, 0);
    putHeader(patriarch, 2, 0, Fsp, 8);
    put32(patriarch, patriarchSpid);
    put32(patriarch, 0x0005);   // group, patriarch
    Bytes group;
    putHeader(group, 0xF, 0, SpContainer, std::uint32_t(patriarch.size()));
    putBytes(group, patriarch);
    Bytes b;
    putHeader(b, 0xF, 0, DgContainer, std::uint32_t(16 + 8 + group.size()));
    putHeader(b, 0, dgid, Fdg, 8);
    put32(b, 1);   // shapes: the patriarch
    put32(b, patriarchSpid);
    putHeader(b, 0xF, 0, SpgrContainer, std::uint32_t(group.size()));
    putBytes(b, group);
    return b;
}

}   // namespace xls::art
