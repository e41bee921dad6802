// Feeds arbitrary bytes to the DXF reader and import, in memory. Import must never crash, hang or
// exhaust memory, whatever the bytes; it reports failures on the console, which is silenced here.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/console.hpp"
#include "dxf/import/import.hpp"

namespace {

class NullSink : public dxfclean::console::Sink {
  public:
    void line(std::string_view) override {}
    void trace(std::string_view) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static NullSink sink;
    dxfclean::console::ScopedSink silence(sink);
    // Smaller bounds than a real import so that each input stays fast; the code paths are the same.
    const dxfclean::dxf::ImportLimits limits{100'000, 50'000};
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    dxfclean::dxf::parse_bytes(bytes, "fuzz.dxf", limits);
    return 0;
}
