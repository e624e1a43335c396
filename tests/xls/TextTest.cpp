// UTF-8 texts as the engine stores them, UTF-16: a bad byte or a cut sequence
// becomes U+FFFD, and one buffer converting text after text gives only the last.
#include "xls/Text.h"

#include <gtest/gtest.h>

TEST(XlsText, Utf8BecomesUtf16AlikeInAFreshAndAReusedBuffer)
{
    const struct {
        std::string utf8;
        std::u16string utf16;
    } cases[] = {
        {"", u""},
        {"Extintor 12", u"Extintor 12"},
        {"Edifício A, sala ção €", u"Edifício A, sala ção €"},
        {"\xF0\x9F\x94\xA5 fogo", u"\U0001F525 fogo"},
        {"a\xFF"
         "b",
         u"a\uFFFDb"},
        {"fim \xE2\x82", u"fim \uFFFD\uFFFD"},
        {"\xC3(", u"\uFFFD("},
    };
    std::u16string reused = u"um texto anterior bem mais comprido do que os seguintes";
    for (const auto &c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(xls::utf8ToUtf16(c.utf8), c.utf16);
        EXPECT_EQ(xls::utf8ToUtf16(c.utf8, reused), c.utf16);
        if (c.utf16.find(u'\uFFFD') == std::u16string::npos) {
            EXPECT_EQ(xls::utf16ToUtf8(c.utf16), c.utf8);
        }
    }
}

// A text widened and hashed in one pass hashes as its UTF-16 units do, at
// every length around the eight-byte words the pass reads, ASCII or not.
TEST(XlsText, ATextHashedWhileWidenedHashesAsItsUnits)
{
    const std::string pieces[] = {"EXT-0123456789abcdefghijklmnopqrstuvwxyz", "Edifício ção", "\xF0\x9F\x94\xA5",
                                  "a\xFF"};
    std::u16string buffer;
    for (const std::string &piece : pieces)
        for (std::size_t length = 0; length <= 40; ++length) {
            std::string text;
            while (text.size() < length)
                text += piece;
            text.resize(length);   // may cut a sequence: it becomes U+FFFD as anywhere else
            SCOPED_TRACE(text);
            const xls::HashedText hashed = xls::utf8ToHashedUtf16(text, buffer);
            const std::u16string units = xls::utf8ToUtf16(text);
            EXPECT_EQ(std::u16string(hashed.units), units);
            EXPECT_EQ(hashed.hash, xls::textHash(units));
        }
    EXPECT_NE(xls::textHash(u"Piso 1"), xls::textHash(u"Piso 2"));
    EXPECT_NE(xls::textHash(u"EXT-00001"), xls::textHash(u"EXT-00001 "));
    EXPECT_NE(xls::textHash(u"\u0141"), xls::textHash(u"A"));   // equal low bytes, one high byte set
}
