#pragma once
// Small UTF-8 helpers for names and messages.

#include <optional>
#include <string>
#include <string_view>

namespace dxfclean::dxf {

constexpr char32_t kReplacementChar = 0xFFFD;

// Appends the UTF-8 form of `cp`; surrogates and values past U+10FFFF become U+FFFD.
void append_utf8(std::string& out, char32_t cp);

// Decodes the code point at `pos` and advances `pos`; nullopt (pos unchanged) for an invalid or
// truncated sequence, overlong forms and encoded surrogates included.
std::optional<char32_t> next_code_point(std::string_view text, std::size_t& pos);

bool is_valid_utf8(std::string_view text);

// Lower-case form for case-insensitive name matching: ASCII plus the simple one-to-one
// mappings of Latin-1, Latin Extended-A, Greek, Cyrillic and full-width Latin letters.
char32_t simple_lower(char32_t cp);

// `text` (valid UTF-8) with every code point passed through simple_lower.
std::string fold_case(std::string_view text);

}  // namespace dxfclean::dxf
