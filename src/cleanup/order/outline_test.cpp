/*
 * Tests a point by a ray to the right that flips a flag at each edge it crosses; a point on an
 * edge ends the test at once as inside. For a long outline the constructor files each edge under
 * every band its y range touches, and holds() finds a point's band by the same formula, so the
 * edges at the point's height are all in that one band.
 */
#include "cleanup/order/outline_test.hpp"

#include <algorithm>
#include <cmath>

namespace dxfclean::cleanup {
namespace {

// Outlines of fewer edges are tested edge by edge.
constexpr std::size_t banded_from = 24;

bool on_segment(const Point& a, const Point& b, const Point& p) {
    if (p.x < std::min(a.x, b.x) || p.x > std::max(a.x, b.x) || p.y < std::min(a.y, b.y) ||
        p.y > std::max(a.y, b.y))
        return false;
    // The box check has cut the endless line down to the segment; the cross product must then be
    // exactly 0, with no tolerance.
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x) == 0;
}

}  // namespace

OutlineTest::OutlineTest(const Path& outline) : points_(outline.points) {
    box_ = points_box(points_);
    const std::size_t n = points_.size();
    // Returning here leaves band_start_ empty, which tells holds() to go through all edges. A flat
    // outline must take this way, as its band height would be 0.
    if (n < banded_from || !(box_.maxy > box_.miny)) return;
    const std::size_t bands = std::min<std::size_t>(n / 2, 4096);
    band_height_ = (box_.maxy - box_.miny) / static_cast<double>(bands);
    auto band_of = [&](double y) {
        const double b = std::floor((y - box_.miny) / band_height_);
        // A y at the very top gives b = bands, one too many, and is put in the last band.
        return static_cast<std::size_t>(std::clamp(b, 0.0, static_cast<double>(bands - 1)));
    };
    std::vector<std::uint32_t> count(bands + 1, 0);
    for (std::size_t k = 0; k < n; ++k) {
        const Point& a = points_[k];
        const Point& b = points_[(k + 1) % n];
        const std::size_t lo = band_of(std::min(a.y, b.y)), hi = band_of(std::max(a.y, b.y));
        for (std::size_t band = lo; band <= hi; ++band) ++count[band + 1];
    }
    for (std::size_t band = 0; band < bands; ++band) count[band + 1] += count[band];
    // Copied before the filling below, which moves count[band] along as the next free place of
    // each band.
    band_start_ = count;
    edges_.resize(count[bands]);
    for (std::size_t k = 0; k < n; ++k) {
        const Point& a = points_[k];
        const Point& b = points_[(k + 1) % n];
        const std::size_t lo = band_of(std::min(a.y, b.y)), hi = band_of(std::max(a.y, b.y));
        for (std::size_t band = lo; band <= hi; ++band)
            edges_[count[band]++] = static_cast<std::uint32_t>(k);
    }
}

bool OutlineTest::holds(const Point& p) const {
    if (p.x < box_.minx || p.x > box_.maxx || p.y < box_.miny || p.y > box_.maxy) return false;
    const std::size_t n = points_.size();
    bool inside = false;
    auto edge = [&](std::size_t k) {
        const Point& a = points_[k];
        const Point& b = points_[k + 1 == n ? 0 : k + 1];
        if (on_segment(a, b, p)) return true;
        // An end at exactly p.y counts as not above, so a vertex at that height flips the flag
        // once where the outline passes through and twice or not at all where it turns back. Level
        // edges never get here, so b.y - a.y is not 0.
        if ((a.y > p.y) != (b.y > p.y)) {
            const double x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
            if (p.x < x) inside = !inside;
        }
        return false;
    };
    if (band_start_.empty()) {
        for (std::size_t k = 0; k < n; ++k)
            if (edge(k)) return true;
        return inside;
    }
    const std::size_t bands = band_start_.size() - 1;
    const double b = std::floor((p.y - box_.miny) / band_height_);
    const auto band = static_cast<std::size_t>(std::clamp(b, 0.0, static_cast<double>(bands - 1)));
    for (std::uint32_t i = band_start_[band]; i < band_start_[band + 1]; ++i)
        if (edge(edges_[i])) return true;
    return inside;
}

bool OutlineTest::holds_all(const Path& path) const {
    for (const Point& p : path.points)
        if (!holds(p)) return false;
    return true;
}

}  // namespace dxfclean::cleanup
