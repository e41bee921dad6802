#pragma once
// Forward and reversed views of a point sequence, so that end stretches can be compared in either
// direction without copying a path of a million points.

#include <cstddef>
#include <vector>

#include "cleanup/pass3.hpp"
#include "model/bbox.hpp"
#include "model/geometry.hpp"

namespace dxfclean::cleanup {

struct PointsView {
    const std::vector<Point>* points = nullptr;
    bool reversed = false;

    std::size_t size() const { return points->size(); }
    const Point& operator[](std::size_t k) const {
        return reversed ? (*points)[points->size() - 1 - k] : (*points)[k];
    }
};

EndOverlap check_end_overlap(PointsView a, PointsView b, std::size_t max_a, std::size_t max_b,
                             double tol);

// The box of the points of a path's reference segments (its first and last 10 segments).
Extents reference_box(const std::vector<Point>& pts);

// The segment that decides whether one end of a path can be trimmed: the first one that is not
// degenerate, scanning from that end.
struct TrimEnd {
    bool present = false;
    Point a1, a2;      // a2 is the outer point
    double reach = 0;  // how far from a2 a reference segment's box may lie and still cover it
};

struct PathEnds {
    TrimEnd last, first;
};

PathEnds find_ends(const std::vector<Point>& pts, double tol);

// True when trim_overlap(i, j) may change path i: the first non-degenerate end segment of path i
// on one of its ends is covered up to its outer end by a reference segment of path j. Never
// false when trim_overlap would trim.
class TrimFilter {
  public:
    explicit TrimFilter(double tol) : tol_(tol) {}

    // Reads the current end segments of path i; false when neither end can ever be trimmed.
    bool set_trimmed(const std::vector<Point>& pts_i) { return set_ends(find_ends(pts_i, tol_)); }
    bool set_ends(const PathEnds& ends);
    // `ref_box` is reference_box(pts_j): a cheap first test before the segments are looked at.
    bool may_trim(const std::vector<Point>& pts_j, const Extents& ref_box) const;
    // The attempts of trim_overlap(i, j) that may trim (bit k: attempt k): an attempt can only
    // trim when a reference segment on its side of path j covers its end segment of path i up to
    // the outer end. Zero exactly when may_trim is false.
    unsigned attempts(const std::vector<Point>& pts_j, const Extents& ref_box) const;

  private:
    using End = TrimEnd;
    bool covers(const End& end, const Point& b1, const Point& b2) const;
    static bool near_box(const End& end, const Extents& box);

    double tol_;
    End last_, first_;
};

}  // namespace dxfclean::cleanup
