#pragma once
// Group-code/value pairs of an ASCII DXF file, buffered and handed on in large chunks. Numbers are
// written locale-free in their shortest round-trip form, so they read back bit for bit.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace dxfclean::dxf {

// Shortest text that reads back as exactly v, with ".0" added to whole numbers ("10.0", "-0.0",
// "1e+20"). Throws dxfclean::Error for NaN and infinities, which a DXF file cannot hold.
std::string format_real(double v);

class TagWriter {
  public:
    using Flush = std::function<void(std::string_view)>;
    explicit TagWriter(Flush flush) : flush_(std::move(flush)) {}

    void text(int code, std::string_view value);
    void real(int code, double value);
    void integer(int code, long long value);
    void handle(int code, std::uint64_t value);          // upper-case hex
    void point(int code, double x, double y, double z);  // code, code + 10, code + 20
    void point(int code, double x, double y);            // code, code + 10

    // Hands on what is still buffered; call once at the end.
    void finish();

  private:
    void code(int c);
    void maybe_flush();

    Flush flush_;
    std::string buffer_;
};

}  // namespace dxfclean::dxf
