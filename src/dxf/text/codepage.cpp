/*
 * Decodes strings of a given code page into UTF-8. A header name or an escape digit is first
 * turned into a CodePage, which then picks one of three ways: a table for the bytes from 0x80 up
 * of a single-byte page, a lead and trail table for cp932, or iconv for the other double-byte
 * pages. The two table decoders pass bytes below 0x80 through unchanged and put the replacement
 * character where a table has no mapping.
 */
#include "dxf/text/codepage.hpp"

#include <array>
#include <cstdint>
#include <utility>

#include "dxf/text/codepage_tables.hpp"
#include "dxf/text/utf8.hpp"

namespace dxfclean::dxf {
namespace {

// Upper-case letters and digits only, so that "ANSI_932", "ansi-932" and "Ansi932" compare equal.
std::string normalized(std::string_view name) {
    std::string out;
    for (char c : name) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) out += c;
    }
    return out;
}

// Compares the whole digit run, so "1932" does not match "932"; out keeps its value when nothing
// matches.
bool number_to_codepage(std::string_view digits, CodePage& out) {
    static constexpr std::pair<std::string_view, CodePage> kNumbers[] = {
        {"874", CodePage::cp874},   {"932", CodePage::cp932},   {"936", CodePage::cp936},
        {"949", CodePage::cp949},   {"950", CodePage::cp950},   {"1250", CodePage::cp1250},
        {"1251", CodePage::cp1251}, {"1252", CodePage::cp1252}, {"1253", CodePage::cp1253},
        {"1254", CodePage::cp1254}, {"1255", CodePage::cp1255}, {"1256", CodePage::cp1256},
        {"1257", CodePage::cp1257}, {"1258", CodePage::cp1258}, {"437", CodePage::cp437},
        {"850", CodePage::cp850},   {"1361", CodePage::johab},
    };
    for (const auto& [number, page] : kNumbers) {
        if (digits == number) {
            out = page;
            return true;
        }
    }
    return false;
}

const std::uint16_t* single_byte_table(CodePage page) {
    switch (page) {
        case CodePage::cp874:
            return tables::kCp874High;
        case CodePage::cp1250:
            return tables::kCp1250High;
        case CodePage::cp1251:
            return tables::kCp1251High;
        case CodePage::cp1253:
            return tables::kCp1253High;
        case CodePage::cp1254:
            return tables::kCp1254High;
        case CodePage::cp1255:
            return tables::kCp1255High;
        case CodePage::cp1256:
            return tables::kCp1256High;
        case CodePage::cp1257:
            return tables::kCp1257High;
        case CodePage::cp1258:
            return tables::kCp1258High;
        case CodePage::cp437:
            return tables::kCp437High;
        case CodePage::cp850:
            return tables::kCp850High;
        case CodePage::mac_roman:
            return tables::kMacRomanHigh;
        // Covers cp1252 itself; the double-byte pages would land here too, but decode_codepage
        // sends them elsewhere first.
        default:
            return tables::kCp1252High;
    }
}

// A zero in a table marks a byte or pair without a character.
void append_table_value(std::string& out, std::uint16_t value) {
    append_utf8(out, value == 0 ? kReplacementChar : value);
}

std::string decode_single_byte(std::string_view bytes, const std::uint16_t* high) {
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80) {
            out += c;
        } else {
            append_table_value(out, high[b - 0x80]);
        }
    }
    return out;
}

// Lead bytes come in two ranges that share one run of rows: 0x81 to 0x9F give 0 to 30, and 0xE0 to
// 0xFC give 31 to 59. -1 means the byte stands alone.
int cp932_row(unsigned char lead) {
    if (lead >= 0x81 && lead <= 0x9F) return lead - 0x81;
    if (lead >= 0xE0 && lead <= 0xFC) return lead - 0xE0 + (0x9F - 0x81 + 1);
    return -1;
}

std::string decode_cp932(std::string_view bytes) {
    std::string out;
    // A two-byte character takes at most three bytes in UTF-8, as table values are 16-bit; single
    // bytes above 0x7F may need more, and the string then grows.
    out.reserve(bytes.size() * 3 / 2);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            out += static_cast<char>(b);
            continue;
        }
        const int row = cp932_row(b);
        if (row < 0) {
            append_table_value(out, tables::kCp932Single[b - 0x80]);
            continue;
        }
        // At the end of the input the trail is -1, which makes the column negative and takes the
        // branch for a lone lead byte.
        const int trail = i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[i + 1]) : -1;
        const int column = trail - tables::kCp932TrailFirst;
        if (column < 0 || column >= tables::kCp932TrailCount) {
            append_utf8(out, kReplacementChar);  // a lead byte without its trail byte
            // Only the lead is used up; the byte after it is decoded on its own in the next round.
            continue;
        }
        append_table_value(out, tables::kCp932Double[row * tables::kCp932TrailCount + column]);
        // Skips the trail byte; the loop itself steps over the lead.
        ++i;
    }
    return out;
}

}  // namespace

CodePage codepage_from_name(std::string_view name) {
    const std::string n = normalized(name);
    static constexpr std::pair<std::string_view, CodePage> kAliases[] = {
        {"SHIFTJIS", CodePage::cp932},  {"SJIS", CodePage::cp932},
        {"MSKANJI", CodePage::cp932},   {"WINDOWS31J", CodePage::cp932},
        {"GBK", CodePage::cp936},       {"GB2312", CodePage::cp936},
        {"UHC", CodePage::cp949},       {"KSC5601", CodePage::cp949},
        {"EUCKR", CodePage::cp949},     {"BIG5", CodePage::cp950},
        {"JOHAB", CodePage::johab},     {"MACROMAN", CodePage::mac_roman},
        {"ISO88591", CodePage::cp1252}, {"ISO88592", CodePage::cp1250},
        {"ISO88595", CodePage::cp1251}, {"ISO88597", CodePage::cp1253},
        {"ISO88598", CodePage::cp1255}, {"ISO88599", CodePage::cp1254},
        {"TIS620", CodePage::cp874},
    };
    // Aliases go first because the digits in some of them are no page number: "ISO8859-2"
    // normalizes to "ISO88592", whose trailing "88592" would fall back to cp1252 instead of giving
    // cp1250.
    for (const auto& [alias, page] : kAliases) {
        if (n == alias) return page;
    }
    // "ANSI_1252", "DOS932", "CP850", "WINDOWS-1251", ...: the trailing number decides.
    std::size_t start = n.size();
    while (start > 0 && n[start - 1] >= '0' && n[start - 1] <= '9') --start;
    CodePage page = CodePage::cp1252;
    // "ANSI_932" is "ANSI932" by now, the digits start at index 4, and "932" gives cp932. A name
    // without trailing digits has start equal to its size and takes the default.
    if (start < n.size() && number_to_codepage(std::string_view(n).substr(start), page))
        return page;
    return CodePage::cp1252;
}

bool codepage_from_mif_digit(char digit, CodePage& out) {
    static constexpr std::array<CodePage, 5> kPages = {
        CodePage::cp932, CodePage::cp950, CodePage::cp949, CodePage::johab, CodePage::cp936};
    if (digit < '1' || digit > '5') return false;
    // '4' gives index 3, johab.
    out = kPages[digit - '1'];
    return true;
}

std::string decode_codepage(std::string_view bytes, CodePage page) {
    switch (page) {
        case CodePage::cp932:
            return decode_cp932(bytes);
        case CodePage::cp936:
            return decode_with_iconv(bytes, "CP936");
        case CodePage::cp949:
            return decode_with_iconv(bytes, "CP949");
        case CodePage::cp950:
            return decode_with_iconv(bytes, "CP950");
        case CodePage::johab:
            return decode_with_iconv(bytes, "JOHAB");
        default:
            return decode_single_byte(bytes, single_byte_table(page));
    }
}

}  // namespace dxfclean::dxf
