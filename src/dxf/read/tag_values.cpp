/*
 * Converts tag values from their stored form to numbers, or to text fit for messages. Real numbers
 * in text go through the fast plain-decimal reader first and std::from_chars second, while binary
 * values are loaded at the width their group code dictates. The integer functions can go by way of
 * a double, which they accept only if it is finite, whole and within range. A value that does not
 * convert gives a false return, not an exception.
 */
#include "dxf/read/tag_values.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "dxf/text/utf8.hpp"

namespace dxfclean::dxf {
namespace {

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// Copies with memcpy because a value in the byte buffer need not be aligned for T; a big-endian
// machine then reverses the bytes.
template <class T>
T load_le(const char* p) {
    T value;
    std::memcpy(&value, p, sizeof value);
    if constexpr (std::endian::native == std::endian::big) {
        auto bytes = std::bit_cast<std::array<unsigned char, sizeof(T)>>(value);
        std::reverse(bytes.begin(), bytes.end());
        value = std::bit_cast<T>(bytes);
    }
    return value;
}

// Out-of-range text: the sign of the exponent tells overflow from underflow.
double out_of_range_value(std::string_view text) {
    // "-1e999" has no minus after the e and gives -infinity; "1e-999" has one and gives 0.
    const bool negative = !text.empty() && text.front() == '-';
    const auto e = text.find_first_of("eE");
    const bool tiny = e != std::string_view::npos && e + 1 < text.size() && text[e + 1] == '-';
    const double magnitude = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    return negative ? -magnitude : magnitude;
}

// The size must equal the width of the code's type, or the load would run past the value or leave
// part of it unread; strings and binary chunks are no numbers here.
bool binary_number(const Tag& tag, double& out) {
    switch (value_type(tag.code)) {
        case ValueType::real:
            if (tag.size != 8) return false;
            out = load_le<double>(tag.data);
            return true;
        case ValueType::int16:
            if (tag.size != 2) return false;
            out = load_le<std::int16_t>(tag.data);
            return true;
        case ValueType::int32:
            if (tag.size != 4) return false;
            out = load_le<std::int32_t>(tag.data);
            return true;
        case ValueType::int64:
            if (tag.size != 8) return false;
            out = static_cast<double>(load_le<std::int64_t>(tag.data));
            return true;
        case ValueType::boolean:
            if (tag.size != 1) return false;
            out = static_cast<unsigned char>(tag.data[0]);
            return true;
        default:
            return false;
    }
}

}  // namespace

std::string_view trim_blanks(std::string_view text) {
    std::size_t b = 0, e = text.size();
    while (b < e && is_blank(text[b])) ++b;
    while (e > b && is_blank(text[e - 1])) --e;
    return text.substr(b, e - b);
}

bool equals_word(std::string_view value, std::string_view upper_word) {
    value = trim(value);
    if (value.size() != upper_word.size()) return false;
    for (std::size_t i = 0; i < value.size(); ++i) {
        char c = value[i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c != upper_word[i]) return false;
    }
    return true;
}

// kRemovedCode is refused so that no code line read here passes for a removed tag. On false, code
// may have changed: "12x" stores 12 first.
bool parse_group_code(std::string_view text, std::int32_t& code) {
    text = trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), code);
    return ec == std::errc() && end == text.data() + text.size() && !text.empty() &&
           code != kRemovedCode;
}

bool parse_any_real_text(std::string_view text, double& out) {
    text = trim(text);
    std::string_view digits = text;
    if (!digits.empty() && digits.front() == '+') {
        digits.remove_prefix(1);
        // Without this "+-5" would pass, as from_chars takes the remaining "-5".
        if (!digits.empty() && digits.front() == '-') return false;
    }
    if (digits.empty()) return false;
    if (read_plain_decimal(digits, out)) return true;
    const char* first = digits.data();
    const char* last = first + digits.size();
    const auto [end, ec] = std::from_chars(first, last, out, std::chars_format::general);
    // from_chars reports the end of the number even when it is out of range, so "1e999x" is
    // refused here rather than read as infinity.
    if (end != last) return false;
    if (ec == std::errc::result_out_of_range) {
        out = out_of_range_value(digits);
        return true;
    }
    return ec == std::errc();
}

bool parse_int_text(std::string_view text, std::int64_t& out) {
    text = trim(text);
    std::string_view digits = text;
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    const char* last = digits.data() + digits.size();
    const auto [end, ec] = std::from_chars(digits.data(), last, out);
    if (ec == std::errc() && end == last && !digits.empty()) return true;
    // "4.0" stops the integer parse at the point, then passes as a real and gives 4; "2.5" fails
    // the trunc test. The limit 9.2e18 lies just under 2^63, so the cast below cannot overflow.
    double real;
    if (!parse_real_text(text, real) || !std::isfinite(real) || real != std::trunc(real) ||
        std::fabs(real) >= 9.2e18)
        return false;
    out = static_cast<std::int64_t>(real);
    return true;
}

bool binary_tag_real(const Tag& tag, double& out) {
    if (value_type(tag.code) != ValueType::string) return binary_number(tag, out);
    return parse_real_text(tag.value(), out);
}

bool tag_int(const Tag& tag, Format format, std::int64_t& out) {
    // A string-typed code holds text even in a binary file, so it is parsed like ASCII.
    if (format == Format::binary && value_type(tag.code) != ValueType::string) {
        double value;
        if (!binary_number(tag, value) || !std::isfinite(value) || value != std::trunc(value) ||
            std::fabs(value) >= 9.2e18)
            return false;
        out = static_cast<std::int64_t>(value);
        return true;
    }
    return parse_int_text(tag.value(), out);
}

std::string printable(std::string_view raw, std::size_t max_bytes) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    std::size_t pos = 0;
    const auto escape = [&](unsigned char b) {
        out += "\\x";
        out += hex[b >> 4];
        out += hex[b & 0xF];
    };
    while (pos < raw.size()) {
        // The limit is tested before each character, so the output can pass it: at 39 bytes with a
        // limit of 40, one escape makes 43 and the dots 46.
        if (out.size() >= max_bytes) {
            out += "...";
            break;
        }
        const auto b = static_cast<unsigned char>(raw[pos]);
        if (b >= 0x20 && b < 0x7F) {
            out += raw[pos++];
            continue;
        }
        const std::size_t start = pos;
        // Valid UTF-8 text shows as it is, except the C1 control characters; anything else,
        // the C0 controls and DEL included, shows byte by byte.
        if (const auto cp = b >= 0x80 ? next_code_point(raw, pos) : std::nullopt;
            cp && (*cp < 0x80 || *cp > 0x9F)) {
            out.append(raw.substr(start, pos - start));
        } else {
            // Steps past one byte only, so the rest of a refused sequence is looked at afresh:
            // U+0085, bytes C2 85, shows as \xc2\x85.
            pos = start + 1;
            escape(b);
        }
    }
    return out;
}

}  // namespace dxfclean::dxf
