/*
 * Checks how raw drawing strings become UTF-8: through a code page, through the \U+ and \M+
 * escapes, and through iconv for the double-byte pages, along with code page names and case
 * folding. TextEncoding pairs a UTF-8 flag with a code page, and the page counts even when the
 * flag is set, since bytes that are not valid UTF-8 are read through it.
 */
#include "dxf/text/text_decode.hpp"

#include <gtest/gtest.h>

#include "dxf/text/codepage.hpp"
#include "dxf/text/utf8.hpp"

using namespace dxfclean::dxf;

namespace {

// In cp932 the trail byte of 表 is 5C, the code of a backslash, so an escape may start only at a
// whole character. The surrogates D83D and DE00 join into U+1F600, a lone one becomes U+FFFD, and
// a malformed escape stays as written.
TEST(TextDecode, CodePagesAndEscapes) {
    const TextEncoding cp932{false, CodePage::cp932};
    const TextEncoding cp1252{false, CodePage::cp1252};
    const TextEncoding utf8{true, CodePage::cp1252};
    const struct {
        std::string raw;
        TextEncoding encoding;
        std::string text;
    } cases[] = {
        {"\x82\xA0\x8A\xBF\x8E\x9A", cp932, "あ漢字"},
        {"\xB1\xDD", cp932, "ｱﾝ"},                    // half-width katakana
        {"\x87\x40\xED\x40\xFA\x40", cp932, "①纊ⅰ"},  // NEC and IBM extensions
        {"A\x82", cp932, "A\uFFFD"},                  // lead byte without its trail byte
        {"\x81\x20", cp932, "\uFFFD "},               // trail byte out of range
        {"\x80\x9F\xE9\x81", cp1252, "€Ÿé\u0081"},
        {"\xC3\xA9", utf8, "é"},
        {"\xE9t\xE9", utf8, "été"},  // not UTF-8: the code page steps in
        {"\\U+00C4\\u+00e4", cp1252, "Ää"},
        {"\\U+D83D\\U+DE00!", utf8, "😀!"},
        {"\\U+D83D", utf8, "\uFFFD"},
        {"\\U+12G4 \\U+12", cp1252, "\\U+12G4 \\U+12"},
        {"\\M+182A0\\M+9ABCD", cp1252, "あ\\M+9ABCD"},
        {"\x95\x5CU+0041", cp932, "表U+0041"},
    };
    for (const auto& c : cases) EXPECT_EQ(decode_text(c.raw, c.encoding), c.text) << c.text;
}

// Case does not matter, and an unknown or empty name falls back to cp1252.
TEST(TextDecode, CodePageNames) {
    const struct {
        const char* name;
        CodePage page;
    } cases[] = {
        {"ANSI_932", CodePage::cp932},   {"dos932", CodePage::cp932},
        {"SHIFT_JIS", CodePage::cp932},  {"ms_kanji", CodePage::cp932},
        {"ANSI_1251", CodePage::cp1251}, {"cp1250", CodePage::cp1250},
        {"ANSI_936", CodePage::cp936},   {"big5", CodePage::cp950},
        {"DOS850", CodePage::cp850},     {"MAC-ROMAN", CodePage::mac_roman},
        {"ISO8859-1", CodePage::cp1252}, {"ASCII", CodePage::cp1252},
        {"UNDEFINED", CodePage::cp1252}, {"", CodePage::cp1252},
    };
    for (const auto& c : cases) EXPECT_EQ(codepage_from_name(c.name), c.page) << c.name;
}

TEST(TextDecode, DoubleByteCodePagesThroughIconv) {
    EXPECT_EQ(decode_codepage("\xC4\xE3\xBA\xC3", CodePage::cp936), "你好");
    EXPECT_EQ(decode_codepage("\xC7\xD1\xB1\xDB", CodePage::cp949), "한글");
    EXPECT_EQ(decode_codepage("\xA4\xA4\xA4\xE5", CodePage::cp950), "中文");
    EXPECT_EQ(decode_codepage("A\xFF", CodePage::cp936), "A\uFFFD");
    // One converter serves every string of a thread: a string cut short leaves nothing behind
    // for the next, and a charset the library lacks stays lacking.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(decode_codepage("\xC4", CodePage::cp936), "\uFFFD");
        // A C4 left over from the call before would pair with this C4 and spoil the character.
        EXPECT_EQ(decode_codepage("\xC4\xE3", CodePage::cp936), "你");
        EXPECT_EQ(decode_with_iconv("A\xC4", "NO-SUCH-CHARSET"), "A\uFFFD");
    }
}

// × sits among the capitals at U+00D7 but has no small form; adding 32, as for its neighbours,
// would give ÷.
TEST(TextDecode, CaseFolding) {
    EXPECT_EQ(fold_case("ABCxyzÄÖÜÀÞ×ĀĲŁŽΑΩДЯЁＡＺ"), "abcxyzäöüàþ×āĳłžαωдяёａｚ");
}

}  // namespace
