#pragma once
// Pairs of segments that pass close to each other, found by filing every segment along its course
// (never under its whole bounding box) in a grid whose cells grow with the segment. A segment
// lands in a bounded number of cells however long it is, so the work follows the size of the
// drawing, not the ratio of its longest segment to the cell.
//
// Level l has square cells of side cell * 2^l. Each segment is filed at the finest level where its
// course stays within a per-segment cell limit, chosen as large as the budget allows, so that
// drawings without extreme segments are filed at level 0 alone. A pair is met either in a shared
// cell of its common level or when the segment of the finer level looks up the cells its own
// course passes at the coarser level.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "model/geometry.hpp"

namespace dxfclean::cleanup::detail {

struct ThickSegment {
    Point a, b;
    double margin;  // the course is every point within this distance of the segment
};

struct CoursePairWork {
    std::size_t filed = 0;   // (cell, segment) entries
    std::size_t probes = 0;  // cells looked up at a coarser level
    int levels = 0;          // levels in use
};

// Calls report(i, j) for every unordered pair of segments whose courses meet, and possibly for a
// few more; a pair may be reported more than once. `cell` is the side of the finest cells;
// `budget` bounds the entries filed in all, but never below a few cells per segment.
CoursePairWork for_each_course_pair(
    const std::vector<ThickSegment>& segs, double cell, double budget,
    const std::function<void(std::uint32_t, std::uint32_t)>& report);

}  // namespace dxfclean::cleanup::detail
