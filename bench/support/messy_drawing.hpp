#pragma once
// Drawings that look like the output of careless CAD work, for benchmarks: part outlines broken
// into pieces with gaps, reversed and duplicated pieces, overlapping ends, zig-zags, spikes,
// self-crossings and tiny fragments. Deterministic for a given seed, on every platform.

#include <cstddef>
#include <cstdint>

#include "model/geometry.hpp"

namespace dxfclean::bench {

// Exactly `path_count` paths of about 10 segments each: outlines laid out on a square sheet,
// the paths in shuffled order.
PathList messy_drawing(std::size_t path_count, std::uint64_t seed = 1);

// Exactly `path_count` paths of mixed mess on a square sheet about path_count / 10 units across:
// broken outlines with overlapping ends and duplicates, lines lying on other lines, stray
// segments and tiny fragments, all of fixed size. Most crowd a band along the diagonal whose
// density stays the same at every size, while the drawing tolerance grows with the sheet.
PathList sheet_drawing(std::size_t path_count, std::uint64_t seed = 1);

// `tiles` copies (1, 4 or 16) of sheet_drawing(tile_paths), side by side on a grid inside a frame
// that holds 16 of them, marked by two one-unit segments at its opposite corners. The frame, and
// so the drawing tolerance, is the same for every count, and the copies lie far enough apart
// that no rule reaches from one to the next: every rule does exactly `tiles` times the work of
// one copy. The copies follow each other in the list, the markers first.
PathList tiled_sheet(std::size_t tiles, std::size_t tile_paths, std::uint64_t seed = 1);

// Hostile inputs.
// `path_count` open paths of 10 segments that all start at the origin.
PathList shared_end_point(std::size_t path_count, std::uint64_t seed = 1);
// One open path of `point_count` points winding outwards as a spiral.
PathList one_long_path(std::size_t point_count);
// One open path of `steps` unit segments followed by one stray segment `length` long.
PathList stray_segment(std::size_t steps, double length);
// One open path: a random walk of `steps` short segments, then `strays` segments `length` long
// zig-zagging across it, crossing each other many times.
PathList crossing_strays(std::size_t steps, std::size_t strays, double length);
// `copies` identical open paths of 10 segments.
PathList copies_of_one_path(std::size_t copies);
// `path_count` open paths of 10 segments, all on the x axis and overlapping each other.
PathList all_on_one_line(std::size_t path_count, std::uint64_t seed = 1);
// `side` x `side` closed 10 x 10 squares, 20 apart: what a DXF array reference of one square
// makes, a million closed paths that touch nothing at side 1000.
PathList square_array(std::size_t side);

// Segments of a drawing: points - 1 per open path, points per closed path of 3 or more points.
std::size_t count_segments(const PathList& paths);

}  // namespace dxfclean::bench
