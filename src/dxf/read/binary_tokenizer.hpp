#pragma once
// Tags of a binary DXF file: after the 22-byte sentinel, each tag is a group code (2 bytes little
// endian, or 1 byte with 255 escaping a 2-byte code in R12 and older files) followed by a value
// whose width the group code decides. A file that stops part-way ends the data there.

#include <cstdint>
#include <cstring>
#include <string_view>

#include "dxf/read/tag.hpp"

namespace dxfclean::dxf {

constexpr std::string_view kBinarySentinel{"AutoCAD Binary DXF\r\n\x1A\0", 22};

class BinaryTokenizer {
  public:
    // `file` is the whole file, `start` the offset of the first tag.
    BinaryTokenizer(std::string_view file, std::size_t start, bool one_byte_codes)
        : begin_(file.data()),
          p_(file.data() + start),
          end_(file.data() + file.size()),
          one_byte_codes_(one_byte_codes) {}

    bool next(Tag& tag) {
        for (;;) {
            const std::uint64_t pos = static_cast<std::uint64_t>(p_ - begin_);
            std::int32_t code;
            if (!read_code(code)) return false;
            std::size_t size;
            switch (value_type(code)) {
                case ValueType::string: {
                    const void* nul = std::memchr(p_, 0, static_cast<std::size_t>(end_ - p_));
                    if (!nul) return false;
                    size = static_cast<std::size_t>(static_cast<const char*>(nul) - p_);
                    break;
                }
                case ValueType::real:
                    size = 8;
                    break;
                case ValueType::int16:
                    size = 2;
                    break;
                case ValueType::int32:
                    size = 4;
                    break;
                case ValueType::int64:
                    size = 8;
                    break;
                case ValueType::boolean:
                    size = 1;
                    break;
                case ValueType::binary_chunk:
                    if (p_ == end_) return false;
                    size = static_cast<unsigned char>(*p_++);
                    break;
                default:
                    return false;
            }
            if (static_cast<std::size_t>(end_ - p_) < size) return false;
            const char* value = p_;
            p_ += size;
            if (value_type(code) == ValueType::string) ++p_;  // the NUL
            if (code == 999) continue;
            if (size > UINT32_MAX) return false;
            tag.data = value;
            tag.size = static_cast<std::uint32_t>(size);
            tag.code = code;
            tag.pos = pos;
            return true;
        }
    }

  private:
    bool read_code(std::int32_t& code) {
        if (one_byte_codes_) {
            if (p_ == end_) return false;
            const auto b = static_cast<unsigned char>(*p_++);
            if (b != 255) {
                code = b;
                return true;
            }
        }
        if (end_ - p_ < 2) return false;
        const auto lo = static_cast<unsigned char>(p_[0]);
        const auto hi = static_cast<unsigned char>(p_[1]);
        p_ += 2;
        code = static_cast<std::int16_t>(static_cast<std::uint16_t>(lo | (hi << 8)));
        return true;
    }

    const char* begin_;
    const char* p_;
    const char* end_;
    bool one_byte_codes_;
};

}  // namespace dxfclean::dxf
