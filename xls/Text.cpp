#include "xls/Text.h"

#include <bit>
#include <cstring>

namespace xls {

std::string utf16ToUtf8(std::u16string_view units)
{
    std::string out;
    out.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t c = units[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c < 0xE000) {
            c = 0xFFFD;   // a lone surrogate cannot be written as UTF-8
        }
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | c >> 6);
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | c >> 12);
            out += char(0x80 | (c >> 6 & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | c >> 18);
            out += char(0x80 | (c >> 12 & 0x3F));
            out += char(0x80 | (c >> 6 & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::u16string utf8ToUtf16(std::string_view text)
{
    std::u16string out;
    out.resize(utf8ToUtf16(text, out).size());
    return out;
}

namespace {

// Writes eight ASCII bytes, read as one little-endian word, as eight units.
void widenEight(std::uint64_t eight, char16_t *to)
{
    for (std::uint64_t half : {eight & 0xFFFFFFFF, eight >> 32}) {
        half = (half | half << 16) & 0x0000FFFF0000FFFFULL;
        half = (half | half << 8) & 0x00FF00FF00FF00FFULL;
        std::memcpy(to, &half, 8);
        to += 4;
    }
}

}   // namespace

std::u16string_view utf8ToUtf16(std::string_view text, std::u16string &buffer)
{
    if (buffer.size() < text.size())
        buffer.resize(text.size());   // never more units than bytes
    char16_t *const begin = buffer.data();
    char16_t *to = begin;
    const auto *p = reinterpret_cast<const unsigned char *>(text.data());
    const auto *const end = p + text.size();
    while (p != end) {
        // Most of a listing's text is ASCII: eight bytes are widened at once
        // and kept up to the first that is not (the units after it are
        // overwritten next; there is room, as no unit is wider than its byte).
        if (std::endian::native == std::endian::little && end - p >= 8) {
            std::uint64_t eight;
            std::memcpy(&eight, p, 8);
            const std::uint64_t high = eight & 0x8080808080808080ULL;
            widenEight(eight, to);
            const int ascii = high ? std::countr_zero(high) / 8 : 8;
            p += ascii;
            to += ascii;
            if (ascii == 8)
                continue;
        } else if (*p < 0x80) {
            *to++ = *p++;
            continue;
        }
        const unsigned char b = *p;
        char32_t c;
        std::size_t extra;
        if ((b & 0xE0) == 0xC0) {
            c = b & 0x1F;
            extra = 1;
        } else if ((b & 0xF0) == 0xE0) {
            c = b & 0x0F;
            extra = 2;
        } else if ((b & 0xF8) == 0xF0) {
            c = b & 0x07;
            extra = 3;
        } else {
            *to++ = u'\uFFFD';
            ++p;
            continue;
        }
        bool ok = std::size_t(end - p) > extra;
        for (std::size_t k = 1; ok && k <= extra; ++k) {
            ok = (p[k] & 0xC0) == 0x80;
            c = c << 6 | (p[k] & 0x3F);
        }
        if (!ok) {
            *to++ = u'\uFFFD';
            ++p;
            continue;
        }
        p += extra + 1;
        if (c >= 0x10000) {
            c -= 0x10000;
            *to++ = char16_t(0xD800 + (c >> 10));
            *to++ = char16_t(0xDC00 + (c & 0x3FF));
        } else {
            *to++ = char16_t(c);
        }
    }
    return {begin, std::size_t(to - begin)};
}

std::u16string readChars(Reader &in, std::size_t count, bool wide)
{
    std::u16string s;
    if (count > in.left())   // cheap bound before allocating
        in.skip(count);
    s.resize(count);
    for (std::size_t i = 0; i < count; ++i)
        s[i] = wide ? in.u16() : in.u8();
    return s;
}

std::u16string readUnicodeString(Reader &in)
{
    std::size_t count = in.u16();
    bool wide = in.u8() & 1;
    return readChars(in, count, wide);
}

std::u16string readShortUnicodeString(Reader &in)
{
    std::size_t count = in.u8();
    bool wide = in.u8() & 1;
    return readChars(in, count, wide);
}

bool fitsCompressed(std::u16string_view text)
{
    for (char16_t c : text)
        if (c > 0xFF)
            return false;
    return true;
}

void writeChars(Bytes &out, std::u16string_view text, std::size_t from, std::size_t count, bool wide)
{
    const std::size_t at = out.size();
    out.resize(at + (wide ? 2 : 1) * count);
    std::uint8_t *p = out.data() + at;
    for (std::size_t i = from; i < from + count; ++i) {
        *p++ = std::uint8_t(text[i]);
        if (wide)
            *p++ = std::uint8_t(text[i] >> 8);
    }
}

void writeUnicodeString(Bytes &out, const std::u16string &text)
{
    bool wide = !fitsCompressed(text);
    put16(out, std::uint16_t(text.size()));
    put8(out, wide ? 1 : 0);
    writeChars(out, text, 0, text.size(), wide);
}

void writeShortUnicodeString(Bytes &out, const std::u16string &text)
{
    bool wide = !fitsCompressed(text);
    put8(out, std::uint8_t(text.size()));
    put8(out, wide ? 1 : 0);
    writeChars(out, text, 0, text.size(), wide);
}

}   // namespace xls
