// Writes a large generated DXF drawing for timed imports, e.g.
//   generate_dxf_tool 50 big.dxf && dxfclean-cli info big.dxf
//   generate_dxf_tool 50 --binary big_binary.dxf

#include <charconv>
#include <cstdio>
#include <exception>
#include <fstream>
#include <string>
#include <string_view>

#include "support/dxf_file_generator.hpp"

namespace {

// Returns the exit code, so a caller can print the help and leave with `return usage()`. 2 stands
// for a bad command line, 1 for a failed generation or write.
int usage() {
    std::fputs("usage: generate_dxf_tool MEGABYTES [--binary] [--seed N] OUT.dxf\n", stderr);
    return 2;
}

// Accepts the text only if the number fills it: "50" passes, while "50MB" stops at the M and
// fails, though `value` is 50 by then. Empty text, a minus sign and overflow fail too.
bool parse_number(std::string_view text, std::uint64_t& value) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return usage();
    std::uint64_t megabytes = 0;
    dxfclean::bench::DxfFileOptions options;
    bool binary = false;
    if (!parse_number(argv[1], megabytes)) return usage();
    // The last argument is the output name, so the loop ends before it.
    for (int i = 2; i < argc - 1; ++i) {
        const std::string_view arg = argv[i];
        // The number after --seed must also come before the output name: in `50 --seed big.dxf`
        // nothing is left for it, and the usage text appears.
        if (arg == "--binary") {
            binary = true;
        } else if (arg == "--seed" && i + 1 < argc - 1 && parse_number(argv[i + 1], options.seed)) {
            ++i;
        } else {
            return usage();
        }
    }
    options.target_bytes = static_cast<std::size_t>(megabytes) * 1'000'000;
    try {
        const std::string bytes = binary ? dxfclean::bench::generate_dxf_binary(options)
                                         : dxfclean::bench::generate_dxf_text(options);
        std::ofstream out(argv[argc - 1], std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // A failed open or write leaves the stream in a failed state, so this one test after
        // flushing covers both.
        if (!out.flush()) {
            std::fprintf(stderr, "cannot write %s\n", argv[argc - 1]);
            return 1;
        }
        std::printf("%s: %zu bytes\n", argv[argc - 1], bytes.size());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
