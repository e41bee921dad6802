#pragma once
// Code pages of DXF strings (files of R2004 and older store their text as bytes of the code page
// named by $DWGCODEPAGE) and their decoding into UTF-8.

#include <string>
#include <string_view>

namespace dxfclean::dxf {

enum class CodePage {
    cp1252,  // the default where the header names none or one we do not know
    cp874,
    cp1250,
    cp1251,
    cp1253,
    cp1254,
    cp1255,
    cp1256,
    cp1257,
    cp1258,
    cp437,
    cp850,
    mac_roman,
    cp932,  // Shift-JIS as Windows writes it
    cp936,  // the double-byte pages below are decoded through iconv(3)
    cp949,
    cp950,
    johab,
};

// The code page a $DWGCODEPAGE value names: "ANSI_932", "DOS932", "SHIFT_JIS", "cp1252",
// "ISO8859-1", ... Case and punctuation do not matter; unknown names give cp1252.
CodePage codepage_from_name(std::string_view name);

// The code page of an \M+N escape (1 cp932, 2 cp950, 3 cp949, 4 Johab, 5 cp936); false otherwise.
bool codepage_from_mif_digit(char digit, CodePage& out);

// `bytes` decoded into UTF-8; undecodable bytes become U+FFFD.
std::string decode_codepage(std::string_view bytes, CodePage page);

// Decoding through the C library's iconv(3); U+FFFD for each byte it cannot convert, and for
// every byte past ASCII when the library lacks the charset.
std::string decode_with_iconv(std::string_view bytes, const char* charset);

}  // namespace dxfclean::dxf
