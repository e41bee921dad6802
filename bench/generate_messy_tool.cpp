// Writes a generated drawing for timed runs of dxfclean-cli, e.g.
//   generate_messy_tool messy 100000 big.json && /usr/bin/time -v dxfclean-cli run --steps clean big.json out.json

#include <charconv>
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

#include "dxf/export.hpp"
#include "json/json_io.hpp"
#include "support/messy_drawing.hpp"

using namespace dxfclean;

namespace {

int usage() {
    std::fputs("usage: generate_messy_tool KIND COUNT [SEED] OUT.json|OUT.dxf\n"
               "       generate_messy_tool tiles K TILE_PATHS [SEED] OUT.json|OUT.dxf\n"
               "  KIND: messy (COUNT paths), sheet (COUNT paths on a sheet COUNT / 10 across),\n"
               "        shared_end (COUNT paths from one point),\n"
               "        long_path (one path of COUNT points), copies (COUNT copies of one path),\n"
               "        one_line (COUNT paths on one line), squares (COUNT x COUNT closed squares)\n"
               "  tiles: K (1, 4 or 16) copies of the sheet of TILE_PATHS paths in a frame of 16\n",
               stderr);
    return 2;
}

// Strict like the tool's other checks: the digits must reach the end of the text, so "100k", "-1"
// and an empty argument are refused instead of being cut short or wrapped.
bool parse_count(std::string_view text, std::uint64_t& value) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    const std::string kind = argv[1], out = argv[argc - 1];
    // The tiles take one number more than the other kinds: the size of a tile.
    const int numbers = kind == "tiles" ? 2 : 1;
    // The count includes the program name, KIND and the output: `messy 100000 big.json` gives 4,
    // or 5 with a seed; tiles give 5 or 6. Past this check, every index used below exists.
    if (argc != 3 + numbers && argc != 4 + numbers) return usage();
    std::uint64_t count = 0, tile_paths = 0, seed = 1;
    // The seed follows the last number, so it is argv[3] for most kinds and argv[4] for tiles.
    // Without one it stays 1. The kinds long_path, copies and squares accept a seed but make the
    // same drawing whatever it is.
    if (!parse_count(argv[2], count) || (numbers == 2 && !parse_count(argv[3], tile_paths)) ||
        (argc == 4 + numbers && !parse_count(argv[2 + numbers], seed)))
        return usage();
    PathList paths;
    if (kind == "tiles") {
        if (count != 1 && count != 4 && count != 16) return usage();
        paths = bench::tiled_sheet(count, tile_paths, seed);
    } else if (kind == "messy") paths = bench::messy_drawing(count, seed);
    else if (kind == "sheet") paths = bench::sheet_drawing(count, seed);
    else if (kind == "shared_end") paths = bench::shared_end_point(count, seed);
    else if (kind == "long_path") paths = bench::one_long_path(count);
    else if (kind == "copies") paths = bench::copies_of_one_path(count);
    else if (kind == "one_line") paths = bench::all_on_one_line(count, seed);
    else if (kind == "squares") paths = bench::square_array(count);
    else return usage();
    try {
        // The ending picks the format and is case-sensitive: big.dxf becomes DXF, while big.DXF
        // and a bare ".dxf" become JSON.
        if (out.size() > 4 && out.compare(out.size() - 4, 4, ".dxf") == 0) {
            dxf::export2dxf(out, paths);
        } else {
            dxf::write_json_file(out, {paths, std::nullopt, {}});
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::printf("%s: %zu paths, %zu segments\n", out.c_str(), paths.size(), bench::count_segments(paths));
    // Relies on the markers being the first two paths, with two points in the second. Seventeen
    // significant digits bring a double back exactly, so the printed frame can be passed on
    // without a shift.
    if (kind == "tiles")  // the two markers span the frame; overlap detection may be told it
        std::printf("frame %.17g,%.17g,%.17g,%.17g\n", paths[0].points[0].x, paths[0].points[0].y,
                    paths[1].points[1].x, paths[1].points[1].y);
    return 0;
}
