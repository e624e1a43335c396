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

std::u16string_view utf8ToUtf16(std::string_view text, std::u16string &buffer)
{
    return utf8ToHashedUtf16(text, buffer).units;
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

// The character of a sequence that starts with a byte above 0x7F, the cursor
// moved past it; a bad or cut sequence gives U+FFFD and moves one byte.
char32_t decodeSequence(const unsigned char *&p, const unsigned char *end)
{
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
        ++p;
        return U'\uFFFD';
    }
    bool ok = std::size_t(end - p) > extra;
    for (std::size_t k = 1; ok && k <= extra; ++k) {
        ok = (p[k] & 0xC0) == 0x80;
        c = c << 6 | (p[k] & 0x3F);
    }
    if (!ok) {
        ++p;
        return U'\uFFFD';
    }
    p += extra + 1;
    return c;
}

// The hash reads units eight at a time as two words, their low bytes and
// their high bytes (the last word's missing units zero), and mixes in the
// count of units last, which a text being converted only knows at its end.
struct Words {
    std::uint64_t low = 0, high = 0;
};

std::uint64_t mixWord(std::uint64_t h, std::uint64_t word, std::uint64_t factor, int shift)
{
    h = (h ^ word) * factor;
    return h ^ h >> shift;
}

class Hashing {
public:
    void word(Words w)
    {
        m_h = mixWord(m_h, w.low, 0xBF58476D1CE4E5B9ULL, 31);
        if (w.high)
            m_h = mixWord(m_h, w.high, 0xD6E8FEB86659FD93ULL, 29);
    }
    // The first `count` (1 to 8) bytes of `bytes`, ASCII, as as many units.
    void ascii(std::uint64_t bytes, unsigned count)
    {
        if (count < 8)
            bytes &= (std::uint64_t(1) << (8 * count)) - 1;
        m_gathered.low |= bytes << (8 * m_inWord);
        m_inWord += count;
        if (m_inWord >= 8) {
            word(m_gathered);
            m_inWord -= 8;
            // The units that did not fit start the next word.
            m_gathered = {m_inWord ? bytes >> (8 * (count - m_inWord)) : 0, 0};
        }
    }
    void unit(char16_t u)
    {
        m_gathered.low |= std::uint64_t(u & 0xFF) << (8 * m_inWord);
        m_gathered.high |= std::uint64_t(u >> 8) << (8 * m_inWord);
        if (++m_inWord == 8) {
            word(m_gathered);
            m_gathered = {};
            m_inWord = 0;
        }
    }
    std::uint32_t finish(std::size_t units)
    {
        if (m_inWord)
            word(m_gathered);
        const std::uint64_t h = mixWord(m_h, units, 0x94D049BB133111EBULL, 29);
        return std::uint32_t(h ^ h >> 32);
    }

private:
    std::uint64_t m_h = 0x9E3779B97F4A7C15ULL;
    Words m_gathered;        // the units of the word being gathered one by one
    unsigned m_inWord = 0;   // how many
};

// The low bytes (or, shifted by 8, the high bytes) of four units read as one
// little-endian word, as four bytes.
std::uint64_t packFour(std::uint64_t units)
{
    units &= 0x00FF00FF00FF00FFULL;
    units = (units | units >> 8) & 0x0000FFFF0000FFFFULL;
    return (units | units >> 16) & 0xFFFFFFFFULL;
}
Words fourUnits(const char16_t *p)
{
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    return {packFour(word), packFour(word >> 8)};
}
Words eightUnits(const char16_t *p)
{
    const Words a = fourUnits(p), b = fourUnits(p + 4);
    return {a.low | b.low << 32, a.high | b.high << 32};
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

// The next bytes of a text from `p` on, eight at most, as a word (those past
// its end zero), read without going outside the text from `start` to `end`:
// the last, shorter, as the text's last eight bytes shifted, or for a text
// shorter than eight bytes by tailWord. Inlined: where the text's length is
// known most of its tests fold away.
[[gnu::always_inline]] inline std::uint64_t nextEight(const unsigned char *p, const unsigned char *start,
                                                      const unsigned char *end)
{
    const std::size_t left = std::size_t(end - p);
    std::uint64_t word;
    if (left >= 8) {
        std::memcpy(&word, p, 8);
        return word;
    }
    if (end - start >= 8) {
        std::memcpy(&word, end - 8, 8);
        return word >> 8 * (8 - left);
    }
    return tailWord(p, left);
}

}   // namespace

std::uint32_t textHash(std::u16string_view units)
{
    Hashing hash;
    std::size_t at = 0;
    if (std::endian::native == std::endian::little)
        for (; at + 8 <= units.size(); at += 8)
            hash.word(eightUnits(units.data() + at));
    for (; at < units.size(); ++at)
        hash.unit(units[at]);
    return hash.finish(units.size());
}

namespace {

// Any text, into `begin`, which has room for eight units more than the text
// has bytes: the ASCII bytes of the next eight are widened and hashed at
// once, the rest decoded one character at a time.
[[gnu::noinline]] HashedText convertAndHash(std::string_view text, char16_t *const begin)
{
    char16_t *to = begin;
    const auto *const start = reinterpret_cast<const unsigned char *>(text.data());
    const auto *p = start;
    const auto *const end = start + text.size();
    Hashing hash;
    auto unit = [&](char16_t u) {
        *to++ = u;
        hash.unit(u);
    };
    while (p != end) {
        if (std::endian::native == std::endian::little) {
            const std::uint64_t word = nextEight(p, start, end);
            const std::uint64_t high = word & 0x8080808080808080ULL;
            const std::size_t ascii =
                std::min<std::size_t>(high ? std::countr_zero(high) / 8 : 8, std::size_t(end - p));
            if (ascii) {
                widenEight(word, to);
                hash.ascii(word, unsigned(ascii));
                p += ascii;
                to += ascii;
                continue;
            }
        }
        const char32_t c = *p < 0x80 ? *p++ : decodeSequence(p, end);
        if (c >= 0x10000) {
            unit(char16_t(0xD800 + ((c - 0x10000) >> 10)));
            unit(char16_t(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            unit(char16_t(c));
        }
    }
    const std::size_t units = std::size_t(to - begin);
    return {{begin, units}, hash.finish(units)};
}

// Out of line: a workbook's buffer soon holds its longest text.
[[gnu::noinline, gnu::cold]] void makeRoom(std::u16string &buffer, std::size_t units)
{
    buffer.resize(units);
}

}   // namespace

HashedText utf8ToHashedUtf16(std::string_view text, std::u16string &buffer)
{
    const std::size_t n = text.size();
    if (buffer.size() < n + 8) [[unlikely]]
        makeRoom(buffer, n + 8);   // never more units than bytes, and room for a whole last word
    char16_t *const begin = buffer.data();
    // Most of a listing's texts are short and ASCII: up to sixteen bytes are
    // read as two words, widened and hashed as they are.
    if (std::endian::native == std::endian::little && n <= 16) {
        const auto *p = reinterpret_cast<const unsigned char *>(text.data());
        const std::uint64_t first = n ? nextEight(p, p, p + n) : 0;
        const std::uint64_t second = n > 8 ? nextEight(p + 8, p, p + n) : 0;
        if (!((first | second) & 0x8080808080808080ULL)) {
            Hashing hash;
            if (n) {
                widenEight(first, begin);
                hash.word({first, 0});
            }
            if (n > 8) {
                widenEight(second, begin + 8);
                hash.word({second, 0});
            }
            return {{begin, n}, hash.finish(n)};
        }
    }
    return convertAndHash(text, begin);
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
    // No early exit: the loop is vectorized, and a listing's texts are short.
    unsigned high = 0;
    for (char16_t c : text)
        high |= c >> 8;
    return high == 0;
}

std::uint8_t *writeCharsAt(std::uint8_t *p, std::u16string_view units, bool wide)
{
    if (!wide) {
        for (std::size_t i = 0; i < units.size(); ++i)
            p[i] = std::uint8_t(units[i]);
        return p + units.size();
    }
    if (std::endian::native == std::endian::little) {
        std::memcpy(p, units.data(), 2 * units.size());
    } else {
        for (std::size_t i = 0; i < units.size(); ++i) {
            p[2 * i] = std::uint8_t(units[i]);
            p[2 * i + 1] = std::uint8_t(units[i] >> 8);
        }
    }
    return p + 2 * units.size();
}

void writeChars(Bytes &out, std::u16string_view text, std::size_t from, std::size_t count, bool wide)
{
    const std::size_t at = out.size();
    out.resize(at + (wide ? 2 : 1) * count);
    writeCharsAt(out.data() + at, text.substr(from, count), wide);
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
