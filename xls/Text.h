#pragma once
// Text as BIFF8 stores it: UTF-16 code units, written "compressed" (one byte a
// unit) when every unit is below 256. The engine's own texts are UTF-8.
#include "xls/Bytes.h"

#include <string>
#include <string_view>

namespace xls {

std::string utf16ToUtf8(std::u16string_view units);
std::u16string utf8ToUtf16(std::string_view text);
// The same into `buffer`, which only grows: a caller converting many texts
// keeps one buffer. Returns the text, valid until the buffer's next use.
std::u16string_view utf8ToUtf16(std::string_view text, std::u16string &buffer);

// The hash the string table finds its texts by. It reads the units eight at a
// time as two words, their low bytes and their high bytes, and the count of
// units last: an ASCII text hashes straight from its UTF-8 bytes, and a text
// hashes as it is converted.
std::uint32_t textHash(std::u16string_view units);
struct HashedText {
    std::u16string_view units;
    std::uint32_t hash;   // textHash(units)
};
// utf8ToUtf16 into `buffer`, and the hash of what it gives, in one pass.
HashedText utf8ToHashedUtf16(std::string_view text, std::u16string &buffer);

// Reads `count` characters whose width is given by the option byte's bit 0.
std::u16string readChars(Reader &in, std::size_t count, bool wide);

// XLUnicodeString (16-bit count) and ShortXLUnicodeString (8-bit count).
std::u16string readUnicodeString(Reader &in);
std::u16string readShortUnicodeString(Reader &in);
void writeUnicodeString(Bytes &out, const std::u16string &text);
void writeShortUnicodeString(Bytes &out, const std::u16string &text);

bool fitsCompressed(std::u16string_view text);
void writeChars(Bytes &out, std::u16string_view text, std::size_t from, std::size_t count, bool wide);
// The same at `p`, which has room for them; returns where they end.
std::uint8_t *writeCharsAt(std::uint8_t *p, std::u16string_view units, bool wide);

}   // namespace xls
