#pragma once
// Conversion of tag values to numbers, locale-independent (std::from_chars), tolerant of the
// padding and spellings real files use: "  1", "4.0" for an integer, "+2.5", ".5".

#include <cstdint>
#include <string>
#include <string_view>

#include "dxf/read/plain_decimal.hpp"
#include "dxf/read/tag.hpp"

namespace dxfclean::dxf {

// Without leading and trailing blanks, tabs, CR and LF.
std::string_view trim_blanks(std::string_view text);
inline std::string_view trim(std::string_view text) {
    // Every blank sorts at or below ' '; most values have nothing to trim.
    const auto clear = [](char c) { return static_cast<unsigned char>(c) > ' '; };
    if (!text.empty() && clear(text.front()) && clear(text.back())) return text;
    return trim_blanks(text);
}

// ASCII case-insensitive comparison of a trimmed value with an upper-case word.
bool equals_word(std::string_view value, std::string_view upper_word);

// A group code line: an integer with optional padding.
bool parse_group_code(std::string_view text, std::int32_t& code);

// A real number; values too large for a double become +-infinity, too small ones +-0 (callers
// decide what a non-finite number means). False when the text is no number.
bool parse_any_real_text(std::string_view text, double& out);
inline bool parse_real_text(std::string_view text, double& out) {
    // Nearly every value is a plain decimal, read here without trimming or looking for a sign.
    return read_plain_decimal(text, out) || parse_any_real_text(text, out);
}

// An integer, also when written as a real with an integral value ("4.0", "1e3").
bool parse_int_text(std::string_view text, std::int64_t& out);

// The value of `tag` as a number, whatever its storage in the file.
bool binary_tag_real(const Tag& tag, double& out);
inline bool tag_real(const Tag& tag, Format format, double& out) {
    return format == Format::ascii ? parse_real_text(tag.value(), out) : binary_tag_real(tag, out);
}
bool tag_int(const Tag& tag, Format format, std::int64_t& out);

// The value as the file holds it, for strings (binary numbers give their raw bytes).
inline std::string_view tag_text(const Tag& tag) {
    return tag.value();
}

// A short, printable, valid UTF-8 rendering of raw bytes for error messages: printable ASCII and
// valid UTF-8 text as they are, every other byte as \xNN (two lower-case hex digits); past
// `max_bytes` of output it stops with "...".
std::string printable(std::string_view raw, std::size_t max_bytes = 40);

}  // namespace dxfclean::dxf
