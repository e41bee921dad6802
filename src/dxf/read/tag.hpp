#pragma once
// One DXF tag: a group code and its value, as read from the file. The value is a view into the
// document's byte buffer: text for ASCII files, the raw little-endian bytes (or NUL-free string)
// for binary files. Nothing is converted until someone asks.

#include <array>
#include <climits>
#include <cstdint>
#include <string_view>

namespace dxfclean::dxf {

enum class Format : std::uint8_t { ascii, binary };

struct Tag {
    const char* data = nullptr;
    std::uint32_t size = 0;
    std::int32_t code = 0;
    std::uint64_t pos = 0;  // 1-based line of the value (ASCII), byte offset of the tag (binary)

    std::string_view value() const { return {data, size}; }
};

// Group code given to tags that an audit repair has removed; lookups never ask for it.
constexpr std::int32_t kRemovedCode = INT32_MIN;

// How a group code's value is stored (it decides the value's width in binary files).
enum class ValueType : std::uint8_t { string, real, int16, int32, int64, boolean, binary_chunk };

namespace detail {

constexpr ValueType classify(int code) {
    const auto in = [code](int lo, int hi) { return code >= lo && code <= hi; };
    if (in(10, 59) || in(110, 149) || in(210, 239) || in(460, 469) || in(1010, 1059))
        return ValueType::real;
    if (in(60, 79) || in(170, 179) || in(270, 289) || in(370, 389) || in(400, 409) ||
        in(1060, 1070))
        return ValueType::int16;
    if (in(90, 99) || in(420, 429) || in(440, 459) || code == 1071) return ValueType::int32;
    if (in(160, 169)) return ValueType::int64;
    if (in(290, 299)) return ValueType::boolean;
    if (in(310, 319) || code == 1004) return ValueType::binary_chunk;
    return ValueType::string;
}

// Looked up for every tag of a binary file: a table of every code up to the last with a type of
// its own.
constexpr int kValueTypeCodes = 1072;

inline constexpr std::array<ValueType, kValueTypeCodes> kValueTypes = [] {
    std::array<ValueType, kValueTypeCodes> table{};
    for (int code = 0; code < kValueTypeCodes; ++code) table[code] = classify(code);
    return table;
}();

}  // namespace detail

inline ValueType value_type(int code) {
    return code >= 0 && code < detail::kValueTypeCodes ? detail::kValueTypes[code]
                                                       : ValueType::string;
}

}  // namespace dxfclean::dxf
