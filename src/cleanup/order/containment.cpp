/*
 * Finds, for each path, the closed outlines that hold it. Outline boxes go into a point index;
 * each path's first point picks candidates, which must pass a box check and then the exact outline
 * test. The result is one flat list of holders with a start offset per path.
 */
#include "cleanup/order/containment.hpp"

#include <algorithm>
#include <memory>

#include "cleanup/cancel.hpp"
#include "cleanup/order/box_stab_index.hpp"
#include "cleanup/order/outline_test.hpp"
#include "model/bbox.hpp"

namespace dxfclean::cleanup {
namespace {

bool box_within(const Extents& inner, const Extents& outer) {
    return outer.minx <= inner.minx && inner.maxx <= outer.maxx && outer.miny <= inner.miny &&
           inner.maxy <= outer.maxy;
}

bool can_hold(const Path& path) {
    return path.closed && path.points.size() >= 3;
}

}  // namespace

Containment find_containment(const PathList& paths) {
    const std::size_t n = paths.size();
    std::vector<Extents> boxes(n);
    std::vector<std::size_t> outlines;
    for (std::size_t i = 0; i < n; ++i) {
        if (paths[i].points.empty()) continue;
        boxes[i] = points_box(paths[i].points);
        if (can_hold(paths[i])) outlines.push_back(i);
    }
    const BoxStabIndex index(boxes, outlines);
    // An outline's band table is made the first time a path is tested against it.
    std::vector<std::unique_ptr<OutlineTest>> tests(n);
    auto test_of = [&](std::size_t c) -> const OutlineTest& {
        if (!tests[c]) tests[c] = std::make_unique<OutlineTest>(paths[c]);
        return *tests[c];
    };

    Containment result;
    // Path i's holders are holders[start[i]] up to, not including, holders[start[i + 1]], hence n
    // + 1 offsets. If only path 1 of two is held, by path 0, start is 0, 0, 1. A path without
    // points gets an empty range.
    result.start.assign(n + 1, 0);
    std::vector<std::size_t> candidates;
    for (std::size_t i = 0; i < n; ++i) {
        if ((i & 1023) == 0) cancel_point();
        result.start[i] = result.holders.size();
        const Path& path = paths[i];
        if (path.points.empty()) continue;
        candidates.clear();
        const Extents& b = boxes[i];
        // A holder's box must contain this point and be at least as large as the path's box, so
        // the query loses no holder.
        index.holding(path.points.front(), std::max(b.maxx - b.minx, b.maxy - b.miny), candidates);
        for (std::size_t c : candidates) {
            if (c == i || !box_within(boxes[i], boxes[c])) continue;
            if (!test_of(c).holds_all(path)) continue;
            // The same outline twice (or two that hold each other): the lower index is inside.
            if (can_hold(path) && boxes[i] == boxes[c] && c < i && test_of(i).holds_all(paths[c]))
                continue;
            // For identical outlines 2 and 5, path 5 skips 2 while path 2 records 5, so they never
            // hold each other.
            result.holders.push_back(c);
        }
    }
    result.start[n] = result.holders.size();
    return result;
}

}  // namespace dxfclean::cleanup
