/*
 * Counts a drawing's paths and formats counts and numbers for the report lines, using to_chars so
 * that the locale never changes the decimal point.
 */
#include "cli/report_text.hpp"

#include <charconv>

namespace dxfclean::cli {

PathCounts count_paths(const PathList& paths) {
    PathCounts counts;
    counts.paths = paths.size();
    // Each path adds to exactly one of closed and open, so the two always sum to `paths`.
    for (const Path& path : paths) {
        (path.closed ? counts.closed : counts.open) += 1;
        counts.points += path.points.size();
    }
    return counts;
}

std::string describe_counts(const PathCounts& counts) {
    return std::to_string(counts.paths) + " paths (closed " + std::to_string(counts.closed) +
           ", open " + std::to_string(counts.open) + ")";
}

std::string format_number(double value) {
    // The shortest form of a double takes at most 24 characters, so the buffer cannot run out.
    char buf[32];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, end);
}

std::string format_seconds(double seconds) {
    char buf[48];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, seconds, std::chars_format::fixed, 3);
    return std::string(buf, end);
}

}  // namespace dxfclean::cli
