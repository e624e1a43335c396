#include "xls/Text.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
// With SSE2, one interleave with zeros: written with plain shifts, compilers
// pair the two halves through the stack, and the load that joins them waits
// for the two stores.
void widenEight(std::uint64_t eight, char16_t *to)
{
#if defined(__SSE2__)
    const __m128i bytes = _mm_cvtsi64_si128(static_cast<long long>(eight));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(to), _mm_unpacklo_epi8(bytes, _mm_setzero_si128()));
#else
    for (std::uint64_t half : {eight & 0xFFFFFFFF, eight >> 32}) {
        half = (half | half << 16) & 0x0000FFFF0000FFFFULL;
        half = (half | half << 8) & 0x00FF00FF00FF00FFULL;
        std::memcpy(to, &half, 8);
        to += 4;
    }
#endif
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

namespace {

constexpr std::uint64_t kHashSeed = 0x9E3779B97F4A7C15ULL;
constexpr std::uint64_t kEveryHighBit = 0x8080808080808080ULL;

std::uint64_t mixWord(std::uint64_t h, std::uint64_t word, std::uint64_t factor, int shift)
{
    h = (h ^ word) * factor;
    return h ^ h >> shift;
}
std::uint64_t mixLow(std::uint64_t h, std::uint64_t low)
{
    return mixWord(h, low, 0xBF58476D1CE4E5B9ULL, 31);
}
std::uint32_t finish(std::uint64_t h)
{
    h = mixWord(h, 0, 0x94D049BB133111EBULL, 29);
    return std::uint32_t(h ^ h >> 32);
}

// The low bytes (or, shifted by 8, the high bytes) of four units read as one
// little-endian word, as four bytes.
std::uint64_t packFour(std::uint64_t units)
{
    units &= 0x00FF00FF00FF00FFULL;
    units = (units | units >> 8) & 0x0000FFFF0000FFFFULL;
    return (units | units >> 16) & 0xFFFFFFFFULL;
}

// The last 1 to 7 bytes of a text as a word, without reading past its end.
std::uint64_t tailWord(const unsigned char *p, std::size_t n)
{
    if (n >= 4) {
        std::uint32_t first, last;
        std::memcpy(&first, p, 4);
        std::memcpy(&last, p + n - 4, 4);
        return first | std::uint64_t(last) << (8 * (n - 4));   // the bytes both hold are equal
    }
    return p[0] | std::uint64_t(p[n / 2]) << (8 * (n / 2)) | std::uint64_t(p[n - 1]) << (8 * (n - 1));
}

}   // namespace

std::uint32_t textHash(std::u16string_view units)
{
    // Units' low and high bytes, eight a word as an ASCII text's bytes are.
    struct Bytes8 {
        std::uint64_t low, high;
    };
    auto four = [](const char16_t *p) {   // four units, as four low and four high bytes
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        return Bytes8{packFour(word), packFour(word >> 8)};
    };
    auto eight = [&four](const char16_t *p) {
        const Bytes8 a = four(p), b = four(p + 4);
        return Bytes8{a.low | b.low << 32, a.high | b.high << 32};
    };
    auto mix = [](std::uint64_t h, Bytes8 w) {
        h = mixLow(h, w.low);
        return w.high ? mixWord(h, w.high, 0xD6E8FEB86659FD93ULL, 29) : h;
    };
    const std::size_t size = units.size();
    std::uint64_t h = kHashSeed ^ size;
    if (std::endian::native != std::endian::little) {
        for (std::size_t at = 0; at < size; at += 8) {
            Bytes8 w{0, 0};
            for (std::size_t i = 0; i < 8 && at + i < size; ++i) {
                w.low |= std::uint64_t(units[at + i] & 0xFF) << (8 * i);
                w.high |= std::uint64_t(units[at + i] >> 8) << (8 * i);
            }
            h = mix(h, w);
        }
        return finish(h);
    }
    const char16_t *p = units.data();
    std::size_t at = 0;
    for (; at + 8 <= size; at += 8)
        h = mix(h, eight(p + at));
    const std::size_t n = size - at;   // the last word's units, the rest of it zero
    if (n == 0)
        return finish(h);
    Bytes8 w;
    if (size >= 8) {
        w = eight(p + size - 8);
        w = {w.low >> 8 * (8 - n), w.high >> 8 * (8 - n)};
    } else if (n >= 4) {
        const Bytes8 first = four(p), last = four(p + n - 4);   // the units both hold are equal
        w = {first.low | last.low << 8 * (n - 4), first.high | last.high << 8 * (n - 4)};
    } else {
        w = {0, 0};
        for (const std::size_t i : {std::size_t(0), n / 2, n - 1}) {
            w.low |= std::uint64_t(p[i] & 0xFF) << (8 * i);
            w.high |= std::uint64_t(p[i] >> 8) << (8 * i);
        }
    }
    return finish(mix(h, w));
}

HashedText utf8ToHashedUtf16(std::string_view text, std::u16string &buffer)
{
    if (std::endian::native == std::endian::little) {
        // Eight bytes a word, the last word's missing bytes zero: while every
        // byte is ASCII the word is the units' low bytes, and widened whole
        // into a buffer with room for a full last word.
        const std::size_t n = text.size();
        if (buffer.size() < n + 8)
            buffer.resize(n + 8);
        const auto *p = reinterpret_cast<const unsigned char *>(text.data());
        char16_t *to = buffer.data();
        std::uint64_t h = kHashSeed ^ n;
        std::size_t at = 0;
        for (; at < n; at += 8) {
            std::uint64_t word;
            if (n - at >= 8) {
                std::memcpy(&word, p + at, 8);
            } else if (n >= 8) {   // the text's last eight bytes, shifted to the ones not yet read
                std::memcpy(&word, p + n - 8, 8);
                word >>= 8 * (8 - (n - at));
            } else {
                word = tailWord(p + at, n - at);
            }
            if (word & kEveryHighBit)
                break;
            widenEight(word, to + at);
            h = mixLow(h, word);
        }
        if (at >= n)
            return {{to, n}, finish(h)};
    }
    const std::u16string_view units = utf8ToUtf16(text, buffer);
    return {units, textHash(units)};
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
