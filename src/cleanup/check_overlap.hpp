#pragma once
#include <cstddef>
#include <vector>

#include "model/bbox.hpp"
#include "model/geometry.hpp"

namespace dxfclean::cleanup {

// Finds collinear overlapping stretches of segments (closing segments left out). `overlaps` is
// emptied first, then holds the spans in the order of a walk over the segment grid's cells in
// creation order, each pair where it is first met. Grid size and tolerances come from `extents`
// (the canvas's stored extents), not from the drawing. A drawing with millions of overlapping
// pairs (thousands of copies of one path) makes it throw dxfclean::Error and leave `overlaps`
// empty rather than exhaust memory.
void check_overlap(const PathList& paths, const Extents& extents,
                   std::vector<OverlapSpan>& overlaps, double collinearity_tol = 1e-8,
                   double overlap_tol = 1e-9);

namespace detail {
// How check_overlap_with searches: on `workers` threads, in parts of about `part_members`
// segments, giving up past `max_tests` pair tests or `max_spans` spans, region by region over
// regions of about `region_members` segments. The spans depend on none of the first two and the
// last, a failure on none of the first two; check_overlap searches on one thread, which measured
// faster than two.
struct OverlapSearch {
    unsigned workers = 1;
    std::size_t part_members = 4096;
    std::size_t max_tests = 200'000'000;
    // More spans than this cannot be shown usefully and would only exhaust memory (thousands of
    // copies of one path overlap pairwise); detection then gives up instead of hanging.
    std::size_t max_spans = 4'000'000;
    // A region's work stays within the caches, where one search over all the segments of a large
    // drawing would reach all over memory.
    std::size_t region_members = 4096;
};

void check_overlap_with(const PathList& paths, const Extents& extents,
                        std::vector<OverlapSpan>& overlaps, double collinearity_tol,
                        double overlap_tol, const OverlapSearch& how);
}  // namespace detail

}  // namespace dxfclean::cleanup
