/*
 * Encodes DXF tags given as text into the binary form. ascii_to_binary writes the sentinel, then
 * passes each tag from the ASCII tokenizer to append_binary_tag, which writes the group code and
 * lets value_type choose the width of the value. Text that does not fit throws, and by then the
 * group code is already in the output, so the buffer should be dropped after an error.
 */
#include "support/binary_encoding.hpp"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>

#include "common/error.hpp"
#include "dxf/read/ascii_tokenizer.hpp"
#include "dxf/read/binary_tokenizer.hpp"
#include "dxf/read/tag_values.hpp"

namespace dxfclean::dxf {
namespace {

template <class T>
void append_le(std::string& out, T value) {
    // Copied in host order and reversed on big-endian machines, so the bytes come out the same
    // everywhere.
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    if constexpr (std::endian::native == std::endian::big) std::reverse(bytes, bytes + sizeof(T));
    out.append(reinterpret_cast<const char*>(bytes), sizeof(T));
}

[[noreturn]] void bad_value(int code, std::string_view text) {
    throw Error("group code " + std::to_string(code) + " cannot hold '" + printable(text) + "'");
}

std::int64_t integer(int code, std::string_view text, std::int64_t lo, std::int64_t hi) {
    std::int64_t value;
    // The parse must be tested first, since value is unset when it fails. Both bounds are
    // inclusive, which lets the callers narrow the result without losing bits.
    if (!parse_int_text(text, value) || value < lo || value > hi) bad_value(code, text);
    return value;
}

}  // namespace

void append_binary_tag(std::string& out, int code, std::string_view text, bool one_byte_codes) {
    // Code 5 takes the single byte 05. Code 1071 becomes FF 2F 04: the escape, then the code as
    // two bytes, low byte first. Code 255 itself needs the escape too, or it would read as one.
    if (one_byte_codes && code >= 0 && code < 255) {
        out += static_cast<char>(code);
    } else {
        if (one_byte_codes) out += static_cast<char>(255);
        append_le(out, static_cast<std::int16_t>(code));
    }
    switch (value_type(code)) {
        case ValueType::real: {
            double value;
            if (!parse_real_text(text, value)) bad_value(code, text);
            append_le(out, value);
            break;
        }
        case ValueType::int16:
            append_le(out, static_cast<std::int16_t>(integer(code, text, INT16_MIN, INT16_MAX)));
            break;
        case ValueType::int32:
            append_le(out, static_cast<std::int32_t>(integer(code, text, INT32_MIN, INT32_MAX)));
            break;
        case ValueType::int64:
            append_le(out, integer(code, text, INT64_MIN, INT64_MAX));
            break;
        case ValueType::boolean:
            out += static_cast<char>(integer(code, text, 0, 255));
            break;
        case ValueType::binary_chunk: {
            // Hex text, at most 255 bytes per chunk (one length byte).
            const std::string_view hex = trim(text);
            if (hex.size() % 2 != 0 || hex.size() > 2 * 255) bad_value(code, text);
            // The length counts bytes, not digits: "1F0A" is written as 02 1F 0A.
            out += static_cast<char>(hex.size() / 2);
            for (std::size_t i = 0; i < hex.size(); i += 2) {
                unsigned byte = 0;
                const auto [end, ec] =
                    std::from_chars(hex.data() + i, hex.data() + i + 2, byte, 16);
                // Both digits must be consumed; "1G" parses as 1 without an error code and is
                // caught only by the end pointer.
                if (ec != std::errc() || end != hex.data() + i + 2) bad_value(code, text);
                out += static_cast<char>(byte);
            }
            break;
        }
        case ValueType::string:
            out.append(text.data(), text.size());
            // Strings carry no length, so the zero byte is what ends them.
            out += '\0';
            break;
    }
}

std::string ascii_to_binary(std::string_view ascii, bool one_byte_codes) {
    const std::string name = "ASCII DXF text";
    AsciiTokenizer tokenizer(ascii, name);
    std::string out(kBinarySentinel);
    Tag tag;
    while (tokenizer.next(tag)) {
        append_binary_tag(out, tag.code, tag.value(), one_byte_codes);
        // Tested after the append, so the EOF tag itself is part of the output.
        if (tag.code == 0 && equals_word(tag.value(), "EOF")) break;  // what follows is no DXF
    }
    return out;
}

}  // namespace dxfclean::dxf
