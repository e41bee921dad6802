/*
 * Writes each group code and its value as two lines into buffer_. The value methods all end in
 * text(), which checks the buffer's size only after a full pair, so flush_ gets whole pairs.
 * Nothing is handed on at destruction, so finish() has to come last or the tail is lost.
 */
#include "dxf/write/dxf_writer_tags.hpp"

#include <charconv>
#include <cmath>

#include "common/error.hpp"

namespace dxfclean::dxf {

namespace {
constexpr std::size_t kChunk = 1 << 20;
}

std::string format_real(double v) {
    if (!std::isfinite(v)) throw Error("a coordinate is not a finite number");
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    std::string s(buf, res.ptr);
    // to_chars gives a whole number bare, so 10 needs the ".0"; "1e+20" has an e and stays as it
    // is.
    if (s.find_first_of(".e") == std::string::npos) s += ".0";
    return s;
}

void TagWriter::code(int c) {
    // Codes right-aligned in three columns, as CAD programs write them.
    char buf[16];
    const auto res = std::to_chars(buf, buf + sizeof buf, c);
    const auto len = static_cast<std::size_t>(res.ptr - buf);
    if (len < 3) buffer_.append(3 - len, ' ');
    buffer_.append(buf, len);
    buffer_ += '\n';
}

void TagWriter::text(int c, std::string_view value) {
    code(c);
    buffer_.append(value);
    buffer_ += '\n';
    maybe_flush();
}

void TagWriter::real(int c, double value) {
    text(c, format_real(value));
}

void TagWriter::integer(int c, long long value) {
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    text(c, std::string_view(buf, static_cast<std::size_t>(res.ptr - buf)));
}

void TagWriter::handle(int c, std::uint64_t value) {
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, value, 16);
    // to_chars writes hex digits in lower case: 0x1af arrives as 1af and leaves as 1AF.
    for (char* p = buf; p != res.ptr; ++p)
        if (*p >= 'a' && *p <= 'f') *p = static_cast<char>(*p - 'a' + 'A');
    text(c, std::string_view(buf, static_cast<std::size_t>(res.ptr - buf)));
}

void TagWriter::point(int c, double x, double y, double z) {
    real(c, x);
    real(c + 10, y);
    real(c + 20, z);
}

void TagWriter::point(int c, double x, double y) {
    real(c, x);
    real(c + 10, y);
}

void TagWriter::maybe_flush() {
    if (buffer_.size() < kChunk) return;
    // The callback gets a view of buffer_, which is cleared right after, so it must use or copy
    // the text before it returns.
    flush_(buffer_);
    buffer_.clear();
}

void TagWriter::finish() {
    if (!buffer_.empty()) flush_(buffer_);
    buffer_.clear();
}

}  // namespace dxfclean::dxf
