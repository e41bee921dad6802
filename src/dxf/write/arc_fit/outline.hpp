#pragma once
// A path as the fitting reads it: its points without repeats (nor points a hair apart), a closed path's first point again
// at the end, the length of every chord, the turn at every point, which points are corners, and
// how far the written curve may bulge beside each chord.

#include <cstddef>
#include <vector>

#include "dxf/write/arc_fit/arc_piece.hpp"

namespace dxfclean::dxf::arc_fit {

// A turn of this much or more keeps its point as a corner.
inline constexpr double kCornerDegrees = 20;

class Outline {
  public:
    // Points within `merge` of the one before (in x and in y) are left out.
    Outline(const Path& path, double merge);

    // Positions 0 to last(); a closed path's last position is its first point again.
    const std::vector<Point>& points() const { return q_; }
    std::size_t last() const { return q_.empty() ? 0 : q_.size() - 1; }
    bool closed() const { return closed_; }
    double chord(std::size_t k) const { return len_[k]; }  // from position k to k + 1
    // Signed turn at position k (0 at the ends of an open path); a closed path's position 0
    // and last() turn alike.
    double turn(std::size_t k) const { return turn_[k]; }
    bool corner(std::size_t k) const { return corner_[k]; }
    // A section ends here: a corner, an end of an open path, or a closed path's first point.
    bool section_end(std::size_t k) const { return k == 0 || k == last() || corner_[k]; }
    // How far beyond chord k the curve may bulge besides the distance: the larger sagitta over
    // the chord of the circle through it and the point before it (where the chord's start is no
    // corner) and of the one through it and the point after it (where its end is no corner).
    double allowance(std::size_t k) const { return allow_[k]; }

    // The point at position k + offset, read round a closed path; positions outside an open
    // path are not asked for.
    const Point& around(std::size_t k, long offset) const;

  private:
    std::vector<Point> q_;
    bool closed_ = false;
    std::vector<double> len_, turn_, allow_;
    std::vector<bool> corner_;
};

}  // namespace dxfclean::dxf::arc_fit
