/*
 * Turns the raw bytes of a DXF string into UTF-8 text with its escapes expanded. decode_text
 * chooses how to read the bytes, then hands UTF-8 to expand_unicode_escapes, which walks it once
 * and copies whatever is not a complete escape. The two escape parsers move `pos` past an escape
 * only when they succeed, and the loop relies on that: after a failure `pos` is still on the
 * backslash, which is copied like any other character.
 */
#include "dxf/text/text_decode.hpp"

#include <algorithm>
#include <optional>

#include "dxf/text/utf8.hpp"

namespace dxfclean::dxf {
namespace {

bool is_ascii(std::string_view s) {
    return std::all_of(s.begin(), s.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::optional<unsigned> hex4(std::string_view s, std::size_t pos) {
    if (pos + 4 > s.size()) return std::nullopt;
    unsigned value = 0;
    for (std::size_t i = pos; i < pos + 4; ++i) {
        const char c = s[i];
        unsigned digit;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        } else {
            return std::nullopt;
        }
        value = value * 16 + digit;
    }
    return value;
}

// `letter` must be an upper-case ASCII letter, since adding 32 gives the lower-case form that is
// accepted too.
bool starts_escape(std::string_view s, std::size_t pos, char letter) {
    return pos + 2 < s.size() && s[pos] == '\\' &&
           (s[pos + 1] == letter || s[pos + 1] == letter + 32) && s[pos + 2] == '+';
}

// \U+XXXX at `pos`: the code point, with a following low surrogate escape joined to a high one.
std::optional<char32_t> unicode_escape(std::string_view s, std::size_t& pos) {
    const auto unit = hex4(s, pos + 3);
    if (!unit) return std::nullopt;
    pos += 7;
    if (*unit >= 0xD800 && *unit <= 0xDBFF && starts_escape(s, pos, 'U')) {
        const auto low = hex4(s, pos + 3);
        if (low && *low >= 0xDC00 && *low <= 0xDFFF) {
            pos += 7;
            // \U+D83D\U+DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. When the second
            // escape is no low surrogate, `pos` stays in front of it and the caller's loop expands
            // it separately.
            return 0x10000 + ((*unit - 0xD800) << 10) + (*low - 0xDC00);
        }
    }
    return *unit;  // a lone surrogate becomes U+FFFD in append_utf8
}

// \M+NXXXX at `pos`: the byte pair XXXX in the code page N.
std::optional<std::string> mif_escape(std::string_view s, std::size_t& pos) {
    CodePage page;
    if (pos + 3 >= s.size() || !codepage_from_mif_digit(s[pos + 3], page)) return std::nullopt;
    const auto value = hex4(s, pos + 4);
    if (!value) return std::nullopt;
    pos += 8;
    std::string bytes;
    // A value up to 0xFF is a single byte, so no zero lead byte goes in front of it: 0041 gives
    // 41, 82A0 gives 82 A0.
    if (*value > 0xFF) bytes += static_cast<char>(*value >> 8);
    bytes += static_cast<char>(*value & 0xFF);
    return decode_codepage(bytes, page);
}

}  // namespace

std::string expand_unicode_escapes(std::string_view s) {
    if (s.find('\\') == std::string_view::npos) return std::string(s);
    std::string out;
    out.reserve(s.size());
    std::size_t pos = 0;
    while (pos < s.size()) {
        if (starts_escape(s, pos, 'U')) {
            if (const auto cp = unicode_escape(s, pos)) {
                append_utf8(out, *cp);
                continue;
            }
        } else if (starts_escape(s, pos, 'M')) {
            if (const auto text = mif_escape(s, pos)) {
                out += *text;
                continue;
            }
        }
        out += s[pos++];
    }
    return out;
}

std::string decode_text(std::string_view raw, const TextEncoding& encoding) {
    if (is_ascii(raw)) return expand_unicode_escapes(raw);
    // The whole string is checked, so a single malformed sequence sends all of it through the code
    // page rather than mixing two decodings.
    if (encoding.utf8 && is_valid_utf8(raw)) return expand_unicode_escapes(raw);
    return expand_unicode_escapes(decode_codepage(raw, encoding.codepage));
}

}  // namespace dxfclean::dxf
