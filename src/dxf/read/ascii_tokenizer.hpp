#pragma once
// Tags of an ASCII DXF file: a group code line, then a value line. Accepts LF, CRLF, CR and LFCR
// line ends, padded codes, 999 comments anywhere, and a file that simply stops (a missing EOF or a
// last tag without its value ends the data).

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "common/error.hpp"
#include "dxf/read/tag.hpp"
#include "dxf/read/tag_values.hpp"

namespace dxfclean::dxf {

class AsciiTokenizer {
  public:
    // `text` starts after any byte-order mark; `file_name` names the file in error messages.
    AsciiTokenizer(std::string_view text, const std::string& file_name);

    // About how many tags the text holds, from the line ends of its first 256 kB; a little
    // more rather than less.
    std::size_t estimated_tags() const;

    // The next tag, or false at the end of the data. Throws dxfclean::Error for a code line that
    // holds no integer.
    bool next(Tag& tag) {
        for (;;) {
            std::int32_t code;
            if (!plain_code_line(code)) {
                std::string_view code_text;
                if (!next_line(code_text)) return false;
                if (!parse_group_code(code_text, code)) {
                    if (trim(code_text).empty() && rest_is_blank()) return false;
                    bad_code_line(code_text);
                }
            }
            std::string_view value;
            if (!next_line(value)) return false;
            if (code == 999) continue;
            if (value.size() > UINT32_MAX) too_long_line();
            tag.data = value.data();
            tag.size = static_cast<std::uint32_t>(value.size());
            tag.code = code;
            tag.pos = line_;
            return true;
        }
    }

  private:
    // The usual spelling of a code line, read in place: right-aligned digits ("  0", " 10",
    // "330", at most four), then the line end (a CR before an LF allowed). Anything else, and a
    // last line without its end, is left to next_line and the general parser, which takes any
    // padding and sign.
    bool plain_code_line(std::int32_t& code) {
        const char* p = p_;
        if (strip_leading_cr_ && p != end_ && *p == '\r') ++p;
        while (p != end_ && *p == ' ') ++p;
        const char* digits = p;
        std::int32_t value = 0;
        for (; p != end_ && p - digits < 4; ++p) {
            const unsigned digit = static_cast<unsigned char>(*p) - unsigned{'0'};
            if (digit > 9) break;
            value = value * 10 + static_cast<std::int32_t>(digit);
        }
        if (p == digits) return false;
        if (separator_ == '\n' && p != end_ && *p == '\r') ++p;
        if (p == end_ || *p != separator_) return false;
        p_ = p + 1;
        ++line_;
        code = value;
        return true;
    }

    // The first separator from p on, or end_. Most lines are a few bytes long: eight of them
    // are looked at in one step (a zero byte of word ^ separators marks the separator), which
    // is cheaper than a call to memchr.
    const char* find_separator(const char* p) const {
        if constexpr (std::endian::native == std::endian::little) {
            constexpr std::uint64_t kOnes = 0x0101010101010101, kHighs = 0x8080808080808080;
            const std::uint64_t separators = kOnes * static_cast<unsigned char>(separator_);
            for (; end_ - p >= 8; p += 8) {
                std::uint64_t word;
                std::memcpy(&word, p, sizeof word);
                const std::uint64_t x = word ^ separators;
                const std::uint64_t zero_bytes = (x - kOnes) & ~x & kHighs;
                if (zero_bytes != 0) return p + std::countr_zero(zero_bytes) / 8;
            }
        }
        const void* stop = std::memchr(p, separator_, static_cast<std::size_t>(end_ - p));
        return stop ? static_cast<const char*>(stop) : end_;
    }

    bool next_line(std::string_view& line) {
        if (p_ == end_) return false;
        const char* begin = p_;
        const char* stop = find_separator(p_);
        p_ = stop == end_ ? end_ : stop + 1;
        ++line_;
        if (strip_leading_cr_ && begin < stop && *begin == '\r') ++begin;
        if (stop > begin && stop[-1] == '\r') --stop;
        line = std::string_view(begin, static_cast<std::size_t>(stop - begin));
        return true;
    }

    bool rest_is_blank() const;
    [[noreturn]] void bad_code_line(std::string_view text) const;
    [[noreturn]] void too_long_line() const;

    const char* p_;
    const char* end_;
    std::uint64_t line_ = 0;
    char separator_ = '\n';
    bool strip_leading_cr_ = false;
    const std::string& file_name_;
};

}  // namespace dxfclean::dxf
