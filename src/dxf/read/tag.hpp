#pragma once
// One DXF tag: a group code and its value, as read from the file. The value is a view into the
// document's byte buffer: text for ASCII files, the raw little-endian bytes (or NUL-free string)
// for binary files. Nothing is converted until someone asks.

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

ValueType value_type(int code);

}  // namespace dxfclean::dxf
