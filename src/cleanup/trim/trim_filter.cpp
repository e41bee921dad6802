#include <algorithm>
#include <cmath>

#include "cleanup/index/rounding_margin.hpp"
#include "cleanup/trim/end_overlap.hpp"
#include "model/primitives.hpp"

namespace dxfclean::cleanup {

PathEnds find_ends(const std::vector<Point>& pts, double tol) {
    PathEnds ends;
    const std::size_t n = pts.size();
    if (n < 2) return ends;
    const std::size_t scan = std::min<std::size_t>(n - 1, 50);
    // The scan of an end stops at its first segment that is not degenerate: only that segment can
    // decide whether the end is trimmed at all.
    auto find_end = [&](PointsView a, TrimEnd& end) {
        for (std::size_t ka = 1; ka <= scan; ++ka) {
            const Point a1 = a[n - 1 - ka], a2 = a[n - ka];
            const double len = std::hypot(a2.x - a1.x, a2.y - a1.y);
            if (len < 1e-12) continue;
            end.present = true;
            end.a1 = a1;
            end.a2 = a2;
            // A covering segment reaches parameter 0.999999 within tol of the line, so it passes
            // within tol + 1e-6 len of a2 (twice that, for the sake of the covered range's own
            // rounding); the margins absorb the rounding of distances and boxes.
            end.reach = margin::widened(tol + 2e-6 * len, 1e-3) +
                        margin::positions(std::abs(a2.x) + std::abs(a2.y) + len + tol);
            return;
        }
    };
    find_end(PointsView{&pts, false}, ends.last);
    find_end(PointsView{&pts, true}, ends.first);
    return ends;
}

bool TrimFilter::set_ends(const PathEnds& ends) {
    last_ = ends.last;
    first_ = ends.first;
    return last_.present || first_.present;
}

Extents reference_box(const std::vector<Point>& pts) {
    const std::size_t n = pts.size();
    if (n == 0) return {};
    Extents box = point_box(pts[0]);
    const std::size_t refs = n < 2 ? 0 : std::min<std::size_t>(n - 1, 10);
    for (std::size_t k = 0; k <= refs; ++k) grow(box, pts[k]);
    for (std::size_t k = n - 1 - refs; k < n; ++k) grow(box, pts[k]);
    return box;
}

bool TrimFilter::near_box(const End& end, const Extents& box) {
    // Written so that a coordinate that is not a number never rejects.
    const Point& p = end.a2;
    return end.present && !(p.x < box.minx - end.reach || p.x > box.maxx + end.reach ||
                            p.y < box.miny - end.reach || p.y > box.maxy + end.reach);
}

bool TrimFilter::covers(const End& end, const Point& b1, const Point& b2) const {
    if (!near_box(end, {std::min(b1.x, b2.x), std::min(b1.y, b2.y), std::max(b1.x, b2.x),
                        std::max(b1.y, b2.y)}))
        return false;
    const auto ov = seg_overlap(end.a1, end.a2, b1, b2, tol_);
    return ov && !(ov->second < 0.999999);
}

bool TrimFilter::may_trim(const std::vector<Point>& pts, const Extents& ref_box) const {
    const std::size_t n = pts.size();
    if (n < 2 || !(near_box(last_, ref_box) || near_box(first_, ref_box))) return false;
    const std::size_t refs = std::min<std::size_t>(n - 1, 10);
    // Reference segments: the first `refs` segments, and the last ones for the reversed path.
    for (std::size_t k = 0; k < refs; ++k) {
        const Point& b1 = pts[k];
        const Point& b2 = pts[k + 1];
        if (covers(last_, b1, b2) || covers(first_, b1, b2)) return true;
    }
    for (std::size_t k = std::max(refs, n - 1 - refs); k + 1 < n; ++k) {
        const Point& b1 = pts[k];
        const Point& b2 = pts[k + 1];
        if (covers(last_, b1, b2) || covers(first_, b1, b2)) return true;
    }
    return false;
}

unsigned TrimFilter::attempts(const std::vector<Point>& pts, const Extents& ref_box) const {
    const std::size_t n = pts.size();
    if (n < 2) return 0;
    const bool last = near_box(last_, ref_box), first = near_box(first_, ref_box);
    if (!last && !first) return 0;
    const std::size_t refs = std::min<std::size_t>(n - 1, 10);
    unsigned found = 0;
    // The attempts read path j forward (its first `refs` segments) or reversed (its last ones).
    auto test = [&](std::size_t k, unsigned last_bit, unsigned first_bit) {
        if (last && !(found & last_bit) && covers(last_, pts[k], pts[k + 1])) found |= last_bit;
        if (first && !(found & first_bit) && covers(first_, pts[k], pts[k + 1]))
            found |= first_bit;
    };
    for (std::size_t k = 0; k < refs; ++k) test(k, 1u, 4u);
    for (std::size_t k = n - 1 - refs; k + 1 < n; ++k) test(k, 2u, 8u);
    return found;
}

}  // namespace dxfclean::cleanup
