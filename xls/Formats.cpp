/*
 * Keeps a workbook's fonts, number formats, cell formats (XF) and palette, mostly as raw record
 * bytes, and decodes them on demand into Font and CellFormat values. addFormatRecord, addXfRecord
 * and setPalette take records as the workbook is read, while font, numberFormat and format resolve
 * the indexes that XF records carry. add reuses an existing equal non-style XF or encodes a new
 * one, interning its font and number format first. Each new record goes into m_newFonts,
 * m_newFormats or m_newXfs as well as the lookup tables, and nearestColor maps an RGB colour to a
 * palette index.
 */
#include "xls/Formats.h"

#include "xls/Text.h"

namespace xls {
namespace {

// The fixed XF body size: addXfRecord rejects anything shorter, so format can read all 20 bytes.
constexpr std::size_t kXfSize = 20;

// Excel's colours for palette indexes 8..63 when a workbook has no PALETTE.
constexpr std::array<std::uint32_t, 56> kDefaultPalette = {
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF, 0x800000, 0x008000,
    0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080, 0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF,
    0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF, 0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000,
    0x008080, 0x0000FF, 0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
    0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696, 0x003366, 0x339966,
    0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333};

// The number formats every workbook has without FORMAT records.
const std::map<std::uint16_t, std::string> &builtinCodes()
{
    static const std::map<std::uint16_t, std::string> codes = {
        {0, "General"},
        {1, "0"},
        {2, "0.00"},
        {3, "#,##0"},
        {4, "#,##0.00"},
        {5, "\"$\"#,##0_);(\"$\"#,##0)"},
        {6, "\"$\"#,##0_);[Red](\"$\"#,##0)"},
        {7, "\"$\"#,##0.00_);(\"$\"#,##0.00)"},
        {8, "\"$\"#,##0.00_);[Red](\"$\"#,##0.00)"},
        {9, "0%"},
        {10, "0.00%"},
        {11, "0.00E+00"},
        {12, "# ?/?"},
        {13, "# ?\?/??"},
        {14, "m/d/yy"},
        {15, "d-mmm-yy"},
        {16, "d-mmm"},
        {17, "mmm-yy"},
        {18, "h:mm AM/PM"},
        {19, "h:mm:ss AM/PM"},
        {20, "h:mm"},
        {21, "h:mm:ss"},
        {22, "m/d/yy h:mm"},
        {37, "#,##0_);(#,##0)"},
        {38, "#,##0_);[Red](#,##0)"},
        {39, "#,##0.00_);(#,##0.00)"},
        {40, "#,##0.00_);[Red](#,##0.00)"},
        {41, "_(* #,##0_);_(* \\(#,##0\\);_(* \"-\"_);_(@_)"},
        {42, "_(\"$\"* #,##0_);_(\"$\"* \\(#,##0\\);_(\"$\"* \"-\"_);_(@_)"},
        {43, "_(* #,##0.00_);_(* \\(#,##0.00\\);_(* \"-\"?\?_);_(@_)"},
        {44, "_(\"$\"* #,##0.00_);_(\"$\"* \\(#,##0.00\\);_(\"$\"* \"-\"?\?_);_(@_)"},
        {45, "mm:ss"},
        {46, "[h]:mm:ss"},
        {47, "mm:ss.0"},
        {48, "##0.0E+0"},
        {49, "@"}};
    return codes;
}

// Reads the fixed head and then the name, skipping the byte after charset. Flag bit 0 is not read,
// so only the weight is kept.
Font decodeFont(const Bytes &data)
{
    Reader in(data, "FONT record");
    Font f;
    f.heightTwips = in.u16();
    std::uint16_t flags = in.u16();
    f.italic = flags & 0x02;
    f.strikeout = flags & 0x08;
    f.outline = flags & 0x10;
    f.shadow = flags & 0x20;
    f.colorIndex = in.u16();
    f.weight = in.u16();
    f.script = in.u16();
    f.underline = in.u8();
    f.family = in.u8();
    f.charset = in.u8();
    in.skip(1);
    f.name = utf16ToUtf8(readShortUnicodeString(in));
    return f;
}

Bytes encodeFont(const Font &f)
{
    Bytes b;
    put16(b, f.heightTwips);
    // Bit 0 repeats the weight's boldness for readers that look only there.
    put16(b,
          std::uint16_t((f.bold() ? 0x01 : 0) | (f.italic ? 0x02 : 0) | (f.strikeout ? 0x08 : 0)
                        | (f.outline ? 0x10 : 0) | (f.shadow ? 0x20 : 0)));
    put16(b, f.colorIndex);
    put16(b, f.weight);
    put16(b, f.script);
    put8(b, f.underline);
    put8(b, f.family);
    put8(b, f.charset);
    put8(b, 0);
    std::u16string name = utf8ToUtf16(f.name);
    if (name.size() > 255)
        name.resize(255);
    writeShortUnicodeString(b, name);
    return b;
}

// Packs a CellFormat into the 20-byte XF body, bit for bit the inverse of what format decodes, so
// the two must change together. For example, hAlign 2, wrapText and vAlign 1 give the alignment
// byte 0x1A. Each field is masked to its width, so an oversized value is cut instead of spilling
// into its neighbour.
Bytes encodeXf(const CellFormat &f, std::uint16_t ifnt, std::uint16_t ifmt)
{
    Bytes b;
    put16(b, ifnt);
    put16(b, ifmt);
    put16(
        b,
        std::uint16_t((f.locked ? 1 : 0) | (f.hidden ? 2 : 0) | (f.prefixed ? 8 : 0) | (f.parentStyle & 0x0FFF) << 4));
    put8(b, std::uint8_t((f.hAlign & 7) | (f.wrapText ? 8 : 0) | (f.vAlign & 7) << 4 | (f.justifyLast ? 0x80 : 0)));
    put8(b, f.rotation);
    put8(b, std::uint8_t((f.indent & 0x0F) | (f.shrinkToFit ? 0x10 : 0) | (f.readingOrder & 3) << 6));
    put8(b, std::uint8_t((f.usedAttributes & 0x3F) << 2));
    put32(b,
          std::uint32_t(f.left.style & 0xF) | std::uint32_t(f.right.style & 0xF) << 4
              | std::uint32_t(f.top.style & 0xF) << 8 | std::uint32_t(f.bottom.style & 0xF) << 12
              | std::uint32_t(f.left.colorIndex & 0x7F) << 16 | std::uint32_t(f.right.colorIndex & 0x7F) << 23
              | std::uint32_t(f.diagonalLines & 3) << 30);
    put32(b,
          std::uint32_t(f.top.colorIndex & 0x7F) | std::uint32_t(f.bottom.colorIndex & 0x7F) << 7
              | std::uint32_t(f.diagonal.colorIndex & 0x7F) << 14 | std::uint32_t(f.diagonal.style & 0xF) << 21
              | std::uint32_t(f.hasExtension ? 1 : 0) << 25 | std::uint32_t(f.fillPattern & 0x3F) << 26);
    put16(b, std::uint16_t((f.fillForeColor & 0x7F) | (f.fillBackColor & 0x7F) << 7));
    return b;
}

}   // namespace

void Formats::addFormatRecord(const Bytes &data)
{
    Reader in(data, "FORMAT record");
    std::uint16_t id = in.u16();
    m_codes[id] = utf16ToUtf8(readUnicodeString(in));
}

void Formats::addXfRecord(const Bytes &data)
{
    if (data.size() < kXfSize)
        throw FormatError("The workbook is damaged: a cell format (XF) record is shorter than 20 bytes");
    m_xfs.push_back(data);
}

// Entries replace palette indexes 8 onward, with m_palette[0] standing for index 8. Each entry
// takes 4 bytes with the fourth skipped, and entries beyond 56 are ignored.
void Formats::setPalette(const Bytes &data)
{
    Reader in(data, "PALETTE record");
    std::uint16_t count = in.u16();
    m_palette = kDefaultPalette;
    for (std::uint16_t i = 0; i < count && i < m_palette.size(); ++i) {
        std::uint32_t r = in.u8(), g = in.u8(), b = in.u8();
        in.skip(1);
        m_palette[i] = r << 16 | g << 8 | b;
    }
    m_hasPalette = true;
}

Font Formats::font(std::size_t ifnt) const
{
    // Font index 4 does not exist: the fourth record is index 3, the fifth index 5.
    std::size_t at = ifnt < 4 ? ifnt : ifnt - 1;
    // An index past the stored fonts falls back to the first font, or to a default Font when none
    // were read.
    if (at >= m_fonts.size())
        return m_fonts.empty() ? Font{} : decodeFont(m_fonts[0]);
    return decodeFont(m_fonts[at]);
}

std::string Formats::numberFormat(std::uint16_t ifmt) const
{
    // A workbook's own FORMAT code overrides a built-in with the same id, and an id found in
    // neither reads as "General".
    auto own = m_codes.find(ifmt);
    if (own != m_codes.end())
        return own->second;
    auto builtin = builtinCodes().find(ifmt);
    return builtin != builtinCodes().end() ? builtin->second : "General";
}

CellFormat Formats::format(std::size_t xf) const
{
    if (xf >= m_xfs.size())
        xf = m_xfs.size() > 15 ? 15 : 0;   // a missing XF reads as the default cell format
    CellFormat f;
    // With no XF records at all, every index reads as a default CellFormat.
    if (m_xfs.empty())
        return f;
    Reader in(m_xfs[xf], "XF record");
    f.font = font(in.u16());
    f.numberFormat = numberFormat(in.u16());
    std::uint16_t prot = in.u16();
    f.locked = prot & 1;
    f.hidden = prot & 2;
    f.prefixed = prot & 8;
    f.parentStyle = prot >> 4;
    std::uint8_t align = in.u8();
    f.hAlign = align & 7;
    f.wrapText = align & 8;
    f.vAlign = align >> 4 & 7;
    f.justifyLast = align & 0x80;
    f.rotation = in.u8();
    std::uint8_t ind = in.u8();
    f.indent = ind & 0x0F;
    f.shrinkToFit = ind & 0x10;
    f.readingOrder = ind >> 6;
    f.usedAttributes = in.u8() >> 2;
    std::uint32_t b1 = in.u32();
    std::uint32_t b2 = in.u32();
    std::uint16_t fill = in.u16();
    // The border styles and the left and right colours come from the first 32-bit word; the top,
    // bottom and diagonal colours and the diagonal style come from the second. For example, b1 =
    // 0x00120001 gives a left style of 1 and a left colour of 0x12.
    f.left = {std::uint8_t(b1 & 0xF), std::uint8_t(b1 >> 16 & 0x7F)};
    f.right = {std::uint8_t(b1 >> 4 & 0xF), std::uint8_t(b1 >> 23 & 0x7F)};
    f.top = {std::uint8_t(b1 >> 8 & 0xF), std::uint8_t(b2 & 0x7F)};
    f.bottom = {std::uint8_t(b1 >> 12 & 0xF), std::uint8_t(b2 >> 7 & 0x7F)};
    f.diagonalLines = std::uint8_t(b1 >> 30);
    f.diagonal = {std::uint8_t(b2 >> 21 & 0xF), std::uint8_t(b2 >> 14 & 0x7F)};
    f.hasExtension = b2 >> 25 & 1;
    f.fillPattern = std::uint8_t(b2 >> 26);
    f.fillForeColor = fill & 0x7F;
    f.fillBackColor = fill >> 7 & 0x7F;
    return f;
}

std::uint16_t Formats::fontIndexFor(const Font &f)
{
    // An equal font is reused, compared after decoding. Positions map back to indexes by skipping
    // 4, so position 4, the fifth font, becomes index 5.
    for (std::size_t at = 0; at < m_fonts.size(); ++at)
        if (decodeFont(m_fonts[at]) == f)
            return std::uint16_t(at < 4 ? at : at + 1);
    std::size_t at = m_fonts.size();
    // The count stays below 0xFFFF, so the 16-bit index returned cannot wrap.
    if (at + 1 >= 0xFFFF)
        throw FormatError(ErrorKind::SheetLimit, "The workbook has too many fonts");
    m_fonts.push_back(encodeFont(f));
    m_newFonts.push_back(m_fonts.back());
    return std::uint16_t(at < 4 ? at : at + 1);
}

std::uint16_t Formats::formatIndexFor(const std::string &code)
{
    // Returns the id of an equal own code first, then of an equal built-in that no own code
    // overrides. Otherwise the code gets the lowest free id from 164, and a FORMAT record body is
    // queued for it.
    for (const auto &[id, own] : m_codes)
        if (own == code)
            return id;
    for (const auto &[id, builtin] : builtinCodes())
        if (builtin == code && !m_codes.count(id))
            return id;
    std::uint16_t id = 164;   // the first number format id free for a workbook's own formats
    while (m_codes.count(id))
        ++id;
    m_codes[id] = code;
    Bytes b;
    put16(b, id);
    writeUnicodeString(b, utf8ToUtf16(code));
    m_newFormats.push_back(b);
    return id;
}

int Formats::add(const CellFormat &wanted)
{
    if (wanted.numberFormat.size() > 255)
        throw FormatError(ErrorKind::SheetLimit, "A number format holds at most 255 characters");
    if (wanted.font.name.size() > 255)
        throw FormatError(ErrorKind::SheetLimit, "A font name holds at most 255 characters");
    // Style XFs, marked by bit 2 of the word at byte 4, are never returned for cells. Cell XFs are
    // compared by their decoded values, so raw XFs that differ only in bits format ignores count
    // as equal.
    for (std::size_t i = 0; i < m_xfs.size(); ++i) {
        bool isStyle = get16(m_xfs[i], 4) & 4;
        if (!isStyle && format(i) == wanted)
            return int(i);
    }
    // The check runs before encodeXf, so at the cap no font or number format is interned.
    if (m_xfs.size() >= 4050)
        throw FormatError(ErrorKind::SheetLimit, "The workbook has too many cell formats");
    Bytes xf = encodeXf(wanted, fontIndexFor(wanted.font), formatIndexFor(wanted.numberFormat));
    m_xfs.push_back(xf);
    m_newXfs.push_back(xf);
    return int(m_xfs.size() - 1);
}

int Formats::nearestColor(std::uint8_t r, std::uint8_t g, std::uint8_t b) const
{
    const auto &colors = m_hasPalette ? m_palette : kDefaultPalette;
    // Compares squared RGB distances over the 56 colours, and ties keep the lower index. The
    // result is the position plus 8: with the default palette, pure red (255, 0, 0) matches
    // position 2 exactly and gives 10.
    int best = 8;
    long bestDistance = -1;
    for (std::size_t i = 0; i < colors.size(); ++i) {
        long dr = long(colors[i] >> 16 & 0xFF) - r, dg = long(colors[i] >> 8 & 0xFF) - g,
             db = long(colors[i] & 0xFF) - b;
        long d = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || d < bestDistance) {
            bestDistance = d;
            best = int(i) + 8;
        }
    }
    return best;
}

}   // namespace xls
